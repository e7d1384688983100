#include "fonts/face_metrics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include <unicode/uscript.h>

#include "base/utf8.hpp"
#include "fonts/font_face.hpp"
#include "fonts/sfnt.hpp"

namespace quiltavel::fonts {

namespace {

struct MetricsCache {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, LineMetrics> map;
};

MetricsCache& metrics_cache() {
  static MetricsCache* cache = new MetricsCache();
  return *cache;
}

bool plausible(double ascent, double descent, double units_per_em) {
  return ascent > 0 && ascent + descent <= 2.0 * units_per_em;
}

UScriptCode script_of(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  if (U_FAILURE(status)) return USCRIPT_UNKNOWN;
  switch (script) {
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_BOPOMOFO:
      return USCRIPT_HAN;
    default:
      return script;
  }
}

}  // namespace

LineMetrics compute_face_line_metrics(const FontFace& face) {
  const double upem = face.units_per_em();
  LineMetrics defaults{std::max(face.ascent(), 1.0), std::fabs(face.descent())};
  if (!std::isfinite(defaults.ascent)) defaults.ascent = 1.0;
  if (!std::isfinite(defaults.descent)) defaults.descent = 0.0;
  auto font = SfntFont::open(face.data().bytes(), face.index());
  if (!font) return defaults;
  if (auto hhea = font->table(make_tag("hhea")); hhea && hhea->size() >= 36) {
    double ascender = *read_i16(*hhea, 4);
    double descender = *read_i16(*hhea, 6);
    double line_gap = *read_i16(*hhea, 8);
    double a = line_gap > 0 ? ascender + line_gap : ascender;
    double d = std::fabs(descender);
    if (plausible(a, d, upem)) return {a, d};
  }
  if (auto os2 = font->table(make_tag("OS/2")); os2 && os2->size() >= 78) {
    double a = *read_u16(*os2, 74);
    double d = *read_u16(*os2, 76);
    if (plausible(a, d, upem)) return {a, d};
  }
  return defaults;
}

LineMetrics face_line_metrics(const FontFace& face) {
  MetricsCache& cache = metrics_cache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.map.find(face.id()); it != cache.map.end()) return it->second;
  }
  LineMetrics metrics = compute_face_line_metrics(face);
  std::lock_guard lock(cache.mutex);
  cache.map.insert_or_assign(face.id(), metrics);
  return metrics;
}

std::size_t line_metrics_cache_size() {
  MetricsCache& cache = metrics_cache();
  std::lock_guard lock(cache.mutex);
  return cache.map.size();
}

std::vector<ScriptRun> script_runs(std::string_view text) {
  std::vector<ScriptRun> runs;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    runs.push_back({0, text.size()});
    return runs;
  }
  std::size_t start = 0;
  bool have_script = false;
  UScriptCode current = USCRIPT_INVALID_CODE;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    UScriptCode script = script_of(base::decode_utf8(text, pos));
    if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN) continue;
    if (have_script && script != current) {
      runs.push_back({start, at});
      start = at;
    }
    current = script;
    have_script = true;
  }
  runs.push_back({start, text.size()});
  return runs;
}

}  // namespace quiltavel::fonts
