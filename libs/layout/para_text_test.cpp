#include "layout/para_text.hpp"

#include <gtest/gtest.h>

#include "layout/proofing_stub.hpp"

namespace quiltavel::layout::para_text_test {
namespace {

using Levels = std::vector<std::uint8_t>;

TEST(ParaText, BidiLevelsOnlyWhenNeeded) {
    EXPECT_TRUE(compute_bidi_levels("plain English", false).empty());
    // Arabic-Indic digits alone do not trigger reordering.
    EXPECT_TRUE(compute_bidi_levels("\u0661\u0662", false).empty());
    // One Hebrew letter: level 0 for the English bytes, 1 for its two bytes.
    EXPECT_EQ(compute_bidi_levels("ab \u05D0", false), (Levels{0, 0, 0, 1, 1}));
    // A right-to-left paragraph of Latin letters: level 2.
    EXPECT_EQ(compute_bidi_levels("ab", true), (Levels{2, 2}));
    EXPECT_TRUE(compute_bidi_levels("", true).empty());
}

TEST(ParaText, BidiLevelsCoverFourByteCharacters) {
    const Levels levels = compute_bidi_levels("\U0001F600\u05D0", false);
    EXPECT_EQ(levels, (Levels{0, 0, 0, 0, 1, 1}));
}

TEST(ParaText, ProofingTextMasksObjectsAndDeletions) {
    doc::Paragraph p;
    p.text = "a\xEF\xBF\xBC" "b\xC3\xA9";
    doc::CharProps deleted;
    deleted.del = 0;
    p.runs = {doc::Run{5, {}}, doc::Run{2, deleted}};
    EXPECT_EQ(proofing_text(p), std::string("a\x01\x01\x01" "b\x01\x01"));
}

TEST(ParaText, ProofingRunsCarrySkipAndLanguage) {
    const doc::Document d = doc::Document::create();
    doc::Paragraph p;
    p.text = "abcdefgh";
    doc::CharProps hidden, no_proof, link, polish;
    hidden.hidden = true;
    no_proof.no_proof = true;
    link.link = "https://example.org";
    polish.lang = "pl-PL";
    p.runs = {doc::Run{2, hidden}, doc::Run{2, no_proof}, doc::Run{2, link}, doc::Run{2, polish}};
    const std::vector<ProofingRun> runs = proofing_runs(d, p, nullptr);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].skip);
    EXPECT_TRUE(runs[1].skip);
    EXPECT_TRUE(runs[2].skip);
    EXPECT_FALSE(runs[3].skip);
    EXPECT_EQ(runs[3].start, 6u);
    EXPECT_EQ(runs[3].end, 8u);
    EXPECT_EQ(runs[3].proof_language, ProofLanguage::Polish);
    // The default style sheet may tag text; a run without any tag is English.
    doc::Document untagged = doc::Document::create();
    untagged.styles.default_chr.lang.reset();
    for (auto& s : untagged.styles.styles) s.chr.lang.reset();
    EXPECT_EQ(proofing_runs(untagged, p, nullptr)[0].proof_language, ProofLanguage::English);
}

TEST(ParaText, OffsetLists) {
    EXPECT_EQ(soft_hyphen_breaks("a\xC2\xAD" "b\xC2\xAD" "c", 10), (std::vector<std::uint64_t>{13, 16}));
    EXPECT_EQ(char_start_offsets("a\xC3\xA9z", 5), (std::vector<std::uint64_t>{5, 6, 8}));
    EXPECT_TRUE(char_start_offsets("", 5).empty());

    std::vector<Cluster> clusters(4);
    clusters[0] = {.start = 0, .end = 2, .kind = ClusterKind::Text};
    clusters[1] = {.start = 2, .end = 3, .kind = ClusterKind::Space};
    clusters[2] = {.start = 3, .end = 5, .kind = ClusterKind::Marker};
    clusters[3] = {.start = 5, .end = 8, .kind = ClusterKind::Object};
    EXPECT_EQ(cluster_indices_ending_at(clusters, {2, 3, 5, 8}), (std::vector<std::uint32_t>{0, 2}));
}

TEST(ParaText, RowCellWidthsNeedEveryWidth) {
    std::vector<doc::Cell> cells(2);
    cells[0].props.width = 72.0f;
    cells[1].props.width = 36.0f;
    EXPECT_EQ(row_cell_widths(cells), (std::vector<float>{72.0f, 36.0f}));
    cells[1].props.width = 0.0f;
    EXPECT_FALSE(row_cell_widths(cells).has_value());
    cells[1].props.width.reset();
    EXPECT_FALSE(row_cell_widths(cells).has_value());
    EXPECT_EQ(row_cell_widths({}), std::vector<float>{});
}

}  // namespace
}  // namespace quiltavel::layout::para_text_test
