#include "docx/read/fixups.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"

namespace quiltavel::docx::fixups_test {
namespace {

doc::Revision move(doc::RevisionKind kind, std::string name) {
    doc::Revision revision;
    revision.kind = kind;
    revision.move_name = std::move(name);
    return revision;
}

TEST(Fixups, MoveNamesNeedBothSidesAndAllFourMarks) {
    const PartMap package;
    ReadContext ctx(package);
    ctx.doc.revisions = {move(doc::RevisionKind::Delete, "m1"), move(doc::RevisionKind::Insert, "m1"),
                         move(doc::RevisionKind::Delete, "m2"), move(doc::RevisionKind::Insert, "m2"),
                         move(doc::RevisionKind::Delete, "m3")};
    ctx.move_range_marks["m1"] = 15;
    ctx.move_range_marks["m2"] = 15 & ~kMoveToEndSeen;
    ctx.move_range_marks["m3"] = 15;
    confirm_move_names(ctx);
    EXPECT_EQ(ctx.doc.revisions[0].move_name, "m1");
    EXPECT_EQ(ctx.doc.revisions[1].move_name, "m1");
    EXPECT_EQ(ctx.doc.revisions[2].move_name, std::nullopt);
    EXPECT_EQ(ctx.doc.revisions[3].move_name, std::nullopt);
    EXPECT_EQ(ctx.doc.revisions[3].kind, doc::RevisionKind::Insert);
    EXPECT_EQ(ctx.doc.revisions[4].move_name, std::nullopt);
}

TEST(Fixups, TextBoxChains) {
    const PartMap package;
    ReadContext ctx(package);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(ctx.doc.add_part_for_import(doc::PartKind::TextBox, {}));
    ctx.text_box_links = {
        {7, 2, ids[2]}, {7, 0, ids[0]}, {7, 1, ids[1]},  // chain 7: 0, 1, 2 read out of order
        {9, 1, ids[3]}, {9, 2, ids[4]},                  // chain 9 lacks sequence 0
        {4, 0, ids[5]}, {4, 1, ids[6]}, {4, 1, ids[7]},  // chain 4: a repeated sequence number
    };
    link_text_boxes(ctx);
    auto next = [&](std::size_t i) { return ctx.doc.parts.at(ids[i]).body.next; };
    EXPECT_EQ(next(0), ids[1]);
    EXPECT_EQ(next(1), ids[2]);
    EXPECT_EQ(next(2), std::nullopt);
    EXPECT_EQ(next(3), std::nullopt);
    EXPECT_EQ(next(4), std::nullopt);
    EXPECT_EQ(next(5), ids[6]);
    EXPECT_EQ(next(6), std::nullopt);
    EXPECT_EQ(next(7), std::nullopt);
}

TEST(Fixups, LongChainsLinkTheFirst256Boxes) {
    const PartMap package;
    ReadContext ctx(package);
    for (std::uint32_t i = 0; i < 300; ++i) {
        ctx.text_box_links.push_back({1, i, ctx.doc.add_part_for_import(doc::PartKind::TextBox, {})});
    }
    link_text_boxes(ctx);
    EXPECT_EQ(ctx.doc.parts.at(ctx.text_box_links[254].part).body.next, ctx.text_box_links[255].part);
    EXPECT_EQ(ctx.doc.parts.at(ctx.text_box_links[255].part).body.next, std::nullopt);
}

doc::InlineObject shape_with_id(std::uint32_t id) {
    doc::InlineObject::Shape shape;
    shape.extra.id = id;
    return shape;
}

std::uint32_t id_of(const doc::InlineObject& object) { return object.get_if<doc::InlineObject::Shape>()->extra.id; }

TEST(Fixups, DrawingIdsNotNamedByConnectorsAreCleared) {
    const PartMap package;
    ReadContext ctx(package);
    doc::Paragraph p = doc::Paragraph::empty();
    (void)p.insert_object(0, shape_with_id(5), {});
    (void)p.insert_object(3, shape_with_id(6), {});
    doc::InlineObject::Group group;
    group.children.push_back(doc::GroupChild{0, 0, shape_with_id(7)});
    (void)p.insert_object(6, group, {});
    ctx.doc.body.push_back(doc::make_block(p));
    ctx.connector_ids = {5};
    const doc::BlockList snapshot = ctx.doc.body;

    ctx.saw_drawing_ids = false;
    clear_unused_drawing_ids(ctx);
    EXPECT_EQ(id_of(ctx.doc.body[0]->para()->objects[1]), 6U);

    ctx.saw_drawing_ids = true;
    run_end_fixups(ctx);
    const auto& objects = ctx.doc.body[0]->para()->objects;
    EXPECT_EQ(id_of(objects[0]), 5U);
    EXPECT_EQ(id_of(objects[1]), 0U);
    EXPECT_EQ(id_of(objects[2].get_if<doc::InlineObject::Group>()->children[0].obj), 0U);
    EXPECT_EQ(id_of(snapshot[0]->para()->objects[1]), 6U);  // the shared block was copied, not changed
}

}  // namespace
}  // namespace quiltavel::docx::fixups_test
