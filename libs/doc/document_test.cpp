#include "doc/document.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::doc::document_test {
namespace {

std::vector<std::string> body_texts(const Document& doc) {
    std::vector<std::string> out;
    for (const BlockPtr& block : doc.body) out.push_back(block->is_para() ? block->para()->text : "<table>");
    return out;
}

TEST(DocumentCreate, NewDocumentHasOneEmptyParagraphAndDefaults) {
    const Document doc = Document::create();
    ASSERT_EQ(doc.body.size(), 1u);
    ASSERT_TRUE(doc.body[0]->is_para());
    EXPECT_TRUE(doc.body[0]->para()->text.empty());
    EXPECT_NE(doc.body[0]->para()->rev, 0u);
    EXPECT_TRUE(doc.parts.empty());
    EXPECT_EQ(doc.last_section.page_w, 612.0f);
    EXPECT_EQ(doc.last_section.page_h, 792.0f);
    EXPECT_EQ(doc.last_section.margin_left, 72.0f);
    EXPECT_EQ(doc.last_section.header, 36.0f);
    EXPECT_EQ(doc.last_section.columns.count, 1u);
    EXPECT_EQ(doc.last_section.columns.space, 36.0f);
    EXPECT_EQ(doc.settings, default_settings());
}

TEST(DocumentCreate, DefaultSettings) {
    const Settings s = default_settings();
    EXPECT_FALSE(s.track_changes);
    EXPECT_TRUE(s.track_moves);
    EXPECT_EQ(s.default_tab, 36.0f);
    EXPECT_EQ(s.hyphenation_zone, 18.0f);
    EXPECT_EQ(s.major_font, "Aptos Display");
    EXPECT_EQ(s.minor_font, "Aptos");
    EXPECT_EQ(s.theme_name, "Tavel");
    EXPECT_EQ(s.footnote_format, NumFormat::Decimal);
    EXPECT_EQ(s.endnote_format, NumFormat::LowerRoman);
    EXPECT_EQ(s.compat_mode, 15u);
    EXPECT_EQ(s.grid_h, 9.0f);
    ASSERT_EQ(s.theme_colors.size(), 12u);
    EXPECT_EQ(s.theme_colors[2], (Rgb{0x0E, 0x28, 0x41}));
    EXPECT_EQ(s.theme_colors[11], (Rgb{0x96, 0x60, 0x7D}));
}

TEST(DocumentCopy, CopySharesEveryBlock) {
    Document doc = Document::from_text("a\nb\nc");
    const Document copy = doc;
    for (std::size_t i = 0; i < doc.body.size(); ++i) EXPECT_EQ(doc.body[i].get(), copy.body[i].get());
}

TEST(DocumentFromText, SplitsLinesAndDropsCarriageReturns) {
    EXPECT_EQ(body_texts(Document::from_text("")), std::vector<std::string>{""});
    EXPECT_EQ(body_texts(Document::from_text("a\r\nb\r\n")), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(body_texts(Document::from_text("\nx\r\r")), (std::vector<std::string>{"", "x"}));
}

TEST(DocumentParts, IdsGrowFromOneAndFillGapsOnlyAtTheTop) {
    Document doc = Document::create();
    EXPECT_EQ(doc.add_part(PartKind::Header, {}), 1u);
    EXPECT_EQ(doc.add_part(PartKind::Footer, {}), 2u);
    // An empty block list gets one empty paragraph.
    ASSERT_EQ(doc.parts.at(1).blocks.size(), 1u);
    EXPECT_TRUE(doc.parts.at(1).blocks[0]->is_para());
    EXPECT_EQ(doc.parts.at(2).kind, PartKind::Footer);

    doc.parts[7] = Part{PartKind::Footnote, {}, {}};
    EXPECT_EQ(doc.add_part(PartKind::Header, {}), 8u);

    Document gaps = Document::create();
    gaps.parts[1] = Part{};
    gaps.parts[2] = Part{};
    gaps.parts[std::numeric_limits<std::uint32_t>::max()] = Part{};
    EXPECT_EQ(gaps.add_part(PartKind::Header, {}), 3u);
    EXPECT_EQ(gaps.add_part(PartKind::Header, {}), 4u);
}

TEST(DocumentParts, ImportStoresThePartLikeAddPart) {
    Document doc = Document::create();
    doc.parts[4] = Part{};
    EXPECT_EQ(doc.add_part_for_import(PartKind::Comment, {}), 5u);
    EXPECT_EQ(doc.parts.at(5).kind, PartKind::Comment);
}

TEST(DocumentMedia, EqualBytesShareOneNameAndNamesSkipTakenOnes) {
    Document doc = Document::create();
    const std::string first = doc.add_media({1, 2, 3}, "png");
    EXPECT_EQ(first, "image1.png");
    EXPECT_EQ(doc.add_media({1, 2, 3}, "png"), "image1.png");
    EXPECT_EQ(doc.media.size(), 1u);

    Document taken = Document::create();
    for (const char* name : {"image1.png", "image2.png", "image4.png"}) {
        taken.media[name] = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
            static_cast<std::uint8_t>(name[5])});
    }
    EXPECT_EQ(taken.add_media({9, 9}, "png"), "image5.png");
}

Table one_cell_table(BlockList blocks) {
    Table t;
    Row row;
    Cell cell;
    cell.blocks = std::move(blocks);
    row.cells.push_back(std::move(cell));
    t.rows.push_back(std::move(row));
    return t;
}

TEST(NormalizeBlocks, RepairsBodyAndItsTablesButLeavesPartsEndingWithTables) {
    Document doc = Document::create();
    doc.body = BlockList{make_block(one_cell_table({}))};
    doc.parts[1] = Part{PartKind::Header, BlockList{make_block(one_cell_table({}))}, {}};
    doc.parts[2] = Part{PartKind::Footer, {}, {}};
    const Document before = doc;

    normalize_blocks(doc);

    ASSERT_EQ(doc.body.size(), 2u);
    EXPECT_TRUE(doc.body[1]->is_para());
    const Cell& cell = doc.body[0]->table()->rows[0].cells[0];
    ASSERT_EQ(cell.blocks.size(), 1u);
    EXPECT_TRUE(cell.blocks[0]->is_para());
    // The snapshot's table was copied, not changed.
    EXPECT_TRUE(before.body[0]->table()->rows[0].cells[0].blocks.empty());

    ASSERT_EQ(doc.parts.at(1).blocks.size(), 1u);
    EXPECT_TRUE(doc.parts.at(1).blocks[0]->is_table());
    EXPECT_TRUE(doc.parts.at(1).blocks[0]->table()->rows[0].cells[0].blocks.empty());
    ASSERT_EQ(doc.parts.at(2).blocks.size(), 1u);
}

TEST(NormalizeBlocks, ChangedBlocksAreRepairedAfterAnEdit) {
    Document doc = Document::from_text(std::string(600, 'x'));
    for (int i = 0; i < 600; ++i) doc.body.push_back(make_block(Paragraph::create("p", CharProps{})));
    const Document before = doc;
    // An edit puts a table with an empty cell in the middle and one at the end.
    doc.body.insert(300, make_block(one_cell_table({})));
    doc.body.push_back(make_block(one_cell_table({})));
    normalize_blocks_changed(doc, before);
    EXPECT_TRUE(doc.body.back()->is_para());
    ASSERT_TRUE(doc.body[300]->is_table());
    EXPECT_EQ(doc.body[300]->table()->rows[0].cells[0].blocks.size(), 1u);
    EXPECT_EQ(doc.body[doc.body.size() - 2]->table()->rows[0].cells[0].blocks.size(), 1u);
    // Untouched blocks stay shared with the earlier document.
    EXPECT_EQ(doc.body[5].get(), before.body[5].get());
}

TEST(NormalizeBlocks, WellFormedBodyIsLeftShared) {
    Document doc = Document::from_text("a\nb");
    const Document before = doc;
    normalize_blocks(doc);
    EXPECT_EQ(doc.body[0].get(), before.body[0].get());
    EXPECT_EQ(doc.body.size(), 2u);
}

}  // namespace
}  // namespace quiltavel::doc::document_test
