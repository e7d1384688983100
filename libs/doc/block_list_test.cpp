#include "doc/block_list.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"
#include "doc/change_stamp.hpp"

namespace quiltavel::doc::block_list_test {
namespace {

BlockPtr para_block(std::string_view text) { return make_block(Paragraph::create(text, CharProps{})); }

TEST(BlockList, CopySharesBlocksAndMakeUniqueCopiesOnlyTheSharedOne) {
    BlockList list{para_block("a"), para_block("b")};
    const BlockList snapshot = list;
    EXPECT_EQ(list[0].get(), snapshot[0].get());
    EXPECT_FALSE(list.is_unique(0));

    Block& writable = list.make_unique(0);
    writable.para()->text = "changed";

    EXPECT_NE(list[0].get(), snapshot[0].get());
    EXPECT_EQ(snapshot[0]->para()->text, "a");
    EXPECT_EQ(list[0]->para()->text, "changed");
    EXPECT_EQ(list[1].get(), snapshot[1].get());
    EXPECT_TRUE(list.is_unique(0));
}

TEST(BlockList, MakeUniqueOfAnUnsharedBlockWritesInPlace) {
    BlockList list{para_block("a")};
    const Block* before = list[0].get();
    list.make_unique(0).para()->text = "z";
    EXPECT_EQ(list[0].get(), before);
}

TEST(BlockList, CopyOfParagraphKeepsItsChangeStamp) {
    BlockList list{para_block("a")};
    const BlockList snapshot = list;
    const std::uint64_t stamp = list[0]->para()->rev;
    EXPECT_EQ(list.make_unique(0).para()->rev, stamp);
}

TEST(BlockList, TakeMovesOutUniqueBlockAndCopiesSharedOne) {
    BlockList list{para_block("a"), para_block("b")};
    const BlockList snapshot = list;
    Block taken = list.take(1);
    EXPECT_EQ(taken.para()->text, "b");
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(snapshot[1]->para()->text, "b");

    BlockList alone{para_block("c")};
    EXPECT_EQ(alone.take(0).para()->text, "c");
    EXPECT_TRUE(alone.empty());
}

TEST(BlockList, InsertEraseReplaceAndEquality) {
    BlockList list;
    list.push_back(Paragraph::create("b", CharProps{}));
    list.insert(0, para_block("a"));
    list.insert(2, para_block("d"));
    list.insert(2, para_block("c"));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]->para()->text, "c");
    list.erase(1, 3);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back()->para()->text, "d");
    list.replace(1, para_block("x"));
    const BlockPtr removed = list.erase(0);
    EXPECT_EQ(removed->para()->text, "a");

    // Equality compares contents, not pointers, and ignores change stamps.
    EXPECT_EQ(list, (BlockList{para_block("x")}));
    EXPECT_NE(list, (BlockList{para_block("y")}));
    EXPECT_NE(list, BlockList{});
}

}  // namespace
}  // namespace quiltavel::doc::block_list_test
