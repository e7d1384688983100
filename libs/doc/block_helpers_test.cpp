#include "doc/block_helpers.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"

namespace quiltavel::doc::block_helpers_test {
namespace {

Pos at(StoryRef story, BlockPath path, std::uint64_t off) { return Pos{story, std::move(path), off}; }

TEST(OrderPositions, OrdersByStoryThenPathThenOffset) {
    const StoryRef body = StoryRef::body();
    struct Case {
        Pos earlier;
        Pos later;
    };
    const Case cases[] = {
        {at(body, {2}, 9), at(body, {2, 0, 1, 0}, 0)},
        {at(body, {1, 5}, 0), at(body, {2}, 0)},
        {at(body, {7}, 0), at(StoryRef::part(1), {0}, 0)},
        {at(StoryRef::part(3), {9}, 9), at(StoryRef::part(10), {0}, 0)},
        {at(body, {4}, 1), at(body, {4}, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(order_positions(c.later, c.earlier), std::make_pair(c.earlier, c.later));
        EXPECT_EQ(order_positions(c.earlier, c.later), std::make_pair(c.earlier, c.later));
    }
}

TEST(OrderPositions, EqualPositionsComeBackInArgumentOrder) {
    // A body position ignores its id, so these compare equal but differ.
    Pos a = at(StoryRef::body(), {1}, 2);
    Pos b = a;
    b.story.id = 5;
    const auto [first, second] = order_positions(a, b);
    EXPECT_EQ(first.story.id, 0u);
    EXPECT_EQ(second.story.id, 5u);
}

TEST(LinkTargets, ScanLinkTarget) {
    struct Case {
        std::string_view target;
        bool allowed;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"MailTo:someone@example.com", true},
        {"#bookmark", true},
        {"notes.docx", true},
        {"1st:thing", true},
        {":leading", true},
        {"", false},
        {"   ", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"java\tscr ipt:alert(1)", false},
        {"j\x01" "avascript:x", false},
        {"C:\\Windows\\system.ini", false},
        {"\\\\server\\share", false},
        {"//host/path", false},
        {" //host/path", false},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_link_target(c.target), c.allowed) << c.target;
}

TEST(LinkTargets, HasWebScheme) {
    EXPECT_TRUE(has_web_scheme("Https:x"));
    EXPECT_TRUE(has_web_scheme("mailto:a@b"));
    EXPECT_FALSE(has_web_scheme(" http://x"));
    EXPECT_FALSE(has_web_scheme("no colon"));
    EXPECT_FALSE(has_web_scheme("ftp://x"));
}

// A table of one row of one cell holding `inner`.
Table table_of(BlockList inner) {
    Table t;
    Row row;
    Cell cell;
    cell.blocks = std::move(inner);
    row.cells.push_back(std::move(cell));
    t.rows.push_back(std::move(row));
    return t;
}

Paragraph styled_para(std::string_view text, std::optional<std::string> run_style) {
    CharProps props;
    props.style = std::move(run_style);
    return Paragraph::create(text, props);
}

TEST(BlockWalks, ParagraphsInDocumentOrderThroughNestedTables) {
    Table inner = table_of(BlockList{make_block(Paragraph::create("inner", CharProps{}))});
    Block outer = Block(table_of(BlockList{make_block(Paragraph::create("before", CharProps{})), make_block(inner),
                                           make_block(Paragraph::create("after", CharProps{}))}));
    std::vector<std::string> seen;
    outer.for_each_paragraph([&](const Paragraph& p) { seen.push_back(p.text); });
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "inner", "after"}));
}

TEST(BlockWalks, MutableWalkCopiesSharedCellBlocks) {
    BlockList cell_blocks{make_block(Paragraph::create("x", CharProps{}))};
    Block original = Block(table_of(cell_blocks));
    Block copy = original;  // shares the cell's blocks
    copy.for_each_paragraph_mut([](Paragraph& p) { p.text = "y"; });
    std::string original_text;
    original.for_each_paragraph([&](const Paragraph& p) { original_text = p.text; });
    EXPECT_EQ(original_text, "x");
    EXPECT_EQ(cell_blocks[0]->para()->text, "x");
}

TEST(BlockStyles, RunStyleIsFoundReplacedAndRunsMerge) {
    Paragraph p = styled_para("ab", "Old");
    ASSERT_TRUE(p.format_range(1, 2, [](CharProps& c) { c.style = "New"; }));
    ASSERT_EQ(p.runs.size(), 2u);
    Block block(p);
    const std::uint64_t stamp = block.para()->rev;
    EXPECT_TRUE(block.uses_style("Old", 0));
    EXPECT_FALSE(block.uses_style("Other", 0));
    EXPECT_EQ(block.replace_style("Old", std::string("New"), 0), 1u);
    EXPECT_EQ(block.para()->runs.size(), 1u);
    EXPECT_NE(block.para()->rev, stamp);
}

TEST(BlockStyles, RemovingStyleUnsetsItAndUnusedParagraphStaysShared) {
    Paragraph used = styled_para("a", std::nullopt);
    used.props.style = "Heading1";
    Paragraph unused = styled_para("b", std::nullopt);
    BlockList cell{make_block(used), make_block(unused)};
    Block table(table_of(cell));
    EXPECT_EQ(table.replace_style("Heading1", std::nullopt, 0), 1u);
    const Cell& c = table.table()->rows[0].cells[0];
    EXPECT_FALSE(c.blocks[0]->para()->props.style.has_value());
    EXPECT_EQ(c.blocks[1].get(), cell[1].get());  // not copied
    EXPECT_TRUE(cell[0]->para()->props.style.has_value());  // shared original untouched
}

// `levels` tables nested in one another around a paragraph with `style`.
Block nested_tables(unsigned levels, const std::string& style) {
    Paragraph p = Paragraph::create("deep", CharProps{});
    p.props.style = style;
    Block block(p);
    for (unsigned i = 0; i < levels; ++i) block = Block(table_of(BlockList{make_block(block)}));
    return block;
}

TEST(BlockStyles, StylesDeeperThanSixteenTablesAreNotSeen) {
    // 16 tables: the innermost stands at depth 15 and is searched.
    EXPECT_TRUE(nested_tables(16, "S").uses_style("S", 0));
    // 17 tables: the innermost stands at depth 16 and is not.
    Block deep = nested_tables(17, "S");
    EXPECT_FALSE(deep.uses_style("S", 0));
    EXPECT_EQ(deep.replace_style("S", std::nullopt, 0), 0u);
}

TEST(BlockNesting, TablesTooDeep) {
    EXPECT_FALSE(Block(Paragraph::empty()).nests_tables_too_deep(0));
    EXPECT_FALSE(nested_tables(16, "S").nests_tables_too_deep(0));
    EXPECT_TRUE(nested_tables(17, "S").nests_tables_too_deep(0));
    EXPECT_TRUE(nested_tables(1, "S").nests_tables_too_deep(16));
    EXPECT_FALSE(Block(Table{}).nests_tables_too_deep(20));  // no rows
}

}  // namespace
}  // namespace quiltavel::doc::block_helpers_test
