#include "fonts/font_face.hpp"

#include <algorithm>
#include <cmath>

#include <hb.h>

#include "base/log.hpp"
#include "fonts/internal/freetype.hpp"
#include "fonts/names.hpp"

#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_MULTIPLE_MASTERS_H

namespace quiltavel::fonts {

namespace {

constexpr const char* kFaceLogTarget = "quiltavel_fonts::fontdb";

// Enough for every mapping of a full character map several times over; bounds
// the work a hostile table with overlapping groups can cause.
constexpr std::size_t kMappingBudget = 4'456'448;

std::atomic<std::uint32_t>& face_counter() {
  static std::atomic<std::uint32_t> counter{1};
  return counter;
}

FT_Face as_ft(FT_FaceRec_* face) { return face; }

std::string ft_error_text(FT_Error error) {
  if (const char* text = FT_Error_String(error)) return text;
  return "FreeType error " + std::to_string(error);
}

struct OutlinePen {
  GlyphOutline* out;
  double scale;
  bool open = false;
  PathPoint start;
  // FreeType ends each contour with a line back to its start; the close
  // element says the same.
  void close() {
    if (!open) return;
    auto& e = out->elements;
    if (!e.empty()) {
      if (auto* line = std::get_if<LineTo>(&e.back()); line && line->p == start) e.pop_back();
    }
    e.emplace_back(Close{});
    open = false;
  }
  PathPoint point(const FT_Vector* v) const {
    return {static_cast<double>(v->x) * scale, -static_cast<double>(v->y) * scale};
  }
};

int pen_move(const FT_Vector* to, void* user) {
  auto* pen = static_cast<OutlinePen*>(user);
  pen->close();
  pen->start = pen->point(to);
  pen->out->elements.emplace_back(MoveTo{pen->start});
  pen->open = true;
  return 0;
}

int pen_line(const FT_Vector* to, void* user) {
  auto* pen = static_cast<OutlinePen*>(user);
  pen->out->elements.emplace_back(LineTo{pen->point(to)});
  return 0;
}

int pen_conic(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* pen = static_cast<OutlinePen*>(user);
  pen->out->elements.emplace_back(QuadTo{pen->point(control), pen->point(to)});
  return 0;
}

int pen_cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* pen = static_cast<OutlinePen*>(user);
  pen->out->elements.emplace_back(CurveTo{pen->point(c1), pen->point(c2), pen->point(to)});
  return 0;
}

// Vertical metrics as the face declares them: the typographic values when
// the OS/2 table asks for them, else the horizontal header's.
struct DeclaredMetrics {
  double units_per_em = 1000;
  double ascender = 0;
  double descender = 0;
  std::optional<double> cap_height;
  std::optional<double> x_height;
  double weight_class = 400;
  bool italic = false;
};

DeclaredMetrics declared_metrics(const SfntFont& font) {
  DeclaredMetrics m;
  if (auto head = font.table(make_tag("head"))) {
    if (auto upem = read_u16(*head, 18)) m.units_per_em = *upem == 0 ? 1 : *upem;
  }
  auto os2 = font.table(make_tag("OS/2"));
  std::optional<std::uint16_t> os2_version, fs_selection;
  std::optional<std::int16_t> typo_asc, typo_desc;
  std::optional<std::uint16_t> win_asc, win_desc;
  if (os2) {
    os2_version = read_u16(*os2, 0);
    if (auto w = read_u16(*os2, 4)) m.weight_class = *w;
    fs_selection = read_u16(*os2, 62);
    typo_asc = read_i16(*os2, 68);
    typo_desc = read_i16(*os2, 70);
    win_asc = read_u16(*os2, 74);
    win_desc = read_u16(*os2, 76);
    if (os2_version && *os2_version >= 2) {
      if (auto xh = read_i16(*os2, 86)) m.x_height = *xh;
      if (auto ch = read_i16(*os2, 88)) m.cap_height = *ch;
    }
    if (fs_selection) m.italic = (*fs_selection & 0x0001) != 0 || (*fs_selection & 0x0200) != 0;
  }
  bool use_typo = fs_selection && (*fs_selection & 0x0080) != 0 && typo_asc && typo_desc;
  if (use_typo) {
    m.ascender = *typo_asc;
    m.descender = *typo_desc;
  } else {
    auto hhea = font.table(make_tag("hhea"));
    std::int16_t asc = hhea ? read_i16(*hhea, 4).value_or(0) : 0;
    std::int16_t desc = hhea ? read_i16(*hhea, 6).value_or(0) : 0;
    m.ascender = asc;
    m.descender = desc;
    if (asc == 0 && typo_asc) m.ascender = *typo_asc != 0 ? *typo_asc : win_asc.value_or(0);
    if (desc == 0 && typo_desc) {
      m.descender = *typo_desc != 0 ? *typo_desc : -static_cast<double>(win_desc.value_or(0));
    }
  }
  return m;
}

std::optional<float> setting(const VariationSettings& settings, std::uint32_t tag) {
  std::optional<float> value;
  for (const auto& [t, v] : settings) {
    if (t == tag) value = v;
  }
  return value;
}

std::string last_word(std::string_view text) {
  auto end = text.find_last_not_of(" \t\r\n\f\v");
  if (end == std::string_view::npos) return {};
  auto start = text.find_last_of(" \t\r\n\f\v", end);
  start = start == std::string_view::npos ? 0 : start + 1;
  return std::string(text.substr(start, end - start + 1));
}

}  // namespace

std::uint32_t next_face_id() { return face_counter().fetch_add(1, std::memory_order_relaxed); }

FontData FontData::from_static(std::span<const std::uint8_t> bytes) {
  FontData d;
  d.bytes_ = bytes;
  return d;
}

FontData FontData::from_shared(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  FontData d;
  if (bytes) d.bytes_ = std::span<const std::uint8_t>(bytes->data(), bytes->size());
  d.owner_ = std::move(bytes);
  return d;
}

std::shared_ptr<FontFace> FontFace::create(FontData data, std::uint32_t index, std::string family,
                                           std::string style, std::string key_name,
                                           VariationSettings variations) {
  // 1. The face must open at the index, for our table reader and for FreeType.
  auto sfnt = SfntFont::open(data.bytes(), index);
  if (!sfnt) return nullptr;
  FT_Face ft = internal::open_ft_face(data.bytes(), index);
  if (!ft) return nullptr;

  std::shared_ptr<FontFace> face(new FontFace());
  face->ft_face_ = ft;

  // 2. Normalised location of the variation settings.
  if (!variations.empty()) {
    face->location_ = sfnt->normalize_variations(variations);
    if (!face->location_.empty()) {
      std::vector<FT_Fixed> coords;
      for (std::int16_t c : face->location_) coords.push_back(static_cast<FT_Fixed>(c) * 4);
      FT_Set_Var_Blend_Coordinates(ft, static_cast<FT_UInt>(coords.size()), coords.data());
    }
  }

  // 3. Metrics at unscaled size.
  DeclaredMetrics m = declared_metrics(*sfnt);
  face->units_per_em_ = m.units_per_em;
  face->ascent_ = m.ascender;
  face->descent_ = -m.descender;
  face->cap_height_ = m.cap_height && *m.cap_height > 0 ? *m.cap_height : m.ascender * 0.72;
  face->x_height_ = m.x_height && *m.x_height > 0 ? *m.x_height : m.ascender * 0.5;

  // 4. The shaper's face, over the same bytes.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data.bytes().data()),
                                   static_cast<unsigned>(data.bytes().size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  face->shaper_face_ = hb_face_create(blob, index);
  hb_blob_destroy(blob);

  // 5. Weight.
  if (auto wght = setting(variations, make_tag("wght"))) {
    face->weight_ = *wght;
  } else if (!variations.empty()) {
    face->weight_ = weight_from_style(style);
  } else {
    face->weight_ = static_cast<float>(m.weight_class);
    if (face->weight_ < 600) {
      std::string word = last_word(key_name);
      if (eq_ascii_ci(word, "extrabold") || eq_ascii_ci(word, "ultrabold")) face->weight_ = 800;
      if (eq_ascii_ci(word, "black") || eq_ascii_ci(word, "heavy")) face->weight_ = 900;
    }
  }

  // 6. Slant.
  if (auto ital = setting(variations, make_tag("ital"))) {
    face->italic_ = *ital >= 0.5f;
  } else if (auto slnt = setting(variations, make_tag("slnt"))) {
    face->italic_ = std::fabs(*slnt) > 0.1f;
  } else {
    face->italic_ = m.italic || style_is_italic(style);
  }

  // 7. Full name, for faces at their default location only.
  if (variations.empty()) {
    static constexpr std::uint16_t kFull[] = {kNameFullName};
    face->full_name_ = first_name_string(*sfnt, kFull);
  }

  // 8. Face id.
  face->id_ = next_face_id();

  // 9. The rest from the arguments.
  face->family_ = std::move(family);
  face->style_ = std::move(style);
  face->key_name_ = std::move(key_name);
  face->variations_ = std::move(variations);
  face->index_ = index;
  face->data_ = std::move(data);
  return face;
}

FontFace::~FontFace() {
  if (shaper_face_) hb_face_destroy(shaper_face_);
  internal::close_ft_face(as_ft(ft_face_));
}

void FontFace::set_names(std::string family, std::string key_name) {
  family_ = std::move(family);
  key_name_ = std::move(key_name);
}

std::string FontFace::debug_text() const { return "FontFace(" + family_ + " " + style_ + ")"; }

const std::array<std::uint64_t, 1024>& FontFace::coverage() const {
  std::call_once(coverage_once_, [this] {
    auto bits = std::make_unique<std::array<std::uint64_t, 1024>>();
    bits->fill(0);
    if (auto font = SfntFont::open(data_.bytes(), index_)) {
      std::size_t budget = kMappingBudget;
      font->for_each_mapping([&](std::uint32_t cp, std::uint32_t glyph) {
        if (glyph != 0 && cp <= 0xFFFF) (*bits)[cp / 64] |= std::uint64_t{1} << (cp % 64);
        return --budget > 0;
      });
    }
    coverage_ = std::move(bits);
  });
  return *coverage_;
}

bool FontFace::glyph_for_char(std::uint32_t cp) const {
  if (cp <= 0xFFFF) return ((coverage()[cp / 64] >> (cp % 64)) & 1) != 0;
  auto font = SfntFont::open(data_.bytes(), index_);
  return font && font->cmap_glyph(cp).has_value();
}

std::optional<std::uint32_t> FontFace::cmap_glyph(std::uint32_t cp) const {
  auto font = SfntFont::open(data_.bytes(), index_);
  if (!font) return std::nullopt;
  return font->cmap_glyph(cp);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> FontFace::mapped_chars() const {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  auto font = SfntFont::open(data_.bytes(), index_);
  if (!font) return pairs;
  std::size_t budget = kMappingBudget;
  font->for_each_mapping([&](std::uint32_t cp, std::uint32_t glyph) {
    bool scalar = cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (glyph != 0 && scalar) pairs.emplace_back(cp, glyph);
    return --budget > 0;
  });
  std::sort(pairs.begin(), pairs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              pairs.end());
  return pairs;
}

double FontFace::glyph_advance(std::uint32_t glyph) const {
  std::lock_guard lock(ft_mutex_);
  FT_Face ft = as_ft(ft_face_);
  if (!ft || glyph >= static_cast<std::uint32_t>(ft->num_glyphs)) return units_per_em_ * 0.5;
  FT_Fixed advance = 0;
  if (FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance) != 0) {
    return units_per_em_ * 0.5;
  }
  return static_cast<double>(advance);
}

bool FontFace::has_gsub() const {
  auto font = SfntFont::open(data_.bytes(), index_);
  if (!font) return false;
  auto gsub = font->table(make_tag("GSUB"));
  return gsub && gsub->size() >= 10;
}

bool FontFace::matches_family(std::string_view name) const {
  return eq_ascii_ci(name, family_) || eq_ascii_ci(name, key_name_) ||
         (full_name_ && eq_ascii_ci(name, *full_name_));
}

bool FontFace::is_cjk() const {
  auto font = SfntFont::open(data_.bytes(), index_);
  return font && is_cjk_face(*font);
}

void FontFace::init_outline_interpreter() const {
  std::call_once(interpreter_once_, [this] {
    std::lock_guard lock(ft_mutex_);
    FT_Face ft = as_ft(ft_face_);
    // Only faces whose outlines are wrong without their instructions (the
    // ones FreeType knows as tricky) get an interpreter.
    if (!ft || !FT_IS_SCALABLE(ft) || !FT_IS_TRICKY(ft)) return;
    // One pixel per font unit, so hinted outlines stay in font units.
    FT_UInt size = static_cast<FT_UInt>(std::max(1.0, units_per_em_));
    FT_Error error = FT_Set_Pixel_Sizes(ft, size, size);
    if (error != 0) {
      QLOG_WARN(kFaceLogTarget, "Cannot initialize outline interpreter for {}: {}", family_,
                ft_error_text(error));
      return;
    }
    interpreter_ = true;
  });
}

bool FontFace::has_outline_interpreter() const {
  init_outline_interpreter();
  return interpreter_;
}

GlyphOutline FontFace::glyph_outline(std::uint32_t glyph) const {
  GlyphOutline outline;
  init_outline_interpreter();
  std::lock_guard lock(ft_mutex_);
  FT_Face ft = as_ft(ft_face_);
  if (!ft || glyph >= static_cast<std::uint32_t>(ft->num_glyphs)) return outline;
  FT_Int32 flags = interpreter_ ? (FT_LOAD_NO_AUTOHINT | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP)
                                : (FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  FT_Error error = FT_Load_Glyph(ft, glyph, flags);
  if (error == 0 && ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return outline;
  if (error == 0) {
    OutlinePen pen{&outline, interpreter_ ? 1.0 / 64.0 : 1.0, false, {}};
    static const FT_Outline_Funcs kFuncs = {pen_move, pen_line, pen_conic, pen_cubic, 0, 0};
    error = FT_Outline_Decompose(&ft->glyph->outline, &kFuncs, &pen);
    if (error == 0) pen.close();
  }
  if (error != 0) {
    QLOG_WARN(kFaceLogTarget, "Cannot draw glyph {} in {}: {}", glyph, family_, ft_error_text(error));
    return GlyphOutline{};
  }
  return outline;
}

bool FontFace::has_color_glyphs() const {
  auto font = SfntFont::open(data_.bytes(), index_);
  if (!font) return false;
  return font->has_table(make_tag("COLR")) || font->has_table(make_tag("sbix")) ||
         font->has_table(make_tag("CBDT"));
}

ColorGlyph FontFace::color_glyph(std::uint16_t glyph, float size_px) const {
  if (!SfntFont::open(data_.bytes(), index_)) return std::monostate{};
  if (auto painted = colr_glyph(glyph)) return std::move(*painted);
  return bitmap_glyph(glyph, size_px);
}

}  // namespace quiltavel::fonts
