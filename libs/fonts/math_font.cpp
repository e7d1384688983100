#include "fonts/math_font.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "fonts/face_registry.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_resolution.hpp"
#include "fonts/names.hpp"
#include "fonts/sfnt.hpp"

namespace quiltavel::fonts {

namespace {

constexpr std::string_view kMathFamilies[] = {
    "Cambria Math",         "STIX Two Math",         "XITS Math",         "Libertinus Math",
    "TeX Gyre Termes Math", "TeX Gyre Pagella Math", "Latin Modern Math", "DejaVu Math TeX Gyre",
    "Asana Math",           "Noto Sans Math"};

constexpr std::size_t kMaxMathFontCacheEntries = 1024;

using Table = std::span<const std::uint8_t>;

std::optional<std::uint16_t> u16_at(Table t, std::size_t offset) { return read_u16(t, offset); }
std::optional<std::int16_t> i16_at(Table t, std::size_t offset) { return read_i16(t, offset); }

struct TableCache {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, MathTableRef> map;  // null: no usable table
};

TableCache& table_cache() {
  static TableCache* cache = new TableCache();
  return *cache;
}

struct FontCache {
  std::mutex mutex;
  std::uint64_t generation = 0;
  std::unordered_map<std::string, MathFont> map;
};

FontCache& font_cache() {
  static FontCache* cache = new FontCache();
  return *cache;
}

// The extreme values a quadratic or cubic segment reaches on one axis.
void extend_quad(double p0, double p1, double p2, double& lo, double& hi) {
  double den = p0 - 2 * p1 + p2;
  if (den != 0) {
    double t = (p0 - p1) / den;
    if (t > 0 && t < 1) {
      double v = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

void extend_cubic(double p0, double p1, double p2, double p3, double& lo, double& hi) {
  // Roots of the derivative a t² + b t + c.
  double a = -p0 + 3 * p1 - 3 * p2 + p3;
  double b = 2 * (p0 - 2 * p1 + p2);
  double c = p1 - p0;
  auto at = [&](double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
  };
  auto consider = [&](double t) {
    if (t > 0 && t < 1) {
      double v = at(t);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  if (std::fabs(a) < 1e-12) {
    if (b != 0) consider(-c / b);
    return;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return;
  double root = std::sqrt(disc);
  consider((-b + root) / (2 * a));
  consider((-b - root) / (2 * a));
}

}  // namespace

std::span<const std::string_view> math_font_families() { return kMathFamilies; }

std::vector<std::uint32_t> parse_coverage(Table t, std::size_t offset) {
  std::vector<std::uint32_t> list;
  auto format = u16_at(t, offset);
  auto count = u16_at(t, offset + 2);
  if (!format || !count) return list;
  if (*format == 1) {
    for (std::size_t i = 0; i < *count; ++i) {
      auto glyph = u16_at(t, offset + 4 + 2 * i);
      if (!glyph) break;
      list.push_back(*glyph);
    }
  } else if (*format == 2) {
    for (std::size_t i = 0; i < *count; ++i) {
      const std::size_t rec = offset + 4 + 6 * i;
      if (rec + 6 > t.size()) break;
      const std::uint32_t first = *u16_at(t, rec);
      const std::uint32_t last = *u16_at(t, rec + 2);
      const std::uint32_t start_index = *u16_at(t, rec + 4);
      if (last < first) continue;
      for (std::uint32_t g = first; g <= last; ++g) {
        const std::uint32_t index = start_index + (g - first);
        if (index > kMaxCoverageIndex) break;
        if (index >= list.size()) list.resize(index + 1, kNoCoverageGlyph);
        list[index] = g;
      }
    }
  }
  return list;
}

std::map<std::uint32_t, float> parse_math_value_map(Table t, std::size_t offset) {
  std::map<std::uint32_t, float> map;
  auto coverage_offset = u16_at(t, offset);
  auto count = u16_at(t, offset + 2);
  if (!coverage_offset || !count || *coverage_offset == 0 || offset + *coverage_offset >= t.size()) return map;
  const std::vector<std::uint32_t> coverage = parse_coverage(t, offset + *coverage_offset);
  const std::size_t n = std::min<std::size_t>(*count, coverage.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto value = i16_at(t, offset + 4 + 4 * i);
    if (!value || coverage[i] == kNoCoverageGlyph) continue;
    map[coverage[i]] = *value;
  }
  return map;
}

std::map<std::uint32_t, GlyphConstruction> parse_glyph_constructions(Table t, std::size_t variants,
                                                                     std::size_t coverage_at,
                                                                     std::size_t count, std::size_t array_at) {
  std::map<std::uint32_t, GlyphConstruction> out;
  auto coverage_offset = u16_at(t, coverage_at);
  if (!coverage_offset || *coverage_offset == 0) return out;
  const std::vector<std::uint32_t> coverage = parse_coverage(t, variants + *coverage_offset);
  const std::size_t n = std::min(count, coverage.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto construction_offset = u16_at(t, array_at + 2 * i);
    if (!construction_offset || *construction_offset == 0) continue;
    const std::size_t c = variants + *construction_offset;
    if (c >= t.size()) continue;
    GlyphConstruction construction;
    const std::size_t variant_count = std::min<std::size_t>(u16_at(t, c + 2).value_or(0), kMaxMathVariants);
    for (std::size_t v = 0; v < variant_count; ++v) {
      auto glyph = u16_at(t, c + 4 + 4 * v);
      auto advance = u16_at(t, c + 6 + 4 * v);
      if (!glyph || !advance) break;
      construction.variants.emplace_back(*glyph, static_cast<float>(*advance));
    }
    const std::uint16_t assembly_offset = u16_at(t, c).value_or(0);
    if (assembly_offset != 0 && c + assembly_offset < t.size()) {
      const std::size_t a = c + assembly_offset;
      const std::size_t part_count = std::min<std::size_t>(u16_at(t, a + 4).value_or(0), kMaxMathParts);
      for (std::size_t p = 0; p < part_count; ++p) {
        const std::size_t rec = a + 6 + 10 * p;
        if (rec + 10 > t.size()) break;
        construction.parts.push_back({*u16_at(t, rec), static_cast<float>(*u16_at(t, rec + 2)),
                                      static_cast<float>(*u16_at(t, rec + 4)),
                                      static_cast<float>(*u16_at(t, rec + 6)),
                                      (*u16_at(t, rec + 8) & 1) != 0});
      }
    }
    if (coverage[i] == kNoCoverageGlyph) continue;
    out.insert_or_assign(coverage[i], std::move(construction));
  }
  return out;
}

std::optional<MathTable> parse_math_table(Table t) {
  if (t.size() < 2 || u16_at(t, 0) != 1) return std::nullopt;
  if (t.size() < 6) return std::nullopt;
  const std::size_t mc = *u16_at(t, 4);
  if (mc == 0 || mc >= t.size() || mc + 8 > t.size()) return std::nullopt;
  MathTable m;
  m.script_percent_scale_down = *i16_at(t, mc);
  m.script_script_percent_scale_down = *i16_at(t, mc + 2);
  m.delimited_sub_formula_min_height = *u16_at(t, mc + 4);
  m.display_operator_min_height = *u16_at(t, mc + 6);
  for (std::size_t i = 0; i < kMathConstantCount; ++i) {
    m.constants[i] = i16_at(t, mc + 8 + 4 * i).value_or(0);
  }
  m.radical_degree_bottom_raise_percent = i16_at(t, mc + 212).value_or(60);

  if (const std::size_t gi = u16_at(t, 6).value_or(0); gi != 0 && gi < t.size()) {
    if (const std::size_t ic = u16_at(t, gi).value_or(0); ic != 0 && gi + ic < t.size()) {
      m.italics_correction = parse_math_value_map(t, gi + ic);
    }
    if (const std::size_t ta = u16_at(t, gi + 2).value_or(0); ta != 0 && gi + ta < t.size()) {
      m.top_accent_attachment = parse_math_value_map(t, gi + ta);
    }
  }
  if (t.size() >= 10) {
    if (const std::size_t mv = *u16_at(t, 8); mv != 0 && mv < t.size()) {
      m.min_connector_overlap = u16_at(t, mv).value_or(0);
      const std::size_t vert = u16_at(t, mv + 6).value_or(0);
      const std::size_t horiz = u16_at(t, mv + 8).value_or(0);
      m.vert_constructions = parse_glyph_constructions(t, mv, mv + 2, vert, mv + 10);
      m.horiz_constructions = parse_glyph_constructions(t, mv, mv + 4, horiz, mv + 10 + 2 * vert);
    }
  }
  return m;
}

MathTableRef math_table_for(const FontFace& face) {
  TableCache& cache = table_cache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.map.find(face.id()); it != cache.map.end()) return it->second;
  }
  MathTableRef value;
  if (auto font = SfntFont::open(face.data().bytes(), face.index())) {
    if (auto bytes = font->table(make_tag("MATH"))) {
      // A copy of the table, released once parsed.
      const std::vector<std::uint8_t> copy(bytes->begin(), bytes->end());
      if (auto parsed = parse_math_table(copy)) value = std::make_shared<const MathTable>(std::move(*parsed));
    }
  }
  std::lock_guard lock(cache.mutex);
  cache.map.insert_or_assign(face.id(), value);
  return value;
}

MathFont choose_math_font(FontDb& db, std::string_view family) {
  auto try_candidate = [&](std::string_view candidate) -> std::optional<MathFont> {
    if (!db.has_family(candidate)) return std::nullopt;
    FaceRef face = db.face(candidate, "Regular");
    // The database may answer with another family; that one is not asked for.
    if (!face || !eq_ascii_ci(face->family(), candidate)) return std::nullopt;
    MathTableRef table = math_table_for(*face);
    if (!table) return std::nullopt;
    return MathFont{&face_registry_get(face), std::move(table)};
  };
  if (auto found = try_candidate(family)) return *found;
  for (std::string_view candidate : kMathFamilies) {
    if (auto found = try_candidate(candidate)) return *found;
  }
  return MathFont{resolve_family_uncached(db, family, false, false).face, nullptr};
}

MathFont math_font(std::string_view family) {
  FontDb& db = font_db();
  FontCache& cache = font_cache();
  const std::uint64_t generation = db.generation();
  {
    std::lock_guard lock(cache.mutex);
    if (cache.generation != generation) {
      cache.map = {};
      cache.generation = generation;
    } else if (auto it = cache.map.find(std::string(family)); it != cache.map.end()) {
      return it->second;
    }
  }
  MathFont result = choose_math_font(db, family);
  if (family.size() <= kMaxCachedNameBytes) {
    std::lock_guard lock(cache.mutex);
    if (cache.generation == generation) {
      if (cache.map.size() >= kMaxMathFontCacheEntries) cache.map.clear();
      cache.map.insert_or_assign(std::string(family), result);
    }
  }
  return result;
}

std::optional<std::array<float, 4>> math_glyph_cache_get(const FontFace& face, std::uint32_t glyph) {
  auto outline = font_db().glyph_cache_get(face, glyph);
  if (!outline || outline->empty()) return std::nullopt;
  // Cached outlines have y up: the box is taken that way and turned y down.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  PathPoint current{};
  auto add = [&](PathPoint p) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  };
  for (const PathElement& element : outline->elements) {
    if (const auto* m = std::get_if<MoveTo>(&element)) {
      add(m->p);
      current = m->p;
    } else if (const auto* l = std::get_if<LineTo>(&element)) {
      add(l->p);
      current = l->p;
    } else if (const auto* q = std::get_if<QuadTo>(&element)) {
      add(q->p);
      extend_quad(current.x, q->c.x, q->p.x, x0, x1);
      extend_quad(current.y, q->c.y, q->p.y, y0, y1);
      current = q->p;
    } else if (const auto* c = std::get_if<CurveTo>(&element)) {
      add(c->p);
      extend_cubic(current.x, c->c1.x, c->c2.x, c->p.x, x0, x1);
      extend_cubic(current.y, c->c1.y, c->c2.y, c->p.y, y0, y1);
      current = c->p;
    }
  }
  std::array<float, 4> box{static_cast<float>(x0), -static_cast<float>(y1), static_cast<float>(x1),
                           -static_cast<float>(y0)};
  if (!std::all_of(box.begin(), box.end(), [](float v) { return std::isfinite(v); })) return std::nullopt;
  return box;
}

}  // namespace quiltavel::fonts
