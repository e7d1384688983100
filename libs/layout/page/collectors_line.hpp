#pragma once

// Gathering steps of paragraph and line layout: free spans of a line around
// wrap exclusions, the exclusions touching a line band, the clusters that fit
// a width or overlap a byte range, and small filters over characters, words
// and enclosure symbols.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/enclosed_fields.hpp"
#include "layout/float_lines.hpp"
#include "layout/line_records.hpp"

namespace quiltavel::layout {

// The spans with the interval (x0, x1) cut out of each span that reaches into
// it: its left piece (start, min(end, x0)) and right piece (max(start, x1),
// end), in that order. Nothing is dropped, not even pieces whose end lies
// before their start.
std::vector<Span> cut_spans(std::span<const Span> spans, float x0, float x1);

// The exclusions that overlap the band [top, top + height] x [left, right]
// (touching an edge does not count).
std::vector<const Exclusion*> exclusions_in_band(std::span<const Exclusion> exclusions, float top, float height,
                                                 float left, float right);

// (index, advance) of each Space cluster of [first, last) whose position
// (positions[i - base]; past the list: never fits) lies below `available` - 0.01.
std::vector<std::pair<std::size_t, float>> fitting_cluster_values(std::size_t first, std::size_t last,
                                                                  std::span<const Cluster> clusters,
                                                                  std::span<const float> positions, std::size_t base,
                                                                  float available);
// The indices alone.
std::vector<std::size_t> fitting_cluster_indices(std::size_t first, std::size_t last,
                                                 std::span<const Cluster> clusters, std::span<const float> positions,
                                                 std::size_t base, float available);

// Indices of [first, last) whose clusters overlap the byte range [start, end).
std::vector<std::size_t> clusters_in_range(std::size_t first, std::size_t last, std::span<const Cluster> clusters,
                                           std::uint64_t start, std::uint64_t end);

// The start offset of each existing cluster of [first, last).
std::vector<std::uint64_t> cluster_starts(std::size_t first, std::size_t last, std::span<const Cluster> clusters);

// (x, x + width) of each (x, width) pair with a positive width.
std::vector<std::pair<float, float>> positive_spans(std::span<const std::pair<float, float>> runs);

// The x of every run (x, width), then `end_x` when given.
std::vector<float> run_edges(std::span<const std::pair<float, float>> runs, std::optional<float> end_x);

// The characters of `text` in U+0021–U+024F or the Thai block, without white
// space, soft hyphens, controls and U+007F–U+009F.
std::u32string latin_thai_chars(std::string_view text);

// The white-space separated words of `text` that contain a non-empty string of `needles`.
std::vector<std::string_view> words_containing(std::string_view text, std::span<const std::string> needles);

// The enclosure shape of each string that is an enclosure symbol.
std::vector<doc::EnclosureShape> enclosure_codes(std::span<const std::string> strings);
// The non-empty strings that are not enclosure symbols.
std::vector<std::string> plain_strings(std::span<const std::string> strings);

// Keeps, in order, the values of `values` found in the ascending list `sorted`.
void keep_sorted_members(std::vector<std::uint64_t>& values, std::span<const std::uint64_t> sorted);

// The points among the first `n` whose coordinates are both finite.
std::vector<std::pair<float, float>> finite_points(std::span<const std::pair<float, float>> points, std::size_t n);

// The strings among the first `n` entries whose flag is clear.
std::vector<std::string> flagged_take(std::span<const std::pair<std::string, bool>> entries, std::size_t n);

// The byte offset of every occurrence of `c` in `text`, in order.
std::vector<std::uint64_t> character_offsets(std::string_view text, char32_t c);

}  // namespace quiltavel::layout
