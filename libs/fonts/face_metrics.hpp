#pragma once

// Two services every text layout uses: a face's line ascent and descent, and
// the cutting of a text into runs of one writing system each.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quiltavel::fonts {

class FontFace;

// Ascent and descent in font units, both non-negative (descent below the
// baseline). Callers scale by size / units per em.
struct LineMetrics {
  double ascent = 0;
  double descent = 0;
  bool operator==(const LineMetrics&) const = default;
};

// The face's line metrics from "hhea" (ascender plus a positive line gap),
// else the Windows metrics of "OS/2", whichever is plausible first, else the
// face's own ascender and descender. Computed once per face id and cached
// for the process. Never fails; any thread.
LineMetrics face_line_metrics(const FontFace& face);

// The same computation without the cache.
LineMetrics compute_face_line_metrics(const FontFace& face);

// The number of faces whose metrics are cached.
std::size_t line_metrics_cache_size();

// A run of one script: byte offsets, start inclusive, end exclusive.
struct ScriptRun {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ScriptRun&) const = default;
};

// The text cut into runs of one script (Hiragana, Katakana and Bopomofo count
// as Han); characters of no particular script stay in the run they fall in.
// The runs tile the text; an empty text gives the single run (0, 0).
std::vector<ScriptRun> script_runs(std::string_view text);

}  // namespace quiltavel::fonts
