// Opening one-file XML documents of about 1 and 16 MB: a Flat OPC package
// (the main part inline) and the same content as Word 2003 XML (converted to
// a package first). Compare their bytes/second with DocxOpen's for zip
// packages of the same size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>

#include "docx/read/open_package.hpp"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

std::string body_paragraphs(std::size_t target, std::string_view prefix) {
  std::string xml;
  xml.reserve(target + 1024);
  std::size_t index = 0;
  const std::string p(prefix);
  while (xml.size() < target) {
    xml += "<" + p + ":p><" + p + ":r><" + p + ":t>Paragraph " + std::to_string(index) +
           " holds a plain run of ordinary words for the reader </" + p + ":t></" + p + ":r><" + p + ":r><" + p +
           ":rPr><" + p + ":b/></" + p + ":rPr><" + p + ":t>and a bold run.</" + p + ":t></" + p + ":r></" + p +
           ":p>";
    ++index;
  }
  return xml;
}

std::string flat_opc(std::size_t target) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">"
         "<pkg:part pkg:name=\"/_rels/.rels\" pkg:contentType=\"application/vnd.openxmlformats-package.relationships+xml\">"
         "<pkg:xmlData><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"word/document.xml\"/></Relationships></pkg:xmlData></pkg:part>"
         "<pkg:part pkg:name=\"/word/document.xml\" pkg:contentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"><pkg:xmlData>"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
         body_paragraphs(target, "w") + "<w:sectPr/></w:body></w:document></pkg:xmlData></pkg:part></pkg:package>";
}

std::string wordml2003(std::size_t target) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
         body_paragraphs(target, "w") + "<w:sectPr/></w:body></w:wordDocument>";
}

void open_document(benchmark::State& state, const std::string& text) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  for (auto _ : state) {
    auto document = quiltavel::docx::open_package_any(bytes);
    if (!document) {
      state.SkipWithError(document.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(document->body.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void FlatOpcOpen(benchmark::State& state) {
  static const std::string small = flat_opc(kMiB);
  static const std::string large = flat_opc(16 * kMiB);
  open_document(state, state.range(0) == 1 ? small : large);
}
BENCHMARK(FlatOpcOpen)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void WordMl2003Open(benchmark::State& state) {
  static const std::string small = wordml2003(kMiB);
  static const std::string large = wordml2003(16 * kMiB);
  open_document(state, state.range(0) == 1 ? small : large);
}
BENCHMARK(WordMl2003Open)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
