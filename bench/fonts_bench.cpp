// Font database costs: the first catalogue scan of the system font folders,
// and the fallback lookup of a character that no compiled-in face maps,
// cold (fresh database, fonts loaded on demand) and warm (cached answer).

#include <benchmark/benchmark.h>

#include "fonts/font_db.hpp"

namespace {

using quiltavel::fonts::FontDb;
using quiltavel::fonts::kNoExcludedFace;
using quiltavel::fonts::system_font_dirs;

// Armenian capital Ayb: not in the compiled-in faces, in DejaVu Sans.
constexpr std::uint32_t kFallbackChar = 0x0531;

void BM_FirstScanOfSystemFonts(benchmark::State& state) {
  std::size_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = FontDb::create(system_font_dirs());
    state.ResumeTiming();
    entries = db->build_font_catalogue();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["faces"] = static_cast<double>(entries);
}
BENCHMARK(BM_FirstScanOfSystemFonts)->Unit(benchmark::kMillisecond);

void BM_FallbackLookupCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto db = FontDb::create(system_font_dirs());
    db->ensure_catalogue();
    state.ResumeTiming();
    benchmark::DoNotOptimize(db->face_for(kFallbackChar, kNoExcludedFace, false, false));
  }
}
BENCHMARK(BM_FallbackLookupCold)->Unit(benchmark::kMillisecond);

void BM_FallbackLookupWarm(benchmark::State& state) {
  auto db = FontDb::create(system_font_dirs());
  db->face_for(kFallbackChar, kNoExcludedFace, false, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->face_for(kFallbackChar, kNoExcludedFace, false, false));
  }
}
BENCHMARK(BM_FallbackLookupWarm);

// The search among loaded faces that a cache miss runs: ranking and coverage.
void BM_LoadedFallbackSearch(benchmark::State& state) {
  auto db = FontDb::create(system_font_dirs());
  db->face_for(kFallbackChar, kNoExcludedFace, false, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(db->loaded_fallback_for_char(kFallbackChar, kNoExcludedFace));
  }
}
BENCHMARK(BM_LoadedFallbackSearch);

}  // namespace
