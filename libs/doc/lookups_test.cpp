#include "doc/lookups.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"

namespace quiltavel::doc::lookups_test {
namespace {

BlockPtr para(std::string_view text) { return make_block(Paragraph::create(text, CharProps{})); }

// A table whose rows each hold one cell with the given paragraphs.
BlockPtr table_rows(const std::vector<std::vector<std::string>>& rows) {
    Table t;
    for (const auto& texts : rows) {
        Row row;
        Cell cell;
        for (const std::string& text : texts) cell.blocks.push_back(para(text));
        row.cells.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
    }
    return make_block(std::move(t));
}

// Body: 0 "p0", 1 "p1", 2 table [[a, b], [c, d]], 3 "p3", 4 "p4".
Document sample() {
    Document doc = Document::create();
    doc.body = BlockList{para("p0"), para("p1"), table_rows({{"a", "b"}, {"c", "d"}}), para("p3"), para("p4")};
    return doc;
}

const StoryRef kBody = StoryRef::body();

TEST(Lookups, ReadLookupsResolvePathsAndGiveNoneForBadOnes) {
    const Document doc = sample();
    EXPECT_EQ(doc.paragraph(kBody, {1})->text, "p1");
    EXPECT_EQ(doc.paragraph(kBody, {})->text, "p0");
    EXPECT_EQ(doc.paragraph(kBody, {2, 1, 0, 1})->text, "d");
    EXPECT_NE(doc.table(kBody, {2}), nullptr);
    EXPECT_EQ(doc.paragraph(kBody, {2}), nullptr);
    EXPECT_EQ(doc.table(kBody, {1}), nullptr);
    EXPECT_NE(doc.block(kBody, {2}), nullptr);
    for (const BlockPath& bad : {BlockPath{0, 1}, BlockPath{0, 1, 2}, BlockPath{9}, BlockPath{2, 2, 0, 0},
                                 BlockPath{2, 0, 1, 0}, BlockPath{1, 0, 0, 0}}) {
        EXPECT_EQ(doc.block(kBody, bad), nullptr) << path_display(bad);
    }
    EXPECT_EQ(doc.paragraph(StoryRef::part(9), {0}), nullptr);
    // The container is found even when the last index is past its end.
    const BlockList* cell = doc.container_blocks(kBody, {2, 0, 0, 7});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->size(), 2u);
}

TEST(Lookups, EditLookupsReportPathBeforeStory) {
    Document doc = sample();
    EXPECT_EQ(doc.paragraph_for_edit(kBody, {0, 1}).error().message(), "no paragraph at 0/1");
    EXPECT_EQ(doc.paragraph_for_edit(StoryRef::part(9), {0}).error().message(), "no story Part(9)");
    EXPECT_EQ(doc.paragraph_for_edit(StoryRef::part(9), {0, 1}).error().message(), "no paragraph at 0/1");
    EXPECT_EQ(doc.paragraph_for_edit(kBody, {2}).error().message(), "no paragraph at 2");
    EXPECT_EQ(doc.table_for_edit(kBody, {1}).error().message(), "no paragraph at 1");
    EXPECT_EQ(doc.paragraph_for_edit(kBody, {1, 0, 0, 0}).error().message(), "no paragraph at 1/0/0/0");
    EXPECT_TRUE(doc.blocks_for_edit(kBody, {2, 1, 0, 99}).has_value());
}

TEST(Lookups, ParagraphForEditCopiesEverySharedBlockOnThePath) {
    Document doc = sample();
    const Document other = doc;
    auto p = doc.paragraph_for_edit(kBody, {2, 1, 0, 0});
    ASSERT_TRUE(p);
    (*p)->text = "changed";
    EXPECT_EQ(other.paragraph(kBody, {2, 1, 0, 0})->text, "c");
    EXPECT_EQ(doc.paragraph(kBody, {2, 1, 0, 0})->text, "changed");
    EXPECT_NE(doc.body[2].get(), other.body[2].get());
    // Blocks off the path stay shared.
    EXPECT_EQ(doc.body[1].get(), other.body[1].get());
    EXPECT_EQ(doc.body[2]->table()->rows[0].cells[0].blocks[0].get(),
              other.body[2]->table()->rows[0].cells[0].blocks[0].get());
}

TEST(Lookups, ParagraphPathsWalkCellsInOrder) {
    const Document doc = sample();
    EXPECT_EQ(doc.paragraph_paths(kBody),
              (std::vector<BlockPath>{{0}, {1}, {2, 0, 0, 0}, {2, 0, 0, 1}, {2, 1, 0, 0}, {2, 1, 0, 1}, {3}, {4}}));
    EXPECT_TRUE(doc.paragraph_paths(StoryRef::part(3)).empty());
}

TEST(Lookups, ClampPos) {
    Document doc = sample();
    doc.body.replace(0, para("a\xE2\x82\xAC" "b"));  // a, euro sign (3 bytes), b
    const auto clamp = [&](StoryRef story, BlockPath path, std::uint64_t off) {
        return doc.clamp_pos(Pos{story, std::move(path), off});
    };
    EXPECT_EQ(clamp(kBody, {0}, 2), (Pos{kBody, {0}, 1}));
    EXPECT_EQ(clamp(kBody, {0}, 3), (Pos{kBody, {0}, 1}));
    EXPECT_EQ(clamp(kBody, {0}, 4), (Pos{kBody, {0}, 4}));
    EXPECT_EQ(clamp(kBody, {0}, 99), (Pos{kBody, {0}, 5}));
    // A path into a table that is gone: the last paragraph before it.
    EXPECT_EQ(clamp(kBody, {3, 0, 0, 0}, 9), (Pos{kBody, {3}, 2}));
    EXPECT_EQ(clamp(kBody, {2}, 1), (Pos{kBody, {1}, 1}));
    EXPECT_EQ(clamp(kBody, {9}, 0), (Pos{kBody, {4}, 0}));
    // A deleted part moves to the body.
    const Pos moved = clamp(StoryRef::part(7), {3}, 1);
    EXPECT_TRUE(moved.story.is_body());
    EXPECT_EQ(moved.path, (BlockPath{3}));
}

TEST(Lookups, StoryStartAndEnd) {
    Document doc = sample();
    doc.body.replace(4, para("abc"));
    EXPECT_EQ(doc.story_start(kBody), (Pos{kBody, {0}, 0}));
    EXPECT_EQ(doc.story_end(kBody), (Pos{kBody, {4}, 3}));
    EXPECT_EQ(doc.story_end(StoryRef::part(5)), (Pos{StoryRef::part(5), {0}, 0}));
}

TEST(Lookups, NextAndPreviousParagraph) {
    const Document doc = sample();
    EXPECT_EQ(doc.next_paragraph_path(kBody, {1}), (BlockPath{2, 0, 0, 0}));
    EXPECT_EQ(doc.prev_paragraph_path(kBody, {3}), (BlockPath{2, 1, 0, 1}));
    EXPECT_EQ(doc.next_paragraph_path(kBody, {2}), std::nullopt);
    EXPECT_EQ(doc.next_paragraph_path(kBody, {4}), std::nullopt);
    EXPECT_EQ(doc.prev_paragraph_path(kBody, {0}), std::nullopt);
}

TEST(Lookups, ParagraphPathsBetween) {
    const Document doc = sample();
    const auto between = [&](BlockPath a, BlockPath b) {
        return doc.paragraph_paths_between(Pos{kBody, std::move(a), 0}, Pos{kBody, std::move(b), 0});
    };
    EXPECT_EQ(between({1}, {3}),
              (std::vector<BlockPath>{{1}, {2, 0, 0, 0}, {2, 0, 0, 1}, {2, 1, 0, 0}, {2, 1, 0, 1}, {3}}));
    EXPECT_EQ(between({3}, {1}), between({1}, {3}));
    EXPECT_EQ(between({2, 0, 0, 1}, {2, 1, 0, 0}), (std::vector<BlockPath>{{2, 0, 0, 1}, {2, 1, 0, 0}}));
    EXPECT_EQ(between({2, 1, 0, 1}, {4}), (std::vector<BlockPath>{{2, 1, 0, 1}, {3}, {4}}));
    EXPECT_EQ(between({3}, {3}), (std::vector<BlockPath>{{3}}));
    EXPECT_TRUE(between({2}, {2}).empty());
    EXPECT_TRUE(doc.paragraph_paths_between(Pos{kBody, {0}, 0}, Pos{StoryRef::part(1), {0}, 0}).empty());
}

TEST(Lookups, CollectBetweenTenParagraphs) {
    BlockList blocks;
    for (int i = 0; i < 10; ++i) blocks.push_back(para(std::to_string(i)));
    BlockPath path;
    std::vector<BlockPath> out;
    collect_paragraph_paths_between(blocks, path, out, 0, {2}, {5});
    EXPECT_EQ(out, (std::vector<BlockPath>{{2}, {3}, {4}, {5}}));
    EXPECT_TRUE(path.empty());
}

TEST(Lookups, ParagraphPathsTouched) {
    const Document doc = sample();
    EXPECT_EQ(doc.paragraph_paths_touched(Pos{kBody, {3}, 1}, Pos{kBody, {4}, 0}), (std::vector<BlockPath>{{3}}));
    EXPECT_EQ(doc.paragraph_paths_touched(Pos{kBody, {4}, 0}, Pos{kBody, {3}, 1}), (std::vector<BlockPath>{{3}}));
    EXPECT_EQ(doc.paragraph_paths_touched(Pos{kBody, {3}, 0}, Pos{kBody, {3}, 0}), (std::vector<BlockPath>{{3}}));
    EXPECT_EQ(doc.paragraph_paths_touched(Pos{kBody, {0}, 1}, Pos{kBody, {1}, 1}),
              (std::vector<BlockPath>{{0}, {1}}));
}

TEST(Lookups, WalksStopBelowSixteenNestedTables) {
    BlockPtr inner = para("deep");
    for (int level = 0; level < 18; ++level) {
        Table t;
        Row row;
        Cell cell;
        cell.blocks.push_back(inner);
        row.cells.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
        inner = make_block(std::move(t));
    }
    Document doc = Document::create();
    doc.body = BlockList{inner, para("after")};
    const std::vector<BlockPath> paths = doc.paragraph_paths(kBody);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], (BlockPath{1}));
}

}  // namespace
}  // namespace quiltavel::doc::lookups_test
