#include <gtest/gtest.h>

#include "doc/document.hpp"

namespace quiltavel::doc::story_edits_test {
namespace {

const StoryRef kBody = StoryRef::body();

BlockPtr para(std::string_view text) { return make_block(Paragraph::create(text, CharProps{})); }

BlockPtr para_with_shape(std::uint32_t story) {
    Paragraph p = Paragraph::create("s", CharProps{});
    InlineObject::Shape shape;
    shape.story = story;
    EXPECT_TRUE(p.insert_object(1, std::move(shape), CharProps{}));
    return make_block(std::move(p));
}

BlockPtr one_cell_table(BlockList blocks) {
    Table t;
    Row row;
    Cell cell;
    cell.blocks = std::move(blocks);
    row.cells.push_back(std::move(cell));
    t.rows.push_back(std::move(row));
    return make_block(std::move(t));
}

TEST(ReplaceStoryBlocks, EmptyListGetsAParagraphAndMissingPartFails) {
    Document doc = Document::from_text("a\nb");
    ASSERT_TRUE(doc.replace_story_blocks(kBody, BlockList{}));
    ASSERT_EQ(doc.body.size(), 1u);
    EXPECT_EQ(doc.paragraph(kBody, {0})->text, "");

    const Document before = doc;
    EXPECT_EQ(doc.replace_story_blocks(StoryRef::part(4), BlockList{para("x")}).error().message(),
              "no story Part(4)");
    EXPECT_EQ(doc, before);

    const std::uint32_t id = *doc.add_part(PartKind::Header, {});
    ASSERT_TRUE(doc.replace_story_blocks(StoryRef::part(id), BlockList{one_cell_table({para("t")})}));
    ASSERT_EQ(doc.parts.at(id).blocks.size(), 1u);
    EXPECT_TRUE(doc.parts.at(id).blocks[0]->is_table());
}

TEST(ReplaceStyle, CopiesOnlyBlocksThatUseTheStyle) {
    Document doc = Document::from_text("a\nb\nc");
    CharProps styled;
    styled.style = "Strong";
    doc.paragraph_for_edit(kBody, {1}).value()->runs[0].props = styled;
    const std::uint32_t id = *doc.add_part(PartKind::Header, BlockList{para("h")});
    doc.parts.at(id).blocks.make_unique(0).para()->props.style = "Strong";
    const Document snapshot = doc;

    EXPECT_EQ(doc.replace_style("Strong", std::string("Bold")), 2u);
    EXPECT_EQ(doc.paragraph(kBody, {1})->runs[0].props.style, "Bold");
    EXPECT_EQ(doc.paragraph(StoryRef::part(id), {0})->props.style, "Bold");
    EXPECT_EQ(doc.body[0].get(), snapshot.body[0].get());
    EXPECT_EQ(doc.body[2].get(), snapshot.body[2].get());
    EXPECT_EQ(snapshot.paragraph(kBody, {1})->runs[0].props.style, "Strong");

    const Document again = doc;
    EXPECT_EQ(doc.replace_style("Nobody", std::nullopt), 0u);
    for (std::size_t i = 0; i < doc.body.size(); ++i) EXPECT_EQ(doc.body[i].get(), again.body[i].get());
}

TEST(ForEachObjectMut, ReachesBodyPartsAndCellsAndStampsOnlyThoseChanged) {
    Document doc = Document::create();
    doc.body = BlockList{para("plain"), para_with_shape(5), one_cell_table({para("cell"), para_with_shape(6)})};
    const std::uint32_t header = *doc.add_part(PartKind::Header, BlockList{para_with_shape(7)});
    const Document snapshot = doc;

    std::vector<std::uint32_t> seen;
    doc.for_each_object_mut(
        [](const InlineObject& o) {
            const auto* shape = o.get_if<InlineObject::Shape>();
            return shape && shape->story.has_value();
        },
        [&](InlineObject& o) {
            auto* shape = o.get_if<InlineObject::Shape>();
            seen.push_back(*shape->story);
            shape->story.reset();
        });

    EXPECT_EQ(seen, (std::vector<std::uint32_t>{5, 6, 7}));
    EXPECT_EQ(doc.body[0].get(), snapshot.body[0].get());
    const Cell& cell = doc.body[2]->table()->rows[0].cells[0];
    const Cell& old_cell = snapshot.body[2]->table()->rows[0].cells[0];
    EXPECT_EQ(cell.blocks[0].get(), old_cell.blocks[0].get());  // untouched paragraph stays shared
    EXPECT_NE(cell.blocks[1]->para()->rev, old_cell.blocks[1]->para()->rev);
    EXPECT_FALSE(doc.paragraph(StoryRef::part(header), {0})->objects[0].get_if<InlineObject::Shape>()->story);
    EXPECT_TRUE(snapshot.paragraph(StoryRef::part(header), {0})->objects[0].get_if<InlineObject::Shape>()->story);
}

}  // namespace
}  // namespace quiltavel::doc::story_edits_test
