#include "doc/control_marks.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"

namespace quiltavel::doc::control_marks_test {
namespace {

InlineObject start(std::string tag) {
    ContentControl control = ContentControl::create(ControlKind::RichText{});
    control.tag = std::move(tag);
    return InlineObject::ControlStart{std::move(control)};
}
InlineObject end() { return InlineObject::ControlEnd{}; }

// A paragraph in which every object follows one letter: "x￼x￼...".
Paragraph para(std::vector<InlineObject> objects) {
    Paragraph p = Paragraph::empty();
    for (InlineObject& obj : objects) {
        EXPECT_TRUE(p.insert_text(p.text.size(), "x", {}));
        EXPECT_TRUE(p.insert_object(p.text.size(), std::move(obj), {}));
    }
    return p;
}

BlockList list(std::vector<Paragraph> paras) {
    BlockList blocks;
    for (Paragraph& p : paras) blocks.push_back(make_block(std::move(p)));
    return blocks;
}

// `levels` tables wrapped around `inner`: the inner block list sits at table depth `levels`.
BlockList nested(unsigned levels, BlockList inner) {
    for (unsigned i = 0; i < levels; ++i) {
        Table table = Table::create(1, 1, 100);
        table.rows[0].cells[0].blocks = std::move(inner);
        inner = BlockList{make_block(std::move(table))};
    }
    return inner;
}

std::vector<ControlRange> ranges_of(const BlockList& blocks) {
    std::vector<ControlRange> out;
    collect_control_ranges(StoryRef::body(), blocks, {}, 0, out);
    return out;
}

TEST(ControlMarks, UnpartneredMarksAreUnmatched) {
    const BlockList blocks = list({para({end(), start("a")})});
    const auto marks = control_events(blocks);
    ASSERT_EQ(marks.size(), 2u);
    const ControlPairing pairing = pair_control_events(marks);
    EXPECT_TRUE(pairing.pairs.empty());
    EXPECT_EQ(pairing.unmatched, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(ranges_of(blocks).empty());
}

TEST(ControlMarks, NestedControlsInnerFirst) {
    const BlockList blocks = list({para({start("outer"), start("inner"), end(), end()})});
    const auto ranges = ranges_of(blocks);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].control.tag, "inner");
    EXPECT_EQ(ranges[0].depth, 1u);
    EXPECT_EQ(ranges[0].start, Pos::in_body(0, 5));
    EXPECT_EQ(ranges[0].end, Pos::in_body(0, 9));
    EXPECT_EQ(ranges[0].content_start(), Pos::in_body(0, 8));
    EXPECT_EQ(ranges[1].control.tag, "outer");
    EXPECT_EQ(ranges[1].depth, 0u);
}

TEST(ControlMarks, ControlAcrossParagraphs) {
    const BlockList blocks = list({para({start("a")}), para({}), para({end()})});
    const auto ranges = ranges_of(blocks);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].start.path, BlockPath{0});
    EXPECT_EQ(ranges[0].end.path, BlockPath{2});
}

TEST(ControlMarks, TableLevelMarksPairButGiveNoRange) {
    Table table = Table::create(1, 1, 100);
    table.controls.open.push_back(ContentControl::create(ControlKind::Text{}));
    table.controls.close = 1;
    BlockList blocks{make_block(std::move(table))};
    const auto marks = control_events(blocks);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NE(marks[0].get_if<ControlMark::TableOpen>(), nullptr);
    EXPECT_NE(marks[1].get_if<ControlMark::TableClose>(), nullptr);
    const ControlPairing pairing = pair_control_events(marks);
    EXPECT_EQ(pairing.pairs, (std::vector<ControlPair>{{0, 1, 0}}));
    EXPECT_TRUE(ranges_of(blocks).empty());

    Table huge = Table::create(1, 1, 100);
    huge.controls.close = 4'000'000'000u;
    EXPECT_EQ(control_events(BlockList{make_block(std::move(huge))}).size(), 10'000u);
}

TEST(ControlMarks, CellsPairOnTheirOwnAndDeepNestingIsIgnored) {
    // A start before a table and an end inside its cell never pair.
    Table table = Table::create(1, 1, 100);
    table.rows[0].cells[0].blocks = list({para({end()})});
    BlockList blocks = list({para({start("a")})});
    blocks.push_back(make_block(std::move(table)));
    EXPECT_TRUE(ranges_of(blocks).empty());

    const auto at16 = ranges_of(nested(16, list({para({start("deep"), end()})})));
    ASSERT_EQ(at16.size(), 1u);
    EXPECT_EQ(at16[0].start.path.size(), 1u + 3u * 16u);
    EXPECT_TRUE(ranges_of(nested(17, list({para({start("deep"), end()})}))).empty());
}

TEST(ControlMarks, ForEachControlVisitsEveryLevel) {
    Table table = Table::create(1, 1, 100);
    table.controls.open.push_back(ContentControl::create(ControlKind::Text{}));
    table.rows[0].controls.open.push_back(ContentControl::create(ControlKind::Date{}));
    table.rows[0].cells[0].controls.open.push_back(ContentControl::create(ControlKind::Picture{}));
    table.rows[0].cells[0].blocks = list({para({start("in cell"), end()})});
    BlockList blocks = list({para({start("top")})});
    blocks.push_back(make_block(std::move(table)));
    std::vector<std::string> seen;
    for_each_control(blocks, [&](const ContentControl& c) { seen.push_back(c.tag.empty() ? c.placeholder_text : c.tag); },
                     0);
    EXPECT_EQ(seen, (std::vector<std::string>{"top", "Type here.", "Pick a date.", "", "in cell"}));
}

}  // namespace
}  // namespace quiltavel::doc::control_marks_test
