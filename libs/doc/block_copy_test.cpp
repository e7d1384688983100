// Sharing of blocks and drawing payloads between copies of a block list: a copy
// shares everything until an edit makes its own block unique.

#include <gtest/gtest.h>

#include <memory>

#include "doc/block.hpp"
#include "doc/block_list.hpp"
#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"

namespace quiltavel::doc::block_copy_test {
namespace {

std::shared_ptr<const Graphic> chart_graphic() {
    auto chart = std::make_shared<ChartSpec>();
    chart->categories = {"q1", "q2"};
    auto graphic = std::make_shared<Graphic>();
    graphic->kind = GraphicKind::Chart;
    graphic->chart = chart;
    return graphic;
}

Paragraph paragraph_with_graphic(std::shared_ptr<const Graphic> graphic) {
    Paragraph p = Paragraph::create("chart: ", CharProps{});
    InlineObject::Graphic object;
    object.w = 100;
    object.h = 50;
    object.graphic = std::move(graphic);
    EXPECT_TRUE(p.insert_object(p.text.size(), InlineObject{object}, CharProps{}).has_value());
    return p;
}

const InlineObject::Graphic& graphic_object(const Block& block) {
    return *block.para()->objects.at(0).get_if<InlineObject::Graphic>();
}

// Editing a copy must leave the source's paragraph, stamp and payloads untouched.
TEST(BlockCopy, EditingACopiedListLeavesTheSourceAlone) {
    const auto graphic = chart_graphic();
    BlockList source;
    source.push_back(make_block(paragraph_with_graphic(graphic)));
    const std::uint64_t stamp = source[0]->para()->rev;

    BlockList copy = source;
    EXPECT_EQ(copy[0].get(), source[0].get());  // shared until written

    Block& writable = copy.make_unique(0);
    EXPECT_NE(copy[0].get(), source[0].get());
    EXPECT_EQ(writable.para()->rev, stamp);  // a copy keeps the stamp until edited
    ASSERT_TRUE(writable.para()->insert_text(0, "New ", CharProps{}).has_value());

    EXPECT_EQ(source[0]->para()->text, "chart: \xEF\xBF\xBC");
    EXPECT_EQ(source[0]->para()->rev, stamp);
    EXPECT_NE(copy[0]->para()->rev, stamp);
    // The payload itself is still one shared allocation, unchanged.
    EXPECT_EQ(graphic_object(*source[0]).graphic.get(), graphic.get());
    EXPECT_EQ(graphic_object(*copy[0]).graphic.get(), graphic.get());
    EXPECT_EQ(graphic->chart->categories.size(), 2u);
}

// A copied table copies rows, cells and properties while cells share their blocks.
TEST(BlockCopy, TableCopySharesCellBlocks) {
    Table table = Table::create(1, 2, 200.0f);
    table.props.style = "Grid";
    table.rows[0].cells[0].props.fmt_change = PropChange<CellProps>{3, CellProps{}};
    const Block original{table};

    Block copy = original;
    const Table& a = *original.table();
    Table& b = *copy.table();
    EXPECT_EQ(copy, original);
    ASSERT_EQ(b.rows[0].cells.size(), 2u);
    EXPECT_EQ(b.rows[0].cells[0].blocks[0].get(), a.rows[0].cells[0].blocks[0].get());

    b.props.style = "Plain";
    b.rows[0].cells[0].props.fmt_change->rev = 9;
    EXPECT_EQ(a.props.style, "Grid");
    EXPECT_EQ(a.rows[0].cells[0].props.fmt_change->rev, 3u);

    b.rows[0].cells[1].blocks.make_unique(0).para()->text = "changed";
    EXPECT_NE(b.rows[0].cells[1].blocks[0].get(), a.rows[0].cells[1].blocks[0].get());
    EXPECT_TRUE(a.rows[0].cells[1].blocks[0]->para()->text.empty());
}

}  // namespace
}  // namespace quiltavel::doc::block_copy_test
