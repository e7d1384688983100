// Paragraph layout end to end: formatting adjustments, clusters, left-out
// text, break opportunities, hyphenation points and the deleted mark. Text
// is drawn in the default style's Aptos, which resolves to Carlito.

#include "layout/para_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::layout::para_layout_test {
namespace {

using doc::CharProps;
using doc::Paragraph;

// A paragraph of runs (text, properties); objects are listed separately.
Paragraph make_para(std::vector<std::pair<std::string, CharProps>> runs,
                    std::vector<doc::InlineObject> objects = {}) {
    Paragraph p;
    for (auto& [text, props] : runs) {
        p.text += text;
        p.runs.push_back(doc::Run{text.size(), props});
    }
    p.objects = std::move(objects);
    return p;
}

class ParaLayoutTest : public ::testing::Test {
protected:
    ParaLayoutTest() : doc_(doc::Document::create()) {
        ctx_.doc = &doc_;
        ctx_.width = 400.0f;
    }
    ParaLayout lay(const Paragraph& p) const { return layout_paragraph(p, ctx_); }
    std::vector<ClusterKind> kinds(const ParaLayout& l) const {
        std::vector<ClusterKind> out;
        for (const Cluster& c : l.clusters) out.push_back(c.kind);
        return out;
    }
    // The ends of the clusters that allow a break after them.
    static std::vector<std::uint64_t> break_ends(const ParaLayout& l) {
        std::vector<std::uint64_t> out;
        for (const Cluster& c : l.clusters) {
            if (c.break_after) out.push_back(c.end);
        }
        return out;
    }

    doc::Document doc_;
    ParaContext ctx_;
};

TEST_F(ParaLayoutTest, EmptyParagraphHasOneEmptyLine) {
    const ParaLayout l = lay(Paragraph{});
    EXPECT_TRUE(l.clusters.empty());
    EXPECT_TRUE(l.bidi_levels.empty());
    EXPECT_EQ(l.text_len, 0u);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].end, LineEnd::Para);
    EXPECT_GT(l.lines[0].height, 0.0f);
    EXPECT_FLOAT_EQ(l.height, l.lines[0].height);
}

TEST_F(ParaLayoutTest, TabBetweenLettersIsATabClusterThatMayBreak) {
    const ParaLayout l = lay(make_para({{"a\tb", {}}}));
    EXPECT_EQ(kinds(l), (std::vector{ClusterKind::Text, ClusterKind::Tab, ClusterKind::Text}));
    EXPECT_TRUE(l.clusters[1].break_after);
    // The tab reaches the first default stop at 36 pt.
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l.lines[0].xs[2], 36.0f);
}

TEST_F(ParaLayoutTest, FormFeedIsAPageBreakOutsideCellsAndAMarkerInside) {
    const Paragraph p = make_para({{"a\fb", {}}});
    EXPECT_EQ(lay(p).clusters[1].kind, ClusterKind::PageBreak);
    const StyleOverride cell{};
    ctx_.style_override = &cell;
    EXPECT_EQ(lay(p).clusters[1].kind, ClusterKind::Marker);
}

TEST_F(ParaLayoutTest, LineSpacingOverrideOnlyWithinOneToTwo) {
    const Paragraph p = make_para({{"x", {}}});
    struct Case { float value; bool applies; };
    for (const Case c : {Case{1.5f, true}, Case{2.0f, true}, Case{2.5f, false}, Case{0.9f, false}}) {
        ctx_.line_spacing_override = c.value;
        const ParaLayout l = lay(p);
        const auto* m = std::get_if<doc::LineSpacing::Multiple>(&l.rp.line_spacing.value);
        if (c.applies) {
            ASSERT_NE(m, nullptr);
            EXPECT_FLOAT_EQ(m->value, c.value);
        } else {
            EXPECT_FALSE(m != nullptr && m->value == c.value) << c.value;
        }
    }
}

TEST_F(ParaLayoutTest, IndentsInCharactersUseTheMarkSize) {
    struct Case { float chars; std::optional<float> mark_size; float expected; };
    // (Resolution already clamps the mark size, so a non-finite one cannot reach here.)
    for (const Case c : {Case{2, 10.0f, 20.0f}, Case{-3, 12.0f, -36.0f}, Case{200, 12.0f, 1584.0f}}) {
        Paragraph p = make_para({{"x", {}}});
        p.props.indent_left_chars = c.chars;
        p.mark.size = c.mark_size;
        EXPECT_FLOAT_EQ(lay(p).rp.indent_left, c.expected) << c.chars;
    }
}

TEST_F(ParaLayoutTest, ListLevelGivesIndentsUnlessSetDirectly) {
    Paragraph p = make_para({{"item", {}}});
    p.props.numbering = doc::NumRef{1, 0};
    doc::Level level;
    level.indent = 36.0f;
    level.hanging = 18.0f;
    ctx_.label = ParaLabel{"1.", level};
    ParaLayout l = lay(p);
    EXPECT_FLOAT_EQ(l.rp.indent_left, 36.0f);
    EXPECT_FLOAT_EQ(l.rp.indent_first, -18.0f);
    ASSERT_TRUE(l.label.has_value());

    p.props.indent_left = 50.0f;
    l = lay(p);
    EXPECT_FLOAT_EQ(l.rp.indent_left, 50.0f);
    EXPECT_FLOAT_EQ(l.rp.indent_first, -18.0f);
}

TEST_F(ParaLayoutTest, RemovedNumberingZeroesInheritedIndents) {
    doc_.styles.default_para.indent_left = 30.0f;
    doc_.styles.default_para.indent_first = 10.0f;
    Paragraph p = make_para({{"x", {}}});
    EXPECT_FLOAT_EQ(lay(p).rp.indent_left, 30.0f);
    p.props.numbering = doc::NumRef{0, 0};
    const ParaLayout l = lay(p);
    EXPECT_FLOAT_EQ(l.rp.indent_left, 0.0f);
    EXPECT_FLOAT_EQ(l.rp.indent_first, 0.0f);
}

CharProps hidden_props() {
    CharProps c;
    c.hidden = true;
    return c;
}

TEST_F(ParaLayoutTest, HiddenRunsBecomeMarkersAndOneMergedRange) {
    const Paragraph p = make_para({{"ab", {}}, {"cd", hidden_props()}, {"e\xC3\xA9", hidden_props()}, {"f", {}}});
    const ParaLayout l = lay(p);
    ASSERT_EQ(l.left_out.size(), 1u);
    EXPECT_EQ(l.left_out[0], (doc::ByteRange{2, 7}));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> markers;
    for (const Cluster& c : l.clusters) {
        if (c.kind == ClusterKind::Marker) {
            markers.emplace_back(c.start, c.end);
            EXPECT_EQ(c.adv, 0.0f);
            EXPECT_EQ(c.g0, c.g1);
        }
    }
    // One marker per character; the two-byte é is one marker.
    EXPECT_EQ(markers, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{2, 3}, {3, 4}, {4, 5}, {5, 7}}));

    ctx_.show_hidden = true;
    EXPECT_TRUE(lay(p).left_out.empty());
}

TEST_F(ParaLayoutTest, NoteInsideHiddenTextIsListedButNotInsideHiddenDeletion) {
    const std::string obj = "\xEF\xBF\xBC";
    doc::objects::NoteRef note;
    note.id = 7;
    CharProps deleted;
    deleted.del = 0;
    doc_.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "a", "", std::nullopt});

    ParaLayout l = lay(make_para({{"a", {}}, {obj, hidden_props()}}, {note}));
    ASSERT_EQ(l.notes.size(), 1u);
    EXPECT_EQ(l.notes[0].second, 7u);
    EXPECT_EQ(l.clusters[l.notes[0].first].kind, ClusterKind::Marker);
    EXPECT_EQ(l.clusters[l.notes[0].first].start, 1u);

    ctx_.hide_deleted = true;
    l = lay(make_para({{"a", {}}, {obj, deleted}}, {note}));
    EXPECT_TRUE(l.notes.empty());
    EXPECT_EQ(l.left_out.size(), 1u);
}

TEST_F(ParaLayoutTest, MovedTextFollowsItsOwnHideFlag) {
    doc_.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "a", "", std::string("move1")});
    CharProps moved;
    moved.del = 0;
    const Paragraph p = make_para({{"ab", moved}, {"c", {}}});
    ctx_.hide_deleted = true;
    EXPECT_TRUE(lay(p).left_out.empty());
    ctx_.hide_moved_from = true;
    EXPECT_EQ(lay(p).left_out.size(), 1u);
}

TEST_F(ParaLayoutTest, SlashBreaksOnlyBeforeAWordAfterSpace) {
    // "a/b and /or": no break after the slash of a/b, a break before "/or".
    const ParaLayout l = lay(make_para({{"a/b and /or", {}}}));
    const std::vector<std::uint64_t> ends = break_ends(l);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 2u), 0) << "break after a/";
    EXPECT_EQ(std::count(ends.begin(), ends.end(), 8u), 1) << "break before /or";
    // The end of the text is never a break position.
    EXPECT_FALSE(l.clusters.back().break_after);
}

TEST_F(ParaLayoutTest, KinsokuKeepsIdeographicStopOnTheLine) {
    const std::string text = "日本語。";  // 3 bytes each
    ParaLayout l = lay(make_para({{text, {}}}));
    for (const Cluster& c : l.clusters) {
        if (c.end == 9) {
            EXPECT_FALSE(c.break_after) << "break before 。";
        }
    }
}

TEST_F(ParaLayoutTest, SoftHyphenGivesAPointWithoutAutomaticHyphenation) {
    const ParaLayout l = lay(make_para({{"hy\xC2\xADphen", {}}}));
    ASSERT_EQ(l.hyph_after.size(), 1u);
    const Cluster& c = l.clusters[l.hyph_after[0]];
    EXPECT_EQ(c.end, 4u);
    EXPECT_TRUE(c.break_after);
}

TEST_F(ParaLayoutTest, DeletedMarkAndTextTakeNoRoom) {
    doc_.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "a", "", std::nullopt});
    CharProps deleted;
    deleted.del = 0;
    Paragraph p = make_para({{"gone", deleted}});
    p.mark = deleted;
    p.props.space_before = 12.0f;
    p.props.shading = doc::Rgb{1, 2, 3};
    ctx_.hide_deleted = true;
    const ParaLayout l = lay(p);
    EXPECT_EQ(l.height, 0.0f);
    EXPECT_EQ(l.rp.space_before, 0.0f);
    EXPECT_FALSE(l.rp.shading.has_value());
    for (const Line& line : l.lines) {
        EXPECT_EQ(line.height, 0.0f);
    }
    ctx_.hide_deleted = false;
    EXPECT_GT(lay(p).height, 0.0f);
}

TEST_F(ParaLayoutTest, LongParagraphWrapsWithinWidthAndCoversEveryCluster) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "word" + std::to_string(i % 10) + " ";
    text += "مرحبا بالعالم end";
    const ParaLayout l = lay(make_para({{text, {}}}));
    ASSERT_GT(l.lines.size(), 50u);
    EXPECT_EQ(l.lines.front().c0, 0u);
    EXPECT_EQ(l.lines.back().c1, l.clusters.size());
    for (std::size_t i = 0; i + 1 < l.lines.size(); ++i) {
        const Line& line = l.lines[i];
        EXPECT_EQ(line.c1, l.lines[i + 1].c0);
        EXPECT_EQ(line.end, LineEnd::Wrap);
        EXPECT_LT(line.top, l.lines[i + 1].top);
    }
    EXPECT_FALSE(l.bidi_levels.empty());
}

}  // namespace
}  // namespace quiltavel::layout::para_layout_test
