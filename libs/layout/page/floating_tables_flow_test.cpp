// Floating tables and tables beside floats, run end to end through
// layout_document: the table's box from its offsets and alignments, the body
// text wrapping around it or pushed below it, floating tables kept apart, and
// the keep-with-next of paragraphs and rows before and inside a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "layout/page/flow_test_support.hpp"

namespace quiltavel::layout::floating_tables_flow_test {
namespace {

using doc::builders::para_of;
using namespace flow_test;
using FR = doc::FloatRel;
using FA = doc::FloatAlign;

// A table of `rows` rows of `columns` cells, each column `col_w` wide and
// each row exactly `row_h` high.
doc::Table grid(std::size_t rows, std::size_t columns, float col_w, float row_h) {
    std::vector<std::vector<std::vector<doc::Block>>> cells;
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::vector<doc::Block>> row;
        for (std::size_t c = 0; c < columns; ++c) {
            std::vector<doc::Block> blocks;
            blocks.emplace_back(text_para("r" + std::to_string(r) + "c" + std::to_string(c)));
            row.push_back(std::move(blocks));
        }
        cells.push_back(std::move(row));
    }
    doc::Table t = doc::builders::table_of(std::move(cells));
    t.grid.assign(columns, col_w);
    t.props.fixed = true;
    t.props.width = col_w * static_cast<float>(columns);
    for (doc::Row& row : t.rows) {
        row.props.height = row_h;
        row.props.height_rule = doc::HeightRule::Exact;
        for (doc::Cell& cell : row.cells) cell.props.width = col_w;
    }
    return t;
}

doc::TableFloat table_float(FR h_rel, FR v_rel, std::optional<FA> h_align, std::optional<FA> v_align, float x,
                            float y, std::array<float, 4> dist = {0, 0, 0, 0}) {
    doc::TableFloat f;
    f.h_rel = h_rel;
    f.v_rel = v_rel;
    f.h_align = h_align;
    f.v_align = v_align;
    f.x = x;
    f.y = y;
    f.dist = dist;
    return f;
}

struct PlacedCell {
    std::size_t page = 0;
    std::size_t block = 0;
    std::size_t row = 0;
    std::size_t cell = 0;
    Rect rect;
};

std::vector<PlacedCell> cells(const LayoutResult& r) {
    std::vector<PlacedCell> out;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        for (const PageItem& item : r.pages[p].items) {
            const auto* c = item.get_if<PageItem::Cell>();
            if (c == nullptr || c->story != doc::StoryRef::body() || c->table.empty()) continue;
            out.push_back(PlacedCell{p, c->table[0], c->row, c->cell, c->rect});
        }
    }
    return out;
}

// The box covering every cell of table `block` on page `page`.
std::optional<Rect> table_box(const std::vector<PlacedCell>& all, std::size_t block, std::size_t page) {
    float x0 = std::numeric_limits<float>::max();
    float y0 = x0;
    float x1 = std::numeric_limits<float>::lowest();
    float y1 = x1;
    bool any = false;
    for (const PlacedCell& c : all) {
        if (c.block != block || c.page != page) continue;
        any = true;
        x0 = std::min(x0, c.rect.x);
        y0 = std::min(y0, c.rect.y);
        x1 = std::max(x1, c.rect.x + c.rect.w);
        y1 = std::max(y1, c.rect.y + c.rect.h);
    }
    if (!any) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------------------
// The box of a floating table first in the body (cursor at 72) from its
// position, and the text after it, which starts at the same cursor and wraps it.

struct BoxCase {
    const char* name;
    doc::TableFloat placement;
    Rect expected;  // the table's cells: 2 columns of 150, 2 rows of 30
};

class FloatingTableFlowBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FloatingTableFlowBox, TableLandsAtItsPositionAndTheTextWrapsIt) {
    const BoxCase& c = GetParam();
    doc::Table t = grid(2, 2, 150.0f, 30.0f);
    t.props.float_ = c.placement;
    const doc::Document d = doc::builders::doc_of({std::move(t), text_para(words(1000))});
    const LayoutResult r = run(d);
    const std::vector<PlacedCell> all = cells(r);
    ASSERT_EQ(all.size(), 4u);
    const std::optional<Rect> box = table_box(all, 0, 0);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->x, c.expected.x, kTol);
    EXPECT_NEAR(box->y, c.expected.y, kTol);
    EXPECT_NEAR(box->w, c.expected.w, kTol);
    EXPECT_NEAR(box->h, c.expected.h, kTol);

    // The table does not move the cursor: the paragraph starts at the body top.
    const std::vector<PlacedLine> lines = body_lines(r);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().page, 0u);
    EXPECT_NEAR(lines.front().top, 72.0f, kTol);
    expect_clear_of(lines, 0, *box);
    bool beside = false;
    for (const PlacedLine& l : lines) beside = beside || (l.page == 0 && overlaps_vertically(l, *box));
    EXPECT_TRUE(beside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatingTableFlowBox,
    ::testing::Values(
        BoxCase{"PageOffsets", table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 100, 200),
                {100, 200, 300, 60}},
        BoxCase{"MarginCentreMarginTop", table_float(FR::Margin, FR::Margin, FA::Center, FA::Start, 0, 0),
                {156, 72, 300, 60}},
        BoxCase{"PageEndMarginBottom", table_float(FR::Page, FR::Margin, FA::End, FA::End, 0, 0),
                {312, 660, 300, 60}},
        BoxCase{"MarginMiddle", table_float(FR::Margin, FR::Margin, FA::End, FA::Center, 0, 0), {240, 366, 300, 60}},
        BoxCase{"ColumnParagraphOffsets", table_float(FR::Column, FR::Paragraph, std::nullopt, std::nullopt, 20, 10),
                {92, 82, 300, 60}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A floating table as wide as the column leaves no room beside it: the text
// that follows starts below it and its bottom distance.
TEST(FloatingTableFlow, FullWidthTablePushesTheTextBelowIt) {
    doc::Table t = grid(3, 2, 234.0f, 20.0f);
    t.props.float_ = table_float(FR::Margin, FR::Paragraph, std::nullopt, std::nullopt, 0, 0, {0, 0, 0, 12});
    std::vector<doc::Block> blocks;
    add_filler(blocks, 2);
    blocks.emplace_back(std::move(t));
    blocks.emplace_back(text_para(words(200)));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    const LayoutResult r = run(d);
    const std::optional<Rect> box = table_box(cells(r), 2, 0);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, (Rect{72, 96, 468, 60}));
    const std::vector<PlacedLine> lines = body_lines(r);
    float first = std::numeric_limits<float>::max();
    for (const PlacedLine& l : lines) {
        if (l.block == 3 && l.page == 0 && l.text_right > l.text_left) first = std::min(first, l.top);
    }
    EXPECT_NEAR(first, 96.0f + 60.0f + 12.0f, kTol);
}

// A second floating table at the same place moves below the first, keeping
// the distances, unless it may overlap.
TEST(FloatingTableFlow, FloatingTablesAreKeptApartUnlessOverlapAllowed) {
    struct Case {
        bool overlap;
        float second_y;
    };
    for (const Case c : {Case{false, 200.0f + 60.0f + 8.0f + 4.0f}, Case{true, 200.0f}}) {
        SCOPED_TRACE(c.overlap);
        doc::Table a = grid(2, 1, 150.0f, 30.0f);
        a.props.float_ = table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 100, 200, {0, 0, 0, 8});
        doc::Table b = grid(1, 1, 150.0f, 30.0f);
        b.props.float_ = table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 120, 200, {0, 4, 0, 0});
        b.props.float_->overlap = c.overlap;
        const doc::Document d = doc::builders::doc_of({std::move(a), std::move(b), text_para("after")});
        const LayoutResult r = run(d);
        const std::vector<PlacedCell> all = cells(r);
        const std::optional<Rect> first = table_box(all, 0, 0);
        const std::optional<Rect> second = table_box(all, 1, 0);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(*first, (Rect{100, 200, 150, 60}));
        EXPECT_NEAR(second->x, 120.0f, kTol);
        EXPECT_NEAR(second->y, c.second_y, kTol);
    }
}

// A floating table anchored to a paragraph near the page's foot, whose box
// would end below the column, goes to the next page, at the new cursor.
TEST(FloatingTableFlow, ParagraphAnchoredTableThatDoesNotFitMovesToTheNextPage) {
    doc::Table t = grid(2, 1, 200.0f, 30.0f);
    t.props.float_ = table_float(FR::Margin, FR::Paragraph, std::nullopt, std::nullopt, 0, 0);
    std::vector<doc::Block> blocks;
    add_filler(blocks, 52);  // cursor at 696: 24 pt left
    blocks.emplace_back(std::move(t));
    blocks.emplace_back(text_para(words(60)));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    const std::vector<PlacedCell> all = cells(r);
    EXPECT_FALSE(table_box(all, 52, 0).has_value());
    const std::optional<Rect> box = table_box(all, 52, 1);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, (Rect{72, 72, 200, 60}));
    // The paragraph after it starts at the same place and wraps the table.
    const std::vector<PlacedLine> lines = body_lines(r);
    bool found = false;
    for (const PlacedLine& l : lines) {
        if (l.block != 53) continue;
        EXPECT_EQ(l.page, 1u);
        if (l.line == 0) {
            found = true;
            EXPECT_NEAR(l.top, 72.0f, kTol);
            EXPECT_GE(l.text_left, 272.0f - kTol);
        }
    }
    EXPECT_TRUE(found);
    expect_clear_of(lines, 1, *box);
}

// A margin-anchored floating table whose box meets text already on the page,
// with too little room left below the cursor, tries the next page once and is
// placed there at its position.
TEST(FloatingTableFlow, MarginAnchoredTableMeetingTextMovesToTheNextPage) {
    struct Case {
        const char* name;
        int filler;
        std::size_t page;
    };
    // 52 filler lines leave 24 pt (the table is 60 pt); 20 leave plenty.
    for (const Case c : {Case{"NoRoom", 52, 1}, Case{"Room", 20, 0}}) {
        SCOPED_TRACE(c.name);
        doc::Table t = grid(2, 1, 200.0f, 30.0f);
        t.props.float_ = table_float(FR::Margin, FR::Margin, std::nullopt, std::nullopt, 0, 100);
        std::vector<doc::Block> blocks;
        add_filler(blocks, c.filler);
        const std::size_t index = blocks.size();
        blocks.emplace_back(std::move(t));
        blocks.emplace_back(text_para(words(30)));
        const doc::Document d = doc::builders::doc_of(std::move(blocks));
        const LayoutResult r = run(d);
        const std::vector<PlacedCell> all = cells(r);
        const std::optional<Rect> box = table_box(all, index, c.page);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(*box, (Rect{72, 172, 200, 60}));
        EXPECT_FALSE(table_box(all, index, 1 - c.page).has_value());
    }
}

// On a document with mirrored margins a page-anchored table aligned to the
// end ends at the paper's right edge on odd and on even pages alike, once the
// even page's content is shifted by the mirrored margins.
TEST(FloatingTableFlow, PageAlignedTableOnMirroredPages) {
    std::vector<doc::Block> blocks;
    for (int page = 0; page < 2; ++page) {
        doc::Table t = grid(2, 1, 200.0f, 30.0f);
        t.props.float_ = table_float(FR::Page, FR::Paragraph, FA::End, std::nullopt, 0, 0);
        doc::Paragraph p = text_para(words(20));
        p.props.page_break_before = page > 0;
        blocks.emplace_back(std::move(p));
        blocks.emplace_back(std::move(t));
        blocks.emplace_back(text_para(words(40)));
    }
    doc::Document d = doc::builders::doc_of(std::move(blocks));
    d.settings.mirror_margins = true;
    d.last_section.margin_left = 90.0f;
    d.last_section.margin_right = 54.0f;
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 2u);
    const std::vector<PlacedCell> all = cells(r);
    for (std::size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const std::optional<Rect> box = table_box(all, page == 0 ? 1 : 4, page);
        ASSERT_TRUE(box.has_value());
        EXPECT_NEAR(box->x + box->w, 612.0f, kTol);
        EXPECT_NEAR(box->w, 200.0f, kTol);
    }
}

// A floating table taller than a column is not floated: it flows as an
// inline table at its floating x, moving the cursor.
TEST(FloatingTableFlow, TableTallerThanAColumnFlowsInlineAtItsFloatingX) {
    doc::Table t = grid(30, 1, 200.0f, 25.0f);  // 750 pt
    t.props.float_ = table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 100, 300);
    const doc::Document d = doc::builders::doc_of({std::move(t), text_para("after")});
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    const std::vector<PlacedCell> all = cells(r);
    ASSERT_FALSE(all.empty());
    for (const PlacedCell& c : all) EXPECT_NEAR(c.rect.x, 100.0f, kTol) << "row " << c.row;
    EXPECT_EQ(all.front().row, 0u);
    EXPECT_NEAR(all.front().rect.y, 72.0f, kTol);
    // 25 rows fill page 1 (625 of 648 pt); five go to page 2.
    std::size_t on_second = 0;
    for (const PlacedCell& c : all) on_second += c.page == 1 ? 1 : 0;
    EXPECT_EQ(on_second, 5u);
    const std::vector<PlacedLine> lines = body_lines(r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].page, 1u);
    EXPECT_NEAR(lines[0].top, 72.0f + 5 * 25.0f, kTol);
}

// In web layout a floating table flows inline: the text follows below it.
TEST(FloatingTableFlow, ContinuousViewFlowsTheTableInline) {
    doc::Table t = grid(2, 1, 200.0f, 30.0f);
    t.props.float_ = table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 300, 300);
    const doc::Document d = doc::builders::doc_of({std::move(t), text_para("after")});
    LayoutOptions o;
    o.view_mode = 1;
    o.width = 612;
    const LayoutResult r = run(d, o);
    ASSERT_EQ(r.pages.size(), 1u);
    const std::optional<Rect> box = table_box(cells(r), 0, 0);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->x, r.pages[0].body.x, kTol);
    const std::vector<PlacedLine> lines = body_lines(r);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].top, box->y + box->h, kTol);
}

// An inline table that would begin beside a float starts below it.
TEST(FloatingTableFlow, InlineTableStartsBelowAFloatItWouldCross) {
    doc::InlineObject::Image img;
    img.media = "float.png";
    img.w = 150.0f;
    img.h = 80.0f;
    img.float_.wrap = doc::Wrap::Square;
    img.float_.h_rel = FR::Column;
    img.float_.v_rel = FR::Paragraph;
    img.float_.h_align = FA::Start;
    const doc::Document d = doc::builders::doc_of(
        {fixed(para_of({doc::InlineObject(img), std::string("Short.")})), grid(2, 2, 150.0f, 30.0f)});
    const LayoutResult r = run(d);
    const std::optional<Rect> box = table_box(cells(r), 1, 0);
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->y, 72.0f + 80.0f, kTol);
}

// A paragraph kept with the table after it moves to the next page when the
// table's first rows (counted as 24 pt) would not fit below it.
TEST(FloatingTableFlow, KeepWithNextBeforeATable) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        std::vector<doc::Block> blocks;
        add_filler(blocks, 52);  // 24 pt left: the paragraph fits, the paragraph and 24 pt do not
        doc::Paragraph heading = text_para("Heading");
        heading.props.keep_next = keep;
        blocks.emplace_back(std::move(heading));
        blocks.emplace_back(grid(3, 2, 150.0f, 20.0f));
        const doc::Document d = doc::builders::doc_of(std::move(blocks));
        const LayoutResult r = run(d);
        const std::vector<PlacedLine> lines = body_lines(r);
        const auto it = std::find_if(lines.begin(), lines.end(), [](const PlacedLine& l) { return l.block == 52; });
        ASSERT_NE(it, lines.end());
        EXPECT_EQ(it->page, keep ? 1u : 0u);
        EXPECT_NEAR(it->top, keep ? 72.0f : 696.0f, kTol);
        const std::optional<Rect> table = table_box(cells(r), 53, 1);
        ASSERT_TRUE(table.has_value());
        EXPECT_NEAR(table->y, keep ? 84.0f : 72.0f, kTol);
    }
}

// Rows whose first cell paragraphs keep with the next row move together when
// the last row of their group cannot be split where it would fall.
TEST(FloatingTableFlow, RowsKeptWithTheNextRowMoveTogether) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        std::vector<doc::Block> blocks;
        add_filler(blocks, 35);  // table at 492: rows 0..4 end at 692, row 5 would end at 732
        doc::Table t = grid(8, 2, 150.0f, 40.0f);
        if (keep) {
            for (const std::size_t row : {3u, 4u}) {
                doc::Paragraph p = *t.rows[row].cells[0].blocks[0]->para();
                p.props.keep_next = true;
                t.rows[row].cells[0].blocks.replace(0, doc::make_block(doc::Block(std::move(p))));
            }
        }
        blocks.emplace_back(std::move(t));
        const doc::Document d = doc::builders::doc_of(std::move(blocks));
        const LayoutResult r = run(d);
        std::map<std::size_t, std::pair<std::size_t, float>> rows;  // row -> (page, y) of its first cell
        for (const PlacedCell& c : cells(r)) {
            if (c.cell == 0 && !rows.contains(c.row)) rows[c.row] = {c.page, c.rect.y};
        }
        ASSERT_EQ(rows.size(), 8u);
        const std::size_t first_moved = keep ? 3 : 5;
        for (std::size_t row = 0; row < 8; ++row) {
            EXPECT_EQ(rows[row].first, row < first_moved ? 0u : 1u) << "row " << row;
        }
        EXPECT_NEAR(rows[first_moved].second, 72.0f, kTol);
        EXPECT_NEAR(rows[2].second, 492.0f + 80.0f, kTol);
    }
}

// A page-anchored floating table of the footer reaches into the body: the
// body text of every page wraps it, also after a paragraph is carried from
// page 1 to page 2 and laid out again there.
TEST(FloatingTableFlow, FooterTableShapesTheBodyOfEveryPage) {
    doc::Document d = doc::Document::create();
    doc::Table t = grid(2, 1, 150.0f, 50.0f);
    t.props.float_ = table_float(FR::Page, FR::Page, std::nullopt, std::nullopt, 72, 300);
    std::vector<doc::Block> footer_blocks;
    footer_blocks.emplace_back(std::move(t));
    footer_blocks.emplace_back(text_para("footer"));
    const std::uint32_t footer = doc::builders::add_part(d, doc::PartKind::Footer, std::move(footer_blocks));
    d.last_section.footers.default_ = footer;
    d.body = doc::builders::list_of({text_para(words(1200))});
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    const Rect box{72, 300, 150, 100};
    const std::vector<PlacedLine> lines = body_lines(r);
    for (std::size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        expect_clear_of(lines, page, box);
        std::size_t beside = 0;
        for (const PlacedLine& l : lines) {
            if (l.page == page && overlaps_vertically(l, box)) {
                ++beside;
                EXPECT_GE(l.left, 222.0f - kTol);
            }
        }
        EXPECT_GE(beside, 8u);
    }
}

}  // namespace
}  // namespace quiltavel::layout::floating_tables_flow_test
