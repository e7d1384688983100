#include "doc/control_repair.hpp"

#include <gtest/gtest.h>

namespace quiltavel::doc::control_repair_test {
namespace {

constexpr std::string_view kObj = "\xEF\xBF\xBC";

InlineObject start(std::string tag) {
    ContentControl control = ContentControl::create(ControlKind::RichText{});
    control.tag = std::move(tag);
    return InlineObject::ControlStart{std::move(control)};
}
InlineObject end() { return InlineObject::ControlEnd{}; }

Paragraph para(std::vector<InlineObject> objects) {
    Paragraph p = Paragraph::empty();
    for (InlineObject& obj : objects) {
        EXPECT_TRUE(p.insert_text(p.text.size(), "x", {}));
        EXPECT_TRUE(p.insert_object(p.text.size(), std::move(obj), {}));
    }
    return p;
}

TEST(ControlRepair, RemovesEndWithoutStartAndKeepsText) {
    std::vector<Block> blocks{Block(para({end()}))};
    strip_unmatched_controls(blocks);
    const Paragraph& p = *blocks[0].para();
    EXPECT_EQ(p.text, "x");
    EXPECT_TRUE(p.objects.empty());
}

TEST(ControlRepair, RemovesStartWithoutEndWithItsControl) {
    std::vector<Block> blocks{Block(Paragraph::create("before", {})), Block(para({start("cut")}))};
    strip_unmatched_controls(blocks);
    EXPECT_EQ(blocks[0].para()->text, "before");
    EXPECT_EQ(blocks[1].para()->text, "x");
    EXPECT_TRUE(blocks[1].para()->objects.empty());
}

TEST(ControlRepair, WholeControlStays) {
    std::vector<Block> blocks{Block(para({start("whole"), end()}))};
    const std::vector<Block> before = blocks;
    strip_unmatched_controls(blocks);
    EXPECT_EQ(blocks, before);
    EXPECT_EQ(blocks[0].para()->text, "x" + std::string(kObj) + "x" + std::string(kObj));
}

TEST(ControlRepair, CollectsTableOpensByIndexAndCloses) {
    Table table = Table::create(1, 1, 100);
    table.controls.open = {ContentControl::create(ControlKind::Text{}), ContentControl::create(ControlKind::Date{})};
    Table closing = Table::create(1, 1, 100);
    closing.controls.close = 3;
    BlockList blocks{make_block(std::move(closing)), make_block(std::move(table))};
    std::vector<InlineControlMark> inline_marks;
    std::vector<TableControlMark> table_marks;
    collect_unmatched_controls(blocks, {7}, 0, inline_marks, table_marks);
    EXPECT_TRUE(inline_marks.empty());
    EXPECT_EQ(table_marks, (std::vector<TableControlMark>{{{7, 0}, 0, false},
                                                          {{7, 0}, 0, false},
                                                          {{7, 0}, 0, false},
                                                          {{7, 1}, 0, true},
                                                          {{7, 1}, 1, true}}));
}

TEST(ControlRepair, StripsUnmatchedTableOpens) {
    Table table = Table::create(1, 1, 100);
    table.controls.open = {ContentControl::create(ControlKind::Text{}), ContentControl::create(ControlKind::Date{})};
    std::vector<Block> blocks{Block(std::move(table)), Block(Paragraph::create("after", {}))};
    strip_unmatched_controls(blocks);
    EXPECT_TRUE(blocks[0].table()->controls.open.empty());
    EXPECT_EQ(blocks[1].para()->text, "after");
}

}  // namespace
}  // namespace quiltavel::doc::control_repair_test
