#include "docx/read/toc_fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "doc/block.hpp"
#include "docx/read/fixups.hpp"

namespace quiltavel::docx::toc_fields_test {
namespace {

using doc::InlineObject;
using Piece = std::variant<std::string, InlineObject>;

doc::CharProps bold() {
    doc::CharProps props;
    props.bold = true;
    return props;
}

// A paragraph of the given style made of text and objects, all in `props`.
doc::Paragraph para(std::string_view style, const std::vector<Piece>& pieces, doc::CharProps props = {}) {
    doc::Paragraph p = doc::Paragraph::empty();
    if (!style.empty()) p.props.style = std::string(style);
    for (const Piece& piece : pieces) {
        if (const auto* text = std::get_if<std::string>(&piece)) {
            EXPECT_TRUE(p.insert_text(p.text.size(), *text, props).has_value());
        } else {
            EXPECT_TRUE(p.insert_object(p.text.size(), std::get<InlineObject>(piece), props).has_value());
        }
    }
    return p;
}

InlineObject start(std::string instr) { return InlineObject::FieldStart{std::move(instr), true, false}; }
InlineObject end() { return InlineObject::FieldEnd{}; }

doc::BlockList blocks(std::vector<doc::Block> list) {
    doc::BlockList out;
    for (auto& block : list) out.push_back(doc::make_block(std::move(block)));
    return out;
}

const doc::Paragraph& at(const doc::BlockList& list, std::size_t i) { return *list[i]->para(); }

constexpr std::string_view kObj = "\xEF\xBF\xBC";

TEST(TocInstr, FirstWordIsToc) {
    EXPECT_TRUE(is_toc_instr("TOC \\o \"1-3\""));
    EXPECT_TRUE(is_toc_instr(" toc"));
    EXPECT_TRUE(is_toc_instr("\xE2\x80\x83Toc\xE2\x80\x83\\h"));  // Unicode white space separates words
    EXPECT_FALSE(is_toc_instr("Toc\\h"));                         // no white space before the switch: one word
    EXPECT_FALSE(is_toc_instr("TOCX"));
    EXPECT_FALSE(is_toc_instr("PAGEREF toc"));
    EXPECT_FALSE(is_toc_instr(""));
}

TEST(PlaceTocFields, FieldOverTheEntriesMovesIntoTheHeading) {
    doc::BlockList body = blocks({para("TOCHeading", {std::string("Contents")}),
                                  para("TOC1", {start("TOC \\o"), std::string("One")}, bold()),
                                  para("TOC2", {std::string("Two "), start("PAGEREF _Toc1"), std::string("2"), end(), end()}),
                                  para("Normal", {std::string("Body")})});
    place_toc_fields(body);
    const doc::Paragraph& heading = at(body, 0);
    EXPECT_EQ(heading.text, "Contents" + std::string(kObj));
    ASSERT_EQ(heading.objects.size(), 1U);
    const auto* field = heading.objects[0].get_if<InlineObject::Field>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->instr, "TOC \\o");
    EXPECT_TRUE(field->result.empty());
    EXPECT_TRUE(field->locked);
    EXPECT_EQ(heading.runs.back().props.bold, true);  // the entry's first run's properties
    EXPECT_EQ(at(body, 1).text, "One");
    EXPECT_TRUE(at(body, 1).objects.empty());
    EXPECT_EQ(at(body, 2).text, "Two " + std::string(kObj) + "2" + std::string(kObj));
    EXPECT_EQ(at(body, 2).objects.size(), 2U);
    EXPECT_EQ(at(body, 3).text, "Body");
}

TEST(PlaceTocFields, NothingChangesWhenTheFieldDoesNotEndCleanly) {
    const doc::Paragraph heading = para("TOCHeading", {std::string("Contents")});
    const doc::Paragraph first = para("TOC1", {start("TOC"), std::string("One")});
    const std::vector<std::vector<doc::Block>> cases = {
        // text after the end in its paragraph
        {heading, first, para("TOC1", {std::string("Two"), end(), std::string("x")})},
        // another entry after the paragraph holding the end
        {heading, first, para("TOC1", {std::string("Two"), end()}), para("TOC2", {std::string("Three")})},
        // a paragraph of another style between the entries
        {heading, first, para("Normal", {std::string("x")}), para("TOC1", {std::string("Two"), end()})},
        // an end without its start's partner
        {heading, para("TOC1", {start("TOC"), end(), end()})},
        // the field never ends
        {heading, first},
        // a heading that already holds a TOC field
        {para("TOCHeading", {InlineObject::Field{"TOC", "", false, false, false, ""}}), first,
         para("TOC1", {std::string("Two"), end()})},
        // a table after the heading
        {heading, doc::Table{}},
        // a heading as the last block
        {para("Normal", {std::string("x")}), heading},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        doc::BlockList body = blocks(cases[i]);
        const doc::BlockList before = body;
        place_toc_fields(body);
        EXPECT_EQ(body, before) << "case " << i;
    }
}

TEST(PlaceTocFields, WholeFieldMovesOnlyWithEmptyResult) {
    const InlineObject empty_result = InlineObject::Field{"TOC \\h", "", false, true, false, ""};
    doc::BlockList body = blocks({para("TOCHeading", {std::string("C")}), para("TOC1", {empty_result, std::string("x")})});
    place_toc_fields(body);
    ASSERT_EQ(at(body, 0).objects.size(), 1U);
    EXPECT_EQ(at(body, 0).objects[0], empty_result);
    EXPECT_EQ(at(body, 1).text, "x");

    doc::BlockList kept = blocks({para("TOCHeading", {std::string("C")}),
                                  para("TOC1", {InlineObject::Field{"TOC", "entries", false, false, false, ""}, std::string("x")})});
    const doc::BlockList before = kept;
    place_toc_fields(kept);
    EXPECT_EQ(kept, before);
}

TEST(PlaceTocFields, SharedBlocksAreCopiedBeforeTheChange) {
    doc::BlockList body = blocks({para("TOCHeading", {std::string("C")}), para("TOC1", {start("TOC"), std::string("x"), end()})});
    const doc::BlockList snapshot = body;
    place_toc_fields(body);
    EXPECT_EQ(at(body, 0).objects.size(), 1U);
    EXPECT_TRUE(at(snapshot, 0).objects.empty());
    EXPECT_EQ(at(snapshot, 1).objects.size(), 2U);
}

TEST(StripTocHyperlinkStyle, OnlyLinkedHyperlinkRunsInTocFieldsLoseTheStyle) {
    doc::CharProps linked;
    linked.link = "#_Toc1";
    linked.style = "Hyperlink";
    doc::CharProps styled_only;
    styled_only.style = "Hyperlink";

    doc::Paragraph toc = para("TOC1", {start(" toc \\h")});
    (void)toc.insert_text(toc.text.size(), "linked", linked);
    (void)toc.insert_text(toc.text.size(), "plain", styled_only);
    (void)toc.insert_object(toc.text.size(), end(), {});
    doc::Paragraph other = para("Normal", {start("HYPERLINK x")});
    (void)other.insert_text(other.text.size(), "link", linked);
    (void)other.insert_object(other.text.size(), end(), {});

    doc::Document doc = doc::Document::create();
    doc.body = blocks({toc, other});
    strip_toc_hyperlink_style(doc);

    const doc::Paragraph& changed = at(doc.body, 0);
    EXPECT_EQ(changed.run_at(kObj.size() + 1).style, std::nullopt);
    EXPECT_EQ(changed.run_at(kObj.size() + 1).link, "#_Toc1");
    EXPECT_EQ(changed.run_at(kObj.size() + 7).style, "Hyperlink");
    EXPECT_EQ(at(doc.body, 1).run_at(kObj.size() + 1).style, "Hyperlink");
}

}  // namespace
}  // namespace quiltavel::docx::toc_fields_test
