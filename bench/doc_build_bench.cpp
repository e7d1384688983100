// Cost of the document model while a reader builds a document: runs and
// paragraphs created, compared, moved into blocks and finally destroyed.
//
// Each paragraph is built the way the Word reader builds one: a fresh
// paragraph, run properties read anew for every run and compared with the
// last run's (equal neighbours merge), paragraph and mark properties moved
// in, and the paragraph moved into a block at the end of the body.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/block.hpp"
#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/field_collection.hpp"
#include "doc/para_props.hpp"
#include "doc/paragraph.hpp"

namespace {

using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;
using quiltavel::doc::ParaProps;
using quiltavel::doc::Run;

constexpr std::string_view kPlainText = "The quick brown fox jumps over the lazy dog, ";
constexpr std::string_view kBoldText = "again and again.";

// Run properties as a reader finds them in a typical run: a font and a size, sometimes bold.
CharProps run_props(bool bold) {
  CharProps props;
  props.font = "Calibri";
  props.size = 11.0f;
  if (bold) props.bold = true;
  return props;
}

void append_run(Paragraph& paragraph, std::string_view text, const CharProps& props) {
  paragraph.text.append(text);
  if (!paragraph.runs.empty() && paragraph.runs.back().props == props) {
    paragraph.runs.back().len += text.size();
  } else {
    paragraph.runs.emplace_back(text.size(), props);
  }
}

void add_paragraph(Document& doc) {
  Paragraph paragraph = Paragraph::empty();
  append_run(paragraph, kPlainText, run_props(false));
  append_run(paragraph, kBoldText, run_props(true));
  ParaProps props;
  props.style = "BodyText";
  props.space_after = 8.0f;
  paragraph.props = std::move(props);
  paragraph.mark = run_props(false);
  doc.body.push_back(quiltavel::doc::make_block(std::move(paragraph)));
}

Document build_document(std::int64_t paragraphs) {
  Document doc = Document::create();
  doc.body.clear();
  for (std::int64_t i = 0; i < paragraphs; ++i) add_paragraph(doc);
  return doc;
}

// Building and then dropping the whole document, as one open followed by a close.
void BM_BuildDocument(benchmark::State& state) {
  for (auto _ : state) {
    Document doc = build_document(state.range(0));
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildDocument)->Arg(5'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Only the destruction of a built document.
void BM_DestroyDocument(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(build_document(state.range(0)));
    state.ResumeTiming();
    doc.reset();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyDocument)->Arg(5'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A walk over every block that looks only at each paragraph's objects, as the field and mark scans do.
void BM_CollectFields(benchmark::State& state) {
  const Document doc = build_document(state.range(0));
  for (auto _ : state) {
    quiltavel::doc::FieldList fields = quiltavel::doc::collect_fields(quiltavel::doc::StoryRef::body(), doc.body);
    benchmark::DoNotOptimize(fields);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectFields)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Copying the paragraph list of a built document's blocks, as a paste or an export of the body does.
void BM_CopyParagraphs(benchmark::State& state) {
  const Document doc = build_document(state.range(0));
  for (auto _ : state) {
    std::vector<Paragraph> copies;
    copies.reserve(doc.body.size());
    for (const auto& block : doc.body) copies.push_back(*block->para());
    benchmark::DoNotOptimize(copies);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyParagraphs)->Arg(5'000)->Unit(benchmark::kMillisecond);

void BM_CopyCharProps(benchmark::State& state) {
  const CharProps source = run_props(true);
  for (auto _ : state) {
    CharProps copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyCharProps);

void BM_CopyEmptyCharProps(benchmark::State& state) {
  const CharProps source;
  for (auto _ : state) {
    CharProps copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyEmptyCharProps);

// Arg 1: equal records, every field is compared. Arg 0: records that differ
// in one flag, the usual case between a plain and a bold run.
void BM_CompareCharProps(benchmark::State& state) {
  const CharProps a = run_props(state.range(0) == 1);
  const CharProps b = run_props(true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    bool same = a == b;
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_CompareCharProps)->Arg(1)->Arg(0);

void BM_EmptyParagraph(benchmark::State& state) {
  for (auto _ : state) {
    Paragraph paragraph = Paragraph::empty();
    benchmark::DoNotOptimize(paragraph);
  }
}
BENCHMARK(BM_EmptyParagraph);

}  // namespace
