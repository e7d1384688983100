// Long items shaped in pieces: where a piece may end, and that a paragraph
// of one long word still gets one cluster and one glyph per character.

#include <gtest/gtest.h>

#include <string>

#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "layout/itemize.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout::long_run_shaping_test {
namespace {

TEST(ShapingPiecesTest, PieceEndsAtAClusterEdgeWithinTheLimit) {
    const std::size_t n = kShapingPieceBytes;
    std::string spaced(3 * n, 'a');
    spaced[n - 100] = ' ';
    std::string accented;  // "e" and a combining acute accent, three bytes a cluster
    while (accented.size() < 2 * n) accented += "e\u0301";
    std::string joined;  // pairs of emoji joined by U+200D, then one on its own
    while (joined.size() < 2 * n) joined += "\U0001F469\u200D\U0001F469\U0001F469";
    struct Case {
        const char* name;
        const std::string& text;
        std::size_t end;
    };
    const std::string short_text = "short";
    const std::string letters(3 * n, 'w');
    for (const Case& c : {Case{"short item", short_text, short_text.size()}, Case{"after the space", spaced, n - 99},
                          Case{"between ASCII letters", letters, n},
                          Case{"not before a combining mark", accented, 0},
                          Case{"not next to a joiner", joined, 0}}) {
        SCOPED_TRACE(c.name);
        const std::size_t end = shaping_piece_end(c.text, 0, c.text.size());
        if (c.end != 0) {
            EXPECT_EQ(end, c.end);
            continue;
        }
        ASSERT_GT(end, n / 2);
        ASSERT_LE(end, n);
        ASSERT_LT(end, c.text.size());
        const std::string_view view = c.text;
        // The piece ends at a character that starts a cluster.
        EXPECT_NE(view.substr(end, 2), "\xCC\x81");  // U+0301
        EXPECT_NE(view.substr(end, 3), "\u200D");
        EXPECT_NE(view.substr(end - 3, 3), "\u200D");
    }
}

// Catches a long word shaped whole (a shaper buffer the size of the word) or
// its pieces joined wrongly: every character keeps one cluster and glyph,
// and each piece is shaped as a word of its own, whose last letter the font
// sets narrower than the others.
TEST(ShapingPiecesTest, LongWordIsShapedPieceByPiece) {
    const doc::Document d = doc::Document::create();
    ParaContext pc;
    pc.doc = &d;
    pc.width = 468.0f;
    const std::size_t length = 2 * kShapingPieceBytes + 123;
    const ParaLayout long_word = layout_paragraph(doc::Paragraph::create(std::string(length, 'w'), {}), pc);
    const ParaLayout short_word = layout_paragraph(doc::Paragraph::create("ww", {}), pc);
    ASSERT_EQ(short_word.clusters.size(), 2u);
    const float inner = short_word.clusters[0].adv;
    const float last = short_word.clusters[1].adv;
    ASSERT_EQ(long_word.clusters.size(), length);
    EXPECT_EQ(long_word.glyphs.size(), length);
    for (std::size_t i = 0; i < length; ++i) {
        const Cluster& c = long_word.clusters[i];
        ASSERT_EQ(c.start, i);
        ASSERT_EQ(c.end, i + 1);
        ASSERT_EQ(c.g1 - c.g0, 1u);
        const bool piece_end = i + 1 == length || (i + 1) % kShapingPieceBytes == 0;
        ASSERT_FLOAT_EQ(c.adv, piece_end ? last : inner) << i;
    }
    // The word is broken into full lines, the last one holding the rest.
    ASSERT_GT(long_word.lines.size(), 2u);
    std::uint64_t covered = 0;
    for (const Line& line : long_word.lines) {
        EXPECT_EQ(line.start, covered);
        covered = line.stop;
    }
    EXPECT_EQ(covered, length);
}

}  // namespace
}  // namespace quiltavel::layout::long_run_shaping_test
