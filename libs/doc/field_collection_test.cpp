#include "doc/field_collection.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"

namespace quiltavel::doc::field_collection_test {
namespace {

InlineObject fstart(std::string instr) {
    InlineObject::FieldStart f;
    f.instr = std::move(instr);
    return f;
}
InlineObject fend() { return InlineObject::FieldEnd{}; }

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

BlockList nested(unsigned levels, BlockList inner) {
    for (unsigned i = 0; i < levels; ++i) {
        Table table = Table::create(1, 1, 100);
        table.rows[0].cells[0].blocks = std::move(inner);
        inner = BlockList{make_block(std::move(table))};
    }
    return inner;
}

TEST(FieldCollection, EmptyStory) {
    const FieldList fields = collect_fields(StoryRef::body(), list({Paragraph::create("plain", {})}));
    EXPECT_TRUE(fields.fields.empty());
    EXPECT_TRUE(fields.unmatched.empty());
}

TEST(FieldCollection, NestedFieldsOuterFirstWithInstrAsStored) {
    const FieldList list_ = collect_fields(StoryRef::part(4),
                                           list({para({fstart(" PAGE "), fstart("NUMPAGES"), fend(), fend()})}));
    ASSERT_EQ(list_.fields.size(), 2u);
    EXPECT_EQ(list_.fields[0].instr, " PAGE ");
    EXPECT_EQ(list_.fields[0].depth, 0u);
    EXPECT_EQ(list_.fields[0].start, (Pos{StoryRef::part(4), {0}, 1}));
    EXPECT_EQ(list_.fields[0].end, (Pos{StoryRef::part(4), {0}, 13}));
    EXPECT_EQ(list_.fields[1].instr, "NUMPAGES");
    EXPECT_EQ(list_.fields[1].depth, 1u);
}

TEST(FieldCollection, FieldAcrossParagraphsAndUnmatchedMarks) {
    InlineObject locked = fstart("REF x");
    locked.get_if<InlineObject::FieldStart>()->locked = true;
    const FieldList got = collect_fields(StoryRef::body(), list({para({fend(), std::move(locked)}), para({fend()})}));
    ASSERT_EQ(got.fields.size(), 1u);
    EXPECT_TRUE(got.fields[0].locked);
    EXPECT_EQ(got.fields[0].start.path, BlockPath{0});
    EXPECT_EQ(got.fields[0].end.path, BlockPath{1});
    EXPECT_EQ(got.unmatched, (std::vector<FieldMarkPos>{{{0}, 1}}));
}

TEST(FieldCollection, WorkerPrefixesPathsAndCountsDepthFromTheCaller) {
    const BlockList blocks = list({para({}), para({fstart("A"), fend()}), para({fend()})});
    FieldList got;
    collect_fields_in(StoryRef::body(), blocks, BlockPath{4, 1, 2}, 0, got);
    ASSERT_EQ(got.fields.size(), 1u);
    EXPECT_EQ(got.fields[0].start.path, (BlockPath{4, 1, 2, 1}));
    EXPECT_EQ(got.fields[0].end.path, (BlockPath{4, 1, 2, 1}));
    EXPECT_EQ(got.unmatched, (std::vector<FieldMarkPos>{{{4, 1, 2, 2}, 1}}));

    FieldList too_deep;
    collect_fields_in(StoryRef::body(), blocks, {}, kMaxFieldDepth + 1, too_deep);
    EXPECT_TRUE(too_deep.fields.empty());
    EXPECT_TRUE(too_deep.unmatched.empty());
}

TEST(FieldCollection, CellBoundaryAndDepthLimit) {
    Table table = Table::create(1, 1, 100);
    table.rows[0].cells[0].blocks = list({para({fstart("IF")})});
    BlockList blocks{make_block(std::move(table))};
    blocks.push_back(make_block(para({fend()})));
    const FieldList got = collect_fields(StoryRef::body(), blocks);
    EXPECT_TRUE(got.fields.empty());
    EXPECT_EQ(got.unmatched, (std::vector<FieldMarkPos>{{{0, 0, 0, 0}, 1}, {{1}, 1}}));

    EXPECT_EQ(collect_fields(StoryRef::body(), nested(16, list({para({fstart("A"), fend()})}))).fields.size(), 1u);
    const FieldList deep = collect_fields(StoryRef::body(), nested(17, list({para({fstart("A")})})));
    EXPECT_TRUE(deep.fields.empty());
    EXPECT_TRUE(deep.unmatched.empty());
}

}  // namespace
}  // namespace quiltavel::doc::field_collection_test
