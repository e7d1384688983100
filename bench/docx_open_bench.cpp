// Opening generated Word packages of about 1, 20 and 100 MB (uncompressed
// content), next to the floor measured in the same run: unzipping every part
// and tokenising every XML part. Compare the bytes/second of DocxOpen with
// those of DocxFloor for the same size; DocxOpenToFloor times both in turn
// and gives the ratio (open_to_floor).
//
// Package shape: word/document.xml grows with the size up to 24 MB (about
// 850,000 elements, under the parser's element limit) with paragraphs of a
// plain and a bold run and a table every 50 paragraphs; the rest of the size
// is incompressible media parts of at most 16 MB each.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package/part_map.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/read/open_package.hpp"
#include "docx/xml/xml_parser.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace {

using quiltavel::docx::PartBytes;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kMaxDocumentXml = 24 * kMiB;
constexpr std::size_t kMaxMediaPart = 16 * kMiB;

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>";

std::string document_xml(std::size_t target) {
  std::string xml = kHeader;
  xml.reserve(target + 1024);
  std::size_t index = 0;
  while (xml.size() < target) {
    xml += "<w:p><w:r><w:t xml:space=\"preserve\">Paragraph ";
    xml += std::to_string(index);
    xml += " holds a plain run of ordinary words for the reader </w:t></w:r>"
           "<w:r><w:rPr><w:b/></w:rPr><w:t>and a bold run.</w:t></w:r></w:p>";
    if (++index % 50 == 0) {
      xml += "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr>"
             "<w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc>"
             "</w:tr></w:tbl>";
    }
  }
  xml += "<w:sectPr/></w:body></w:document>";
  return xml;
}

PartBytes to_bytes(const std::string& text) { return PartBytes(text.begin(), text.end()); }

// A package whose parts hold about `total` bytes before compression.
PartBytes make_package(std::size_t total) {
  quiltavel::docx::WrittenParts parts;
  parts.push_back({"[Content_Types].xml",
                   to_bytes("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                            "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                            "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                            "ContentType=\"application/xml\"/><Default Extension=\"bin\" "
                            "ContentType=\"application/octet-stream\"/></Types>")});
  parts.push_back({"_rels/.rels",
                   to_bytes("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                            "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://"
                            "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                            "Target=\"word/document.xml\"/></Relationships>")});
  const std::string xml = document_xml(std::min(total, kMaxDocumentXml));
  parts.push_back({"word/document.xml", to_bytes(xml)});
  std::size_t remaining = total > xml.size() ? total - xml.size() : 0;
  std::mt19937 random(42);
  for (int n = 0; remaining > 0; ++n) {
    const std::size_t size = std::min(remaining, kMaxMediaPart);
    PartBytes media(size);
    for (auto& byte : media) byte = static_cast<std::uint8_t>(random());
    parts.push_back({"word/media/blob" + std::to_string(n) + ".bin", std::move(media)});
    remaining -= size;
  }
  auto zipped = quiltavel::docx::zip_parts(parts);
  return zipped ? std::move(*zipped) : PartBytes{};
}

const PartBytes& package_of(std::size_t megabytes) {
  static std::map<std::size_t, PartBytes> cache;
  auto it = cache.find(megabytes);
  if (it == cache.end()) it = cache.emplace(megabytes, make_package(megabytes * kMiB)).first;
  return it->second;
}

std::uint64_t content_bytes(const quiltavel::docx::PartMap& parts) {
  std::uint64_t total = 0;
  for (const auto& [name, bytes] : parts) total += bytes->size();
  return total;
}

// Unzips the package and hands every XML part to `work`, whose counts are
// kept alive against the optimiser; the parts' bytes, or none when the
// package is unreadable.
template <class Work>
std::optional<std::uint64_t> unzip_and_scan(const PartBytes& package, Work work) {
  auto parts = quiltavel::docx::read_zip_package(package);
  if (!parts) return std::nullopt;
  std::size_t count = 0;
  for (const auto& [name, bytes] : *parts) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    count += work(quiltavel::docx::bytes_view(*bytes));
  }
  benchmark::DoNotOptimize(count);
  return content_bytes(*parts);
}

// unzip_and_scan once per iteration.
template <class Work>
void each_xml_part(benchmark::State& state, Work work) {
  const PartBytes& package = package_of(static_cast<std::size_t>(state.range(0)));
  std::uint64_t processed = 0;
  for (auto _ : state) {
    const auto content = unzip_and_scan(package, work);
    if (!content) {
      state.SkipWithError("unreadable package");
      return;
    }
    processed += *content;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(processed));
}

// The number of events in `xml`, up to its end or first fault.
std::size_t tokenise(std::string_view xml) {
  quiltavel::docx::XmlTokenizer tokenizer(xml);
  std::size_t events = 0;
  while (true) {
    auto event = tokenizer.next();
    if (!event || (*event)->kind == quiltavel::docx::XmlEventKind::Eof) break;
    ++events;
  }
  return events;
}

// The floor: unzipping and tokenising every XML part.
void DocxFloor(benchmark::State& state) { each_xml_part(state, tokenise); }

// Between the two: unzipping and building the element tree of every XML part,
// which shows how much of the open is the tree and how much the model.
void DocxParseTrees(benchmark::State& state) {
  each_xml_part(state, [](std::string_view xml) {
    auto root = quiltavel::docx::parse_xml_part(xml);
    return root ? root->children.size() : std::size_t{0};
  });
}

// The same trees built by the streamed parse that opening uses for the main
// part, with each body child dropped as soon as it is handed over: the tree
// cost of the streamed path, without the reader.
void DocxStreamTrees(benchmark::State& state) {
  each_xml_part(state, [](std::string_view xml) {
    std::size_t children = 0;
    quiltavel::docx::XmlChildStream stream;
    stream.root_name = "w:document";
    stream.parent_name = "w:body";
    stream.on_child = [&](quiltavel::docx::XmlElement&& child) { children += child.children.size() + 1; };
    auto root = quiltavel::docx::parse_xml_part_streamed(xml, stream);
    return root ? children + root->children.size() : std::size_t{0};
  });
}

// Opening only: the document is closed (its model freed) outside the timed
// region, as DocxClose measures that on its own.
void DocxOpen(benchmark::State& state) {
  const PartBytes& package = package_of(static_cast<std::size_t>(state.range(0)));
  const auto parts = quiltavel::docx::read_zip_package(package);
  const std::uint64_t content = parts ? content_bytes(*parts) : 0;
  std::uint64_t processed = 0;
  for (auto _ : state) {
    auto doc = quiltavel::docx::open_docx_bytes(package);
    if (!doc) {
      state.SkipWithError(doc.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(doc->body.size());
    processed += content;
    state.PauseTiming();
    { const auto closed = std::move(*doc); }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(processed));
}

// The open and the floor timed in turn within each iteration, so that both
// see the same minute of a machine whose speed drifts (measured apart, their
// ratio carries the drift). Which goes first alternates, so that each follows
// the freeing of the last document as often as the other. The iteration time
// is the open's; the counters give the floor's time and the open's throughput
// as a share of the floor's.
void DocxOpenToFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const PartBytes& package = package_of(static_cast<std::size_t>(state.range(0)));
  Clock::duration floor_time{};
  Clock::duration open_time{};
  bool floor_first = true;
  // False, with the benchmark skipped, when the package does not read.
  const auto time_floor = [&] {
    const auto start = Clock::now();
    const bool read = unzip_and_scan(package, tokenise).has_value();
    floor_time += Clock::now() - start;
    if (!read) state.SkipWithError("unreadable package");
    return read;
  };
  for (auto _ : state) {
    if (floor_first && !time_floor()) return;
    const auto open_start = Clock::now();
    auto doc = quiltavel::docx::open_docx_bytes(package);
    const auto open_end = Clock::now();
    if (!doc) {
      state.SkipWithError(doc.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(doc->body.size());
    open_time += open_end - open_start;
    state.SetIterationTime(std::chrono::duration<double>(open_end - open_start).count());
    if (!floor_first && !time_floor()) return;
    floor_first = !floor_first;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor_time).count() / iterations;
  state.counters["open_to_floor"] =
      std::chrono::duration<double>(floor_time).count() / std::chrono::duration<double>(open_time).count();
}

// Closing an opened document: freeing its model.
void DocxClose(benchmark::State& state) {
  const PartBytes& package = package_of(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = quiltavel::docx::open_docx_bytes(package);
    if (!doc) {
      state.SkipWithError(doc.error().message().c_str());
      return;
    }
    state.ResumeTiming();
    { const auto closed = std::move(*doc); }
  }
}

BENCHMARK(DocxFloor)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxParseTrees)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxStreamTrees)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxOpen)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DocxOpenToFloor)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DocxClose)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
