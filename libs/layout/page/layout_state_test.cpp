// The layout state's cache maintenance: global key changes, pruning after a
// run, invalidation, and the story visit guard.

#include "layout/page/layout_state.hpp"

#include <gtest/gtest.h>

#include <bit>

namespace quiltavel::layout::layout_state_test {
namespace {

ParaKey key_of(std::uint64_t rev) {
    ParaKey k;
    k.rev = rev;
    return k;
}

void fill(LayoutState& state, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        state.paragraphs.emplace(key_of(i), std::make_shared<const ParaLayout>());
    }
}

TEST(LayoutStateTest, NewStateIsEmpty) {
    const LayoutState s = LayoutState::create();
    EXPECT_TRUE(s.paragraphs.empty());
    EXPECT_FALSE(s.notes_table.has_value());
    EXPECT_EQ(s.global_key, 0u);
    EXPECT_EQ(s.hits + s.misses, 0u);
}

TEST(LayoutStateTest, ChangedGlobalKeyEmptiesParagraphCaches) {
    LayoutState s;
    begin_cache_run(s, 7);
    fill(s, 3);
    s.widths.emplace(key_of(1), std::make_pair(1.0f, 2.0f));
    s.used_keys.insert(key_of(1));
    begin_cache_run(s, 7);
    EXPECT_EQ(s.paragraphs.size(), 3u);
    EXPECT_TRUE(s.used_keys.empty());
    begin_cache_run(s, 8);
    EXPECT_TRUE(s.paragraphs.empty());
    EXPECT_TRUE(s.widths.empty());
    EXPECT_EQ(s.global_key, 8u);
}

TEST(LayoutStateTest, PruningKeepsOnlyUsedKeysOnceTheCachesOutgrowTheRun) {
    struct Case {
        std::uint64_t entries;
        std::uint64_t used;
        bool pruned;
    };
    for (const Case c : {Case{5000, 10, true}, Case{2000, 600, false}, Case{4096, 0, false}, Case{4097, 0, true}}) {
        LayoutState s;
        fill(s, c.entries);
        for (std::uint64_t i = 0; i < c.used; ++i) s.used_keys.insert(key_of(i));
        prune_layout_caches(s);
        EXPECT_EQ(s.paragraphs.size(), c.pruned ? c.used : c.entries) << c.entries << "/" << c.used;
        EXPECT_TRUE(s.used_keys.empty());
    }
}

TEST(LayoutStateTest, InvalidateDropsEntriesButKeepsCountersAndKey) {
    LayoutState s;
    begin_cache_run(s, 5);
    fill(s, 10);
    s.widths.emplace(key_of(1), std::make_pair(1.0f, 2.0f));
    s.notes_table = NotesTable{};
    s.hits = 4;
    s.misses = 6;
    s.used_keys.insert(key_of(3));
    const std::size_t buckets = s.paragraphs.bucket_count();
    invalidate_layout_cache(s);
    EXPECT_TRUE(s.paragraphs.empty());
    EXPECT_TRUE(s.widths.empty());
    EXPECT_FALSE(s.notes_table.has_value());
    EXPECT_EQ(s.paragraphs.bucket_count(), buckets);
    EXPECT_EQ(s.global_key, 5u);
    EXPECT_EQ(s.hits, 4u);
    EXPECT_EQ(s.misses, 6u);
    EXPECT_EQ(s.used_keys.size(), 1u);
}

TEST(LayoutStateTest, KeysDifferInAnyField) {
    ParaKey a;
    ParaKey b;
    EXPECT_EQ(a, b);
    b.width = std::bit_cast<std::uint32_t>(-0.0f);
    EXPECT_NE(a, b);  // 0.0 and -0.0 are different keys
    b = a;
    b.doc_texts_fp = 1;
    EXPECT_NE(a, b);
    ParaKeyHasher h(1);
    EXPECT_EQ(h(a), h(ParaKey{}));
}

TEST(StoryVisitGuardTest, RefusesReentryAndDepthBeyondFour) {
    StoryVisitGuard g;
    EXPECT_TRUE(g.enter(1));
    EXPECT_FALSE(g.enter(1));
    EXPECT_TRUE(g.enter(2));
    EXPECT_TRUE(g.enter(3));
    EXPECT_TRUE(g.enter(4));
    EXPECT_FALSE(g.enter(5));
    g.leave(4);
    EXPECT_TRUE(g.enter(5));
    g.leave(1);
    EXPECT_TRUE(g.enter(1));
}

}  // namespace
}  // namespace quiltavel::layout::layout_state_test
