#pragma once

// One face of one font file (or one instance of a variable font), shared by
// reference count between threads and unchanged once shared, apart from its
// BMP coverage set and outline interpreter, which are built on first use.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts/color_glyph.hpp"
#include "fonts/face_info.hpp"
#include "fonts/glyph_outline.hpp"

struct hb_face_t;
struct FT_FaceRec_;

namespace quiltavel::fonts {

// Font file bytes: a static block compiled into the program or a shared vector.
class FontData {
 public:
  FontData() = default;
  static FontData from_static(std::span<const std::uint8_t> bytes);
  static FontData from_shared(std::shared_ptr<const std::vector<std::uint8_t>> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool is_static() const { return owner_ == nullptr; }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> owner_;
  std::span<const std::uint8_t> bytes_;
};

using VariationSettings = std::vector<std::pair<std::uint32_t, float>>;

class FontFace;
using FaceRef = std::shared_ptr<const FontFace>;

class FontFace {
 public:
  // Builds the face at `index` of `data`; nullptr when the font does not open there.
  static std::shared_ptr<FontFace> create(FontData data, std::uint32_t index, std::string family,
                                          std::string style, std::string key_name,
                                          VariationSettings variations);
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  const std::string& family() const { return family_; }
  const std::string& style() const { return style_; }
  const std::string& key_name() const { return key_name_; }
  const std::vector<LocalizedFamily>& localized() const { return localized_; }
  const VariationSettings& variations() const { return variations_; }
  const std::optional<std::string>& full_name() const { return full_name_; }
  const FontData& data() const { return data_; }
  std::span<const std::int16_t> normalized_location() const { return location_; }
  double units_per_em() const { return units_per_em_; }
  double ascent() const { return ascent_; }
  double descent() const { return descent_; }
  double cap_height() const { return cap_height_; }
  double x_height() const { return x_height_; }
  std::uint32_t id() const { return id_; }
  float weight() const { return weight_; }
  std::uint32_t index() const { return index_; }
  bool italic() const { return italic_; }
  // The text shaper's face, made once at construction.
  hb_face_t* shaper_face() const { return shaper_face_; }

  // Set only while the face is not yet shared.
  void set_names(std::string family, std::string key_name);
  void set_localized(std::vector<LocalizedFamily> localized) { localized_ = std::move(localized); }

  // "FontFace(family style)".
  std::string debug_text() const;

  // Glyph queries. Each reads the font data afresh; only the coverage set,
  // the outline interpreter and the FreeType face survive between calls.
  GlyphOutline glyph_outline(std::uint32_t glyph) const;
  bool glyph_for_char(std::uint32_t code_point) const;
  std::optional<std::uint32_t> cmap_glyph(std::uint32_t code_point) const;
  // Horizontal advance in font units; half the em when unknown.
  double glyph_advance(std::uint32_t glyph) const;
  // One (code point, glyph) pair per mapped scalar value, by code point.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> mapped_chars() const;
  bool has_gsub() const;
  // The name equals (ASCII case-insensitive) the family, key or full name.
  bool matches_family(std::string_view name) const;
  bool is_cjk() const;
  bool has_color_glyphs() const;
  ColorGlyph color_glyph(std::uint16_t glyph, float size_px) const;

  // Whether the face has an outline interpreter (builds it when needed).
  bool has_outline_interpreter() const;

 private:
  FontFace() = default;
  const std::array<std::uint64_t, 1024>& coverage() const;
  void init_outline_interpreter() const;
  std::optional<ColorGlyph> colr_glyph(std::uint16_t glyph) const;
  ColorGlyph bitmap_glyph(std::uint16_t glyph, float size_px) const;

  std::vector<std::int16_t> location_;
  std::string family_;
  std::string style_;
  std::string key_name_;
  std::vector<LocalizedFamily> localized_;
  hb_face_t* shaper_face_ = nullptr;
  VariationSettings variations_;
  std::optional<std::string> full_name_;
  FontData data_;
  double units_per_em_ = 1000;
  double ascent_ = 0;
  double descent_ = 0;
  double cap_height_ = 0;
  double x_height_ = 0;

  mutable std::once_flag coverage_once_;
  mutable std::unique_ptr<std::array<std::uint64_t, 1024>> coverage_;
  mutable std::once_flag interpreter_once_;
  mutable bool interpreter_ = false;

  // FreeType faces are not thread-safe: every use holds ft_mutex_.
  mutable std::mutex ft_mutex_;
  FT_FaceRec_* ft_face_ = nullptr;

  std::uint32_t id_ = 0;
  float weight_ = 400;
  std::uint32_t index_ = 0;
  bool italic_ = false;
};

// The next face id; ids start at 1 and are never reused.
std::uint32_t next_face_id();

}  // namespace quiltavel::fonts
