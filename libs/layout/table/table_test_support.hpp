#pragma once

// Small builders shared by the table layout tests.

#include <memory>
#include <string>
#include <vector>

#include "doc/block.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout::table_test {

// A laid-out paragraph whose lines have the given heights, stacked from 0;
// every line holds one text cluster `width` wide.
inline std::shared_ptr<const ParaLayout> para_with_lines(const std::vector<float>& heights, bool widow_control = true,
                                                         float width = 50.0f) {
    auto para = std::make_shared<ParaLayout>();
    para->rp.widow_control = widow_control;
    float top = 0.0f;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        Line line;
        line.top = top;
        line.height = heights[i];
        line.c0 = i;
        line.c1 = i + 1;
        line.xs = {0.0f, width};
        line.left = 0.0f;
        line.right = width;
        para->lines.push_back(line);
        para->clusters.push_back(Cluster{});
        top += heights[i];
    }
    return para;
}

inline PageItem lines_item(std::shared_ptr<const ParaLayout> para, std::size_t l0, std::size_t l1, float x, float y,
                           doc::BlockPath path = {0, 0, 0, 0}) {
    PageItem::Lines lines;
    lines.story = doc::StoryRef::body();
    lines.path = std::move(path);
    lines.para = std::move(para);
    lines.l0 = l0;
    lines.l1 = l1;
    lines.x = x;
    lines.y = y;
    return PageItem(std::move(lines));
}

inline doc::Cell text_cell(std::string text) {
    doc::Cell cell = doc::Cell::empty();
    doc::Paragraph para;
    para.text = std::move(text);
    cell.blocks = doc::BlockList();
    cell.blocks.push_back(doc::make_block(std::move(para)));
    return cell;
}

// A table of `rows` x `columns` cells holding `text`, grid `width` per column.
inline doc::Table grid_table(std::size_t rows, std::size_t columns, float width, const std::string& text = "x") {
    doc::Table table;
    table.grid.assign(columns, width);
    for (std::size_t r = 0; r < rows; ++r) {
        doc::Row row;
        for (std::size_t c = 0; c < columns; ++c) row.cells.push_back(text_cell(text));
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace quiltavel::layout::table_test
