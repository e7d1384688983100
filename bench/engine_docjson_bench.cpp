// The document's JSON form on a document of about 500 pages: writing the
// pretty and compact texts and reading them back, beside nlohmann's parse of
// the same texts as the floor a reader of that text can hardly beat.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "doc/table.hpp"
#include "engine/docjson/docjson.hpp"

namespace {

using quiltavel::doc::Block;
using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;

// About 500 pages: 4,000 paragraphs of some 60 words with a few formatted
// runs each, and a small table every 40 paragraphs.
const Document& large_document() {
  static const Document document = [] {
    Document d = Document::create();
    d.body.clear();
    CharProps plain;
    plain.font = std::string("Carlito");
    plain.size = 11.0f;
    CharProps bold = plain;
    bold.bold = true;
    bold.color = quiltavel::doc::Color(quiltavel::doc::Rgb{0x1F, 0x3A, 0x5F});
    for (int i = 0; i < 4000; ++i) {
      Paragraph p = Paragraph::empty();
      for (int k = 0; k < 6; ++k) {
        (void)p.insert_text(p.text.size(), "The quick brown fox jumps over the lazy dog ", plain);
        (void)p.insert_text(p.text.size(), "again ", k % 2 == 0 ? bold : plain);
      }
      p.props.space_after = 8.0f;
      p.props.line_spacing = quiltavel::doc::LineSpacing(quiltavel::doc::LineSpacing::Multiple{1.08f});
      if (i % 25 == 0) p.props.style = std::string("Heading2");
      d.body.push_back(Block(std::move(p)));
      if (i % 40 == 39) {
        quiltavel::doc::Table t;
        t.grid = {120.0f, 120.0f, 120.0f};
        for (int r = 0; r < 4; ++r) {
          quiltavel::doc::Row row;
          for (int c = 0; c < 3; ++c) {
            quiltavel::doc::Cell cell;
            cell.props.span = 1;
            cell.props.width = 120.0f;
            cell.blocks.push_back(Block(Paragraph::create("cell text " + std::to_string(r * 3 + c), plain)));
            row.cells.push_back(std::move(cell));
          }
          t.rows.push_back(std::move(row));
        }
        d.body.push_back(Block(std::move(t)));
      }
    }
    return d;
  }();
  return document;
}

const std::string& pretty_text() {
  static const std::string text = quiltavel::engine::document_to_pretty(large_document());
  return text;
}

const std::string& compact_text() {
  static const std::string text = quiltavel::engine::document_to_compact(large_document());
  return text;
}

void BM_WritePretty(benchmark::State& state) {
  const Document& d = large_document();
  for (auto _ : state) benchmark::DoNotOptimize(quiltavel::engine::document_to_pretty(d));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pretty_text().size()));
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

void BM_WriteCompact(benchmark::State& state) {
  const Document& d = large_document();
  for (auto _ : state) benchmark::DoNotOptimize(quiltavel::engine::document_to_compact(d));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * compact_text().size()));
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

void BM_ReadPretty(benchmark::State& state) {
  const std::string& text = pretty_text();
  for (auto _ : state) {
    auto d = quiltavel::engine::document_from_json(text);
    if (!d) state.SkipWithError("the pretty text did not read");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPretty)->Unit(benchmark::kMillisecond);

void BM_ReadCompact(benchmark::State& state) {
  const std::string& text = compact_text();
  for (auto _ : state) {
    auto d = quiltavel::engine::document_from_json(text);
    if (!d) state.SkipWithError("the compact text did not read");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCompact)->Unit(benchmark::kMillisecond);

void BM_FloorNlohmannParsePretty(benchmark::State& state) {
  const std::string& text = pretty_text();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloorNlohmannParsePretty)->Unit(benchmark::kMillisecond);

void BM_FloorNlohmannParseCompact(benchmark::State& state) {
  const std::string& text = compact_text();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloorNlohmannParseCompact)->Unit(benchmark::kMillisecond);

}  // namespace
