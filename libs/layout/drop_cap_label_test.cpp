#include "layout/drop_cap_label.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"

namespace quiltavel::layout::drop_cap_label_test {
namespace {

namespace b = doc::builders;

struct CandidateCase {
    const char* text;
    std::uint8_t lines;
    std::optional<std::size_t> expected;
};

// Catches a drop cap made from a lone letter, a break or space character, or an object.
TEST(DropCapCandidate, FirstCharacterWhenSomethingFollows) {
    const CandidateCase cases[] = {
        {"A", 3, std::nullopt},        {"Hello", 3, 1u},           {"Hello", 0, std::nullopt},
        {"\tHi", 2, std::nullopt},     {" Hi", 2, std::nullopt},   {"\xEF\xBF\xBCx", 2, std::nullopt},
        {"\xC3\x89t\xC3\xA9", 2, 2u},  {"", 2, std::nullopt},      {"\x0EX", 2, std::nullopt},
    };
    for (const CandidateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(drop_cap_char_len(c.text, c.lines), c.expected);
    }
}

class DropCapLabelTest : public ::testing::Test {
protected:
    DropCapLabelTest() {
        document = doc::Document::create();
        ctx.doc = &document;
        ctx.width = 468.0F;
    }

    SharedChar text_style(float size, std::string font = "Calibri") const {
        doc::ResolvedChar rc;
        rc.font = std::move(font);
        rc.size = size;
        return std::make_shared<const doc::ResolvedChar>(rc);
    }

    doc::Document document;
    ParaContext ctx;
    doc::ResolvedPara rp;
};

// Catches the wrong enlargement, an indent kept in the margin, and drop-cap clusters that take room on the line.
TEST_F(DropCapLabelTest, DropCapSizeAndIndent) {
    rp.drop_cap = 3;
    rp.drop_cap_distance = 4.0F;
    ShapeBuilder builder(ctx, {});
    const DropCapResult cap = make_drop_cap(builder, rp, text_style(12.0F), "Hello", 1);
    ASSERT_EQ(cap.drop_cap.clusters, 1u);
    ASSERT_EQ(builder.clusters.size(), 1u);
    EXPECT_EQ(builder.clusters[0].adv, 0.0F);
    EXPECT_EQ(builder.clusters[0].end, 1u);
    EXPECT_NEAR(builder.styles.at(builder.clusters[0].style).rc->size, (8.4F + 2.0F * 14.4F) / 0.7F, 0.001F);
    EXPECT_GT(cap.width, 12.0F);
    EXPECT_EQ(cap.drop_cap.lines, 3u);
    EXPECT_FLOAT_EQ(cap.drop_cap.indent, 4.0F + cap.width);

    rp.drop_cap_margin = true;
    rp.drop_cap_font = "Cambria";
    ShapeBuilder margin(ctx, {});
    const DropCapResult in_margin = make_drop_cap(margin, rp, text_style(1200.0F), "Hello", 1);
    EXPECT_EQ(in_margin.drop_cap.indent, 0.0F);
    EXPECT_GT(in_margin.width, 0.0F);
    const auto& rc = margin.styles.at(margin.clusters.at(0).style).rc;
    EXPECT_FLOAT_EQ(rc->size, 1200.0F);  // the 1000 pt limit never lowers the run size
    EXPECT_EQ(rc->font, "Cambria");
}

ParaLabel bullet_label(std::string text) {
    ParaLabel label;
    label.text = std::move(text);
    label.level.format = doc::NumFormat::Bullet;
    return label;
}

// Catches a private-use bullet replaced although its symbol font maps it, and
// default bullets not chosen by level modulo 3.
TEST_F(DropCapLabelTest, PrivateUseBullets) {
    const doc::Paragraph para = b::para("item");
    ctx.label = bullet_label("\xEF\x82\xB7");  // U+F0B7
    ctx.label->level.chr.font = "Symbol";
    rp.numbering = doc::NumRef{1, 1};
    ShapeBuilder symbol(ctx, {});
    const std::optional<Label> kept = make_label(symbol, ctx, para, rp, 0);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text, "\xE2\x80\xA2");  // U+F0B7 shown through the Symbol table

    ctx.label->level.chr.font = "No Such Font For Bullets";
    const char* expected[] = {"\xE2\x80\xA2", "\xE2\x97\x8B", "\xE2\x96\xAA", "\xE2\x80\xA2"};
    for (std::uint8_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(static_cast<int>(level));
        rp.numbering = doc::NumRef{1, level};
        ShapeBuilder builder(ctx, {});
        const std::optional<Label> label = make_label(builder, ctx, para, rp, 0);
        ASSERT_TRUE(label.has_value());
        EXPECT_EQ(label->text, expected[level]);
    }

    // Characters outside the private-use area are never tested.
    ctx.label = bullet_label("\xE2\x9E\xA2");
    ctx.label->level.chr.font = "No Such Font For Bullets";
    ShapeBuilder other(ctx, {});
    EXPECT_EQ(make_label(other, ctx, para, rp, 0)->text, "\xE2\x9E\xA2");
}

// Catches a label shaped into the paragraph's own clusters, runs and glyphs that
// disagree, the level's formatting not laid over the mark's, and paragraphs of page breaks.
TEST_F(DropCapLabelTest, NumberedLabel) {
    doc::Paragraph para = b::para("text");
    para.mark.size = 14.0F;
    ctx.label = ParaLabel{"12.", doc::Level::default_decimal()};
    ctx.label->level.chr.bold = true;
    ShapeBuilder builder(ctx, {});
    builder.clusters.push_back(Cluster{});
    const std::size_t glyphs_before = builder.glyphs.size();
    const std::optional<Label> label = make_label(builder, ctx, para, rp, 0);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(builder.clusters.size(), 1u);
    EXPECT_EQ(builder.glyphs.size(), glyphs_before);
    EXPECT_EQ(label->text, "12.");
    ASSERT_EQ(label->runs.size(), 1u);
    EXPECT_EQ(label->runs[0].text, "12.");
    EXPECT_EQ(label->runs[0].glyphs, (std::pair<std::uint32_t, std::uint32_t>{0, label->glyphs.size()}));
    EXPECT_EQ(label->glyphs.size(), 3u);
    EXPECT_LT(label->glyphs[0].dx, label->glyphs[1].dx);
    EXPECT_GT(label->width, 0.0F);
    EXPECT_GT(label->ascent, 10.0F);
    const StyleRun& style = builder.styles.at(label->style);
    EXPECT_TRUE(style.rc->bold);
    EXPECT_FLOAT_EQ(style.rc->size, 14.0F);

    // Right to left: the full stop comes first in display order.
    rp.bidi = true;
    ShapeBuilder rtl(ctx, {});
    const std::optional<Label> reversed = make_label(rtl, ctx, para, rp, 0);
    ASSERT_TRUE(reversed.has_value());
    EXPECT_EQ(reversed->runs.at(0).text, ".12");

    Cluster page_break;
    page_break.kind = ClusterKind::PageBreak;
    Cluster marker;
    marker.kind = ClusterKind::Marker;
    ShapeBuilder breaks(ctx, {});
    breaks.clusters = {page_break, marker};
    EXPECT_FALSE(make_label(breaks, ctx, para, rp, 0).has_value());
    breaks.clusters = {marker};
    EXPECT_TRUE(make_label(breaks, ctx, para, rp, 0).has_value());
    ctx.label.reset();
    EXPECT_FALSE(make_label(breaks, ctx, para, rp, 0).has_value());
}

}  // namespace
}  // namespace quiltavel::layout::drop_cap_label_test
