#pragma once

// The installed families that stand in, glyph for glyph with the same
// advances, for Windows families Linux lacks, so that documents keep their
// line breaks and page counts.

#include <optional>
#include <span>
#include <string_view>

namespace quiltavel::fonts {

class FontDb;

// One missing family and its metric-compatible stand-in.
struct MetricFamily {
  std::string_view family;
  std::string_view stand_in;
};

// The table, one row per family.
std::span<const MetricFamily> metric_compatible_families();

// The stand-in of `family` (matched ASCII case-insensitively, surrounding
// white space ignored) when the family is not installed in `db` and its
// stand-in is; none otherwise.
std::optional<std::string_view> metric_compatible_family(FontDb& db, std::string_view family);

}  // namespace quiltavel::fonts
