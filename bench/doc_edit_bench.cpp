// Editing and copying cost of the document model as documents grow.
//
// An edit copies only the blocks on its path (copy on write), so a
// single-character insert and delete should cost about the same in a
// 1,000-paragraph and a 100,000-paragraph document; copying a document
// copies block pointers, never paragraphs.

#include <cstdint>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "doc/block.hpp"
#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"

namespace {

using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;
using quiltavel::doc::Pos;

Document make_document(std::int64_t paragraphs) {
  Document doc = Document::create();
  doc.body.clear();
  const std::string text = "The quick brown fox jumps over the lazy dog, again and again.";
  for (std::int64_t i = 0; i < paragraphs; ++i) {
    doc.body.push_back(quiltavel::doc::make_block(Paragraph::create(text, CharProps{})));
  }
  return doc;
}

void BM_InsertAndDeleteCharacter(benchmark::State& state) {
  Document doc = make_document(state.range(0));
  std::mt19937 rng(42);
  std::uniform_int_distribution<std::uint32_t> block(0, static_cast<std::uint32_t>(state.range(0) - 1));
  std::uniform_int_distribution<std::uint64_t> offset(0, 40);
  for (auto _ : state) {
    const Pos at = Pos::in_body(block(rng), offset(rng));
    auto inserted = doc.insert_text(at, "x", CharProps{});
    if (!inserted) state.SkipWithError("insert failed");
    Pos after = at;
    after.off += 1;
    auto deleted = doc.delete_range(at, after);
    if (!deleted) state.SkipWithError("delete failed");
  }
}
BENCHMARK(BM_InsertAndDeleteCharacter)->Arg(1'000)->Arg(100'000);

// The same edit while an undo snapshot shares every block: the edited block is
// copied, the others stay shared.
void BM_EditAfterSnapshot(benchmark::State& state) {
  Document doc = make_document(state.range(0));
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> block(0, static_cast<std::uint32_t>(state.range(0) - 1));
  for (auto _ : state) {
    state.PauseTiming();
    Document snapshot = doc;
    state.ResumeTiming();
    auto inserted = doc.insert_text(Pos::in_body(block(rng), 3), "x", CharProps{});
    if (!inserted) state.SkipWithError("insert failed");
    benchmark::DoNotOptimize(snapshot);
    state.PauseTiming();
    snapshot = Document{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditAfterSnapshot)->Arg(1'000)->Arg(100'000);

void BM_CopyDocument(benchmark::State& state) {
  const Document doc = make_document(state.range(0));
  for (auto _ : state) {
    Document copy = doc;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyDocument)->Arg(100'000);

}  // namespace
