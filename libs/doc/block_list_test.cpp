#include "doc/block_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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


// A list of `count` paragraphs "0", "1", ... built by appending.
BlockList numbered_list(std::size_t count) {
    BlockList list;
    for (std::size_t i = 0; i < count; ++i) list.push_back(para_block(std::to_string(i)));
    return list;
}

std::vector<std::string> texts_of(const BlockList& list) {
    std::vector<std::string> out;
    for (const BlockPtr& block : list) out.push_back(block->para()->text);
    return out;
}

TEST(BlockListChunks, LongListsSpreadOverChunksAndIndexInOrder) {
    const std::size_t count = 3 * BlockList::kChunkCapacity + 17;
    const BlockList list = numbered_list(count);
    ASSERT_EQ(list.size(), count);
    EXPECT_GE(list.chunk_count(), 2u);
    for (std::size_t i = 0; i < count; i += 37) EXPECT_EQ(list[i]->para()->text, std::to_string(i));
    EXPECT_EQ(list.back()->para()->text, std::to_string(count - 1));
    const std::vector<std::string> texts = texts_of(list);
    ASSERT_EQ(texts.size(), count);
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(texts[i], std::to_string(i));
}

TEST(BlockListChunks, CopiesAreIndependentAcrossEveryKindOfWrite) {
    const std::size_t count = 4 * BlockList::kChunkCapacity;
    struct Case {
        const char* name;
        void (*write)(BlockList&);
    };
    const Case cases[] = {
        {"make_unique", [](BlockList& l) { l.make_unique(300).para()->text = "w"; }},
        {"insert in the middle", [](BlockList& l) { l.insert(500, para_block("w")); }},
        {"insert at the front", [](BlockList& l) { l.insert(0, para_block("w")); }},
        {"push_back", [](BlockList& l) { l.push_back(para_block("w")); }},
        {"erase one", [](BlockList& l) { l.erase(700); }},
        {"erase a range over chunks", [](BlockList& l) { l.erase(100, 900); }},
        {"replace", [](BlockList& l) { l.replace(1000, para_block("w")); }},
        {"take", [](BlockList& l) { (void)l.take(10); }},
        {"append", [](BlockList& l) { l.append(BlockList{para_block("w")}); }},
        {"clear", [](BlockList& l) { l.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockList original = numbered_list(count);
        const BlockList copy = original;
        EXPECT_TRUE(copy.shares_storage_with(original));
        c.write(original);
        // The copy still reads exactly as before.
        const std::vector<std::string> texts = texts_of(copy);
        ASSERT_EQ(texts.size(), count);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(texts[i], std::to_string(i));
        EXPECT_NE(original, copy);
        // And the copy can be written without touching the original.
        BlockList second = copy;
        second.make_unique(0).para()->text = "second";
        EXPECT_EQ(copy[0]->para()->text, "0");
    }
}

TEST(BlockListChunks, AWriteCopiesOneChunkAndSharesTheRest) {
    BlockList list = numbered_list(4 * BlockList::kChunkCapacity);
    const BlockList copy = list;
    list.make_unique(5).para()->text = "w";
    // Blocks of untouched chunks are the same objects; only block 5 was copied.
    EXPECT_EQ(list[3 * BlockList::kChunkCapacity].get(), copy[3 * BlockList::kChunkCapacity].get());
    EXPECT_EQ(list[6].get(), copy[6].get());
    EXPECT_NE(list[5].get(), copy[5].get());
    EXPECT_TRUE(list.is_unique(5));
    EXPECT_FALSE(list.is_unique(6));
}

TEST(BlockListChunks, RangeEraseAndInsertKeepOrderAcrossChunkBorders) {
    const std::size_t cap = BlockList::kChunkCapacity;
    BlockList list = numbered_list(3 * cap);
    list.erase(cap - 2, 2 * cap + 2);  // across three chunks
    ASSERT_EQ(list.size(), cap - 4 + cap);
    EXPECT_EQ(list[cap - 3]->para()->text, std::to_string(cap - 3));
    EXPECT_EQ(list[cap - 2]->para()->text, std::to_string(2 * cap + 2));
    // Many inserts at one place split chunks and keep the order.
    for (int i = 0; i < 600; ++i) list.insert(10, para_block("x" + std::to_string(i)));
    EXPECT_EQ(list[10]->para()->text, "x599");
    EXPECT_EQ(list[609]->para()->text, "x0");
    EXPECT_EQ(list[610]->para()->text, "10");
    EXPECT_EQ(list.size(), 2 * cap - 4 + 600);
    // Erasing everything leaves an empty list that accepts blocks again.
    list.erase(0, list.size());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.push_back(para_block("again"));
    EXPECT_EQ(list.front()->para()->text, "again");
}

TEST(BlockListChunks, RangesNotSharedNameOnlyTheWrittenChunks) {
    const std::size_t cap = BlockList::kChunkCapacity;
    const BlockList before = numbered_list(4 * cap);
    BlockList after = before;
    EXPECT_TRUE(after.ranges_not_shared_with(before).empty());
    after.make_unique(cap + 3).para()->text = "w";
    const auto ranges = after.ranges_not_shared_with(before);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_LE(ranges[0].first, cap + 3);
    EXPECT_GT(ranges[0].second, cap + 3);
    EXPECT_LE(ranges[0].second - ranges[0].first, cap);
    // Against an unrelated list, everything counts as changed.
    const auto all = after.ranges_not_shared_with(BlockList{});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], (std::pair<std::size_t, std::size_t>{0, after.size()}));
}

TEST(BlockListChunks, AppendingAListToItselfDoublesIt) {
    BlockList list = numbered_list(BlockList::kChunkCapacity + 1);
    list.append(list);
    ASSERT_EQ(list.size(), 2 * BlockList::kChunkCapacity + 2);
    EXPECT_EQ(list[BlockList::kChunkCapacity + 1]->para()->text, "0");
}

}  // namespace
}  // namespace quiltavel::doc::block_list_test
