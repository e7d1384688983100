#include "layout/page/collectors_line.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::layout::collectors_line_test {
namespace {

TEST(CutSpans, EdgeCases) {
    const std::vector<Span> line = {{0, 100}};
    EXPECT_EQ(cut_spans(line, 30, 50), (std::vector<Span>{{0, 30}, {50, 100}}));
    // A span starting inside the interval keeps its inverted left piece.
    EXPECT_EQ(cut_spans(line, -10, 20), (std::vector<Span>{{0, -10}, {20, 100}}));
    EXPECT_EQ(cut_spans(line, 100, 120), line);
    EXPECT_EQ(cut_spans(line, -20, 0), line);
    // A NaN bound leaves the span's own value.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cut_spans(std::vector<Span>{{0, 100}, {150, 200}}, 40, nan)[0], (Span{0, 40}));
}

TEST(ExclusionsInBand, TouchingEdgesDoNotCount) {
    auto ex = [](float top, float bottom, float left, float right) {
        Exclusion e;
        e.top = top;
        e.bottom = bottom;
        e.left = left;
        e.right = right;
        return e;
    };
    const std::vector<Exclusion> list = {ex(0, 10, 0, 50), ex(5, 30, 0, 50), ex(20, 40, 100, 120), ex(30, 40, 0, 50)};
    const std::vector<const Exclusion*> hits = exclusions_in_band(list, 10, 20, 0, 100);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &list[1]);
}

TEST(FittingClusters, OnlySpacesBelowTheWidth) {
    std::vector<Cluster> clusters(5);
    for (Cluster& c : clusters) c.kind = ClusterKind::Space;
    clusters[1].kind = ClusterKind::Text;
    for (std::size_t i = 0; i < clusters.size(); ++i) clusters[i].adv = static_cast<float>(i) + 0.5f;
    // Positions start at cluster 1; cluster 0 and 4 lie outside the list.
    const std::vector<float> positions = {10, 20, 99.99f};
    EXPECT_EQ(fitting_cluster_indices(0, 5, clusters, positions, 1, 100), (std::vector<std::size_t>{2}));
    EXPECT_EQ(fitting_cluster_values(0, 5, clusters, positions, 1, 100.0001f),
              (std::vector<std::pair<std::size_t, float>>{{2, 2.5f}, {3, 3.5f}}));
}

TEST(ClusterRanges, OverlapAndStarts) {
    std::vector<Cluster> clusters(3);
    clusters[0].start = 0;
    clusters[0].end = 2;
    clusters[1].start = 2;
    clusters[1].end = 5;
    clusters[2].start = 5;
    clusters[2].end = 6;
    EXPECT_EQ(clusters_in_range(0, 3, clusters, 2, 5), (std::vector<std::size_t>{1}));
    EXPECT_EQ(clusters_in_range(0, 9, clusters, 1, 6), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(cluster_starts(1, 7, clusters), (std::vector<std::uint64_t>{2, 5}));
}

TEST(Spans, PositiveSpansAndRunEdges) {
    const std::vector<std::pair<float, float>> runs = {
        {0, 10}, {10, 0}, {20, -1}, {30, std::numeric_limits<float>::quiet_NaN()}, {40, 5}};
    EXPECT_EQ(positive_spans(runs), (std::vector<std::pair<float, float>>{{0, 10}, {40, 45}}));
    EXPECT_EQ(run_edges(runs, 47.0f), (std::vector<float>{0, 10, 20, 30, 40, 47}));
    EXPECT_EQ(run_edges(runs, std::nullopt).size(), 5u);
}

TEST(LatinThaiChars, DropsSpacesSoftHyphensAndControls) {
    EXPECT_EQ(latin_thai_chars("a\u00A0b\u00ADc"), U"abc");
    EXPECT_EQ(latin_thai_chars("\t\u0085\u0E01 \u0250!"), U"\u0E01!");
}

TEST(WordsContaining, SplitsAtWhiteSpace) {
    const std::vector<std::string> needles = {"one", ""};
    EXPECT_EQ(words_containing("Zone  A3 zone", needles), (std::vector<std::string_view>{"Zone", "zone"}));
    EXPECT_TRUE(words_containing("none at all", std::vector<std::string>{""}).empty());
}

TEST(EnclosureStrings, SplitSymbolFromText) {
    const std::vector<std::string> args = {"\u25CB", "x", "", "\u25A1"};
    EXPECT_EQ(enclosure_codes(args), (std::vector<doc::EnclosureShape>{doc::EnclosureShape::Circle,
                                                                      doc::EnclosureShape::Square}));
    EXPECT_EQ(plain_strings(args), (std::vector<std::string>{"x"}));
    // A symbol that is no enclosure shape stays plain text.
    EXPECT_TRUE(enclosure_codes(std::vector<std::string>{"*"}).empty());
    EXPECT_EQ(plain_strings(std::vector<std::string>{"*"}), (std::vector<std::string>{"*"}));
}

TEST(KeepSortedMembers, PrunesInPlace) {
    std::vector<std::uint64_t> v = {5, 1, 9, 3, 5};
    keep_sorted_members(v, std::vector<std::uint64_t>{3, 5, 7});
    EXPECT_EQ(v, (std::vector<std::uint64_t>{5, 3, 5}));
    keep_sorted_members(v, {});
    EXPECT_TRUE(v.empty());
}

TEST(SmallCollectors, FinitePointsFlaggedTakeAndOffsets) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, float>> pts = {{1, 2}, {inf, 0}, {3, 4}, {5, 6}};
    EXPECT_EQ(finite_points(pts, 3), (std::vector<std::pair<float, float>>{{1, 2}, {3, 4}}));
    const std::vector<std::pair<std::string, bool>> entries = {{"a", false}, {"b", true}, {"c", false}};
    EXPECT_EQ(flagged_take(entries, 2), (std::vector<std::string>{"a"}));
    EXPECT_EQ(character_offsets("a\uFFFCb\uFFFC", U'\uFFFC'), (std::vector<std::uint64_t>{1, 5}));
}

}  // namespace
}  // namespace quiltavel::layout::collectors_line_test
