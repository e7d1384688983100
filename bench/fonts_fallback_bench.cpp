// Family resolution for document font names: the first resolution of a name
// (classification and database lookups) and the cached one.

#include <benchmark/benchmark.h>

#include "fonts/font_db.hpp"
#include "fonts/font_resolution.hpp"

namespace {

using namespace quiltavel::fonts;

constexpr const char* kNames[] = {"Aptos", "Calibri", "Cambria", "Times New Roman", "Arial", "Courier New"};

void BM_FamilyResolutionCold(benchmark::State& state) {
  FontDb& db = font_db();
  db.ensure_catalogue();
  for (auto _ : state) {
    // A fresh cache each round: every name is classified and looked up.
    FamilyResolver resolver;
    for (const char* name : kNames) benchmark::DoNotOptimize(resolver.resolve(db, name, false, false));
  }
}
BENCHMARK(BM_FamilyResolutionCold)->Unit(benchmark::kMicrosecond);

void BM_FamilyResolutionWarm(benchmark::State& state) {
  for (const char* name : kNames) fallback_family_for(name, false, false);
  for (auto _ : state) {
    for (const char* name : kNames) benchmark::DoNotOptimize(fallback_family_for(name, false, false));
  }
}
BENCHMARK(BM_FamilyResolutionWarm);

}  // namespace
