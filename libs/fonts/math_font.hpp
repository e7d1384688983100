#pragma once

// The font of an equation and its OpenType MATH table: the choice among the
// requested family and the well-known math families, the table parsed once
// per face, and the ink box of a glyph.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quiltavel::fonts {

class FontDb;
class FontFace;

struct GlyphPart {
  std::uint32_t glyph = 0;
  float start_connector = 0;
  float end_connector = 0;
  float full_advance = 0;
  bool extender = false;
  bool operator==(const GlyphPart&) const = default;
};

// The size variants of a glyph and, when it has one, its assembly of parts.
struct GlyphConstruction {
  std::vector<std::pair<std::uint32_t, float>> variants;  // (glyph, advance), at most 256
  std::vector<GlyphPart> parts;                           // at most 64
  bool operator==(const GlyphConstruction&) const = default;
};

inline constexpr std::size_t kMathConstantCount = 51;
inline constexpr std::size_t kMaxMathVariants = 256;
inline constexpr std::size_t kMaxMathParts = 64;
inline constexpr std::uint32_t kMaxCoverageIndex = 69'999;

// The parsed MATH table of one face; measurements in font units.
struct MathTable {
  // The MathValueRecords of MathConstants from mathLeading to
  // radicalKernAfterDegree, in table order.
  std::array<float, kMathConstantCount> constants{};
  float script_percent_scale_down = 0;
  float script_script_percent_scale_down = 0;
  float delimited_sub_formula_min_height = 0;
  float display_operator_min_height = 0;
  float radical_degree_bottom_raise_percent = 60;
  std::map<std::uint32_t, float> italics_correction;
  std::map<std::uint32_t, float> top_accent_attachment;
  float min_connector_overlap = 0;
  std::map<std::uint32_t, GlyphConstruction> vert_constructions;
  std::map<std::uint32_t, GlyphConstruction> horiz_constructions;
};

using MathTableRef = std::shared_ptr<const MathTable>;

// The chosen math face (valid for the process) and its table, if any.
struct MathFont {
  const FontFace* face = nullptr;
  MathTableRef table;
};

// The families tried after the requested one, in order.
std::span<const std::string_view> math_font_families();

// The requested family when it has a usable MATH table, else the first
// installed math family, else the requested family's ordinary fallback face
// without a table. Never fails; any thread.
MathFont math_font(std::string_view family);

// The same choice against one database, without the cache.
MathFont choose_math_font(FontDb& db, std::string_view family);

// The face's MATH table, read once per face; none when it has no usable one.
MathTableRef math_table_for(const FontFace& face);

// A glyph's ink box (left, top, right, bottom) in font units, y down; none
// for a glyph without an outline.
std::optional<std::array<float, 4>> math_glyph_cache_get(const FontFace& face, std::uint32_t glyph);

// ---- The MATH table reader. All offsets are big-endian and relative to the
// table start unless said otherwise; nothing outside `table` is read.

std::optional<MathTable> parse_math_table(std::span<const std::uint8_t> table);

// The coverage index -> glyph list of an OpenType Coverage table at `offset`;
// slots no range fills hold kNoCoverageGlyph.
inline constexpr std::uint32_t kNoCoverageGlyph = 0xFFFFFFFFu;
std::vector<std::uint32_t> parse_coverage(std::span<const std::uint8_t> table, std::size_t offset);

// A {coverage offset, count, count × (value, device offset)} table at `offset`.
std::map<std::uint32_t, float> parse_math_value_map(std::span<const std::uint8_t> table, std::size_t offset);

// The glyph constructions of MathVariants at `variants`: the coverage offset
// is read at `coverage_at`, the offset array starts at `array_at` (both
// absolute), with `count` entries.
std::map<std::uint32_t, GlyphConstruction> parse_glyph_constructions(std::span<const std::uint8_t> table,
                                                                     std::size_t variants,
                                                                     std::size_t coverage_at,
                                                                     std::size_t count, std::size_t array_at);

}  // namespace quiltavel::fonts
