// Saving documents whose main part is about 1, 20 and 100 MB as Word
// packages, next to the floor measured in the same run: zipping the very
// parts the save produces, at the same deflate level. DocxSaveToFloor times
// both in turn and gives the ratio (save_to_floor).
//
// Document shape: paragraphs of a plain and a bold run (with a hyperlink
// every 20 paragraphs and a numbered paragraph every 10) and a two-cell table
// every 50 paragraphs, built in memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "doc/table.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/write/docx_writer.hpp"

namespace {

namespace doc = quiltavel::doc;
namespace docx = quiltavel::docx;

constexpr std::size_t kMiB = 1024 * 1024;

doc::Paragraph bench_paragraph(std::size_t index, std::uint32_t list) {
  doc::CharProps bold;
  bold.bold = true;
  doc::Paragraph p = doc::Paragraph::empty();
  (void)p.insert_text(0, "Paragraph " + std::to_string(index) + " holds a plain run of ordinary words for the writer ",
                      doc::CharProps{});
  (void)p.insert_text(p.text.size(), "and a bold run.", bold);
  if (index % 20 == 0) {
    doc::CharProps link;
    link.link = std::string("https://example.com/" + std::to_string(index % 100));
    (void)p.insert_text(p.text.size(), " A link.", link);
  }
  if (index % 10 == 0) p.props.numbering = doc::NumRef{list, 0};
  return p;
}

// A document whose main part comes to about `target` bytes of XML.
const doc::Document& bench_document(std::size_t target) {
  static std::map<std::size_t, std::unique_ptr<doc::Document>> cache;
  auto& slot = cache[target];
  if (slot) return *slot;
  auto d = std::make_unique<doc::Document>(doc::Document::create());
  const std::uint32_t list = d->numbering.add_list_or_zero(doc::ListKind(doc::ListKind::Kind::Numbered));
  doc::BlockList body;
  std::size_t bytes = 0;
  for (std::size_t index = 0; bytes < target; ++index) {
    body.push_back(doc::make_block(bench_paragraph(index, list)));
    bytes += 190;
    if (index % 50 == 49) {
      doc::Table table;
      table.grid = {200.0f, 200.0f};
      doc::Row row;
      for (const char* text : {"A", "B"}) {
        doc::Cell cell;
        cell.blocks.push_back(doc::make_block(doc::Paragraph::create(text, doc::CharProps{})));
        row.cells.push_back(std::move(cell));
      }
      table.rows.push_back(std::move(row));
      body.push_back(doc::make_block(std::move(table)));
      bytes += 420;
    }
  }
  body.push_back(doc::make_block(doc::Paragraph::empty()));
  d->body = std::move(body);
  slot = std::move(d);
  return *slot;
}

std::size_t written_size(const docx::WrittenParts& parts) {
  std::size_t total = 0;
  for (const auto& part : parts) total += part.bytes.size();
  return total;
}

void DocxSave(benchmark::State& state) {
  const doc::Document& d = bench_document(static_cast<std::size_t>(state.range(0)) * kMiB);
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = docx::write_docx_file(d, docx::DocxKind::Document);
    if (!bytes) state.SkipWithError("the save failed");
    size = bytes ? bytes->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["package_bytes"] = static_cast<double>(size);
}

void DocxSaveFloor(benchmark::State& state) {
  const doc::Document& d = bench_document(static_cast<std::size_t>(state.range(0)) * kMiB);
  const docx::WrittenParts parts = docx::write_docx_parts(d, docx::DocxKind::Document);
  for (auto _ : state) {
    auto bytes = docx::zip_parts(parts);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["part_bytes"] = static_cast<double>(written_size(parts));
}

void DocxSaveToFloor(benchmark::State& state) {
  const doc::Document& d = bench_document(static_cast<std::size_t>(state.range(0)) * kMiB);
  const docx::WrittenParts parts = docx::write_docx_parts(d, docx::DocxKind::Document);
  double save_seconds = 0;
  double floor_seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto saved = docx::write_docx_file(d, docx::DocxKind::Document);
    const auto t1 = std::chrono::steady_clock::now();
    auto floor = docx::zip_parts(parts);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(saved);
    benchmark::DoNotOptimize(floor);
    save_seconds += std::chrono::duration<double>(t1 - t0).count();
    floor_seconds += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["save_to_floor"] = floor_seconds > 0 ? save_seconds / floor_seconds : 0.0;
}

}  // namespace

BENCHMARK(DocxSave)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxSaveFloor)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxSaveToFloor)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
