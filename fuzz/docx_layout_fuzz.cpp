// Opens arbitrary XML as the main part of a Word package (with a styles and a
// numbering part after the first and second NUL byte) and lays the document
// out in the print view and in the draft view, so that mutations reach page
// layout with every shape of document the reader can build. Layout must stay
// within the fuzzer's time and memory limits on any such input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "docx/package/part_map.hpp"
#include "docx/read/reader.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace {

struct LayoutFuzzPart {
  std::string_view name;
  std::string_view type;  // after ".../officeDocument/2006/relationships/"
};

constexpr std::array<LayoutFuzzPart, 2> kLayoutFuzzParts = {{
    {"word/styles.xml", "styles"},
    {"word/numbering.xml", "numbering"},
}};

constexpr std::string_view kLayoutFuzzContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";

constexpr std::string_view kLayoutFuzzPackageRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quiltavel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  docx::PartMap parts;
  parts.emplace("[Content_Types].xml", docx::make_shared_bytes(kLayoutFuzzContentTypes));
  parts.emplace("_rels/.rels", docx::make_shared_bytes(kLayoutFuzzPackageRels));

  std::string main_rels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::size_t start = 0;
  for (std::size_t index = 0; start <= input.size() && index <= kLayoutFuzzParts.size(); ++index) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view piece = input.substr(start, end - start);
    start = end + 1;
    if (index == 0) {
      parts.emplace("word/document.xml", docx::make_shared_bytes(piece));
      continue;
    }
    const LayoutFuzzPart& related = kLayoutFuzzParts[index - 1];
    parts.emplace(std::string(related.name), docx::make_shared_bytes(piece));
    main_rels += "<Relationship Id=\"rId" + std::to_string(index) +
                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                 std::string(related.type) + "\" Target=\"" + std::string(related.name.substr(5)) + "\"/>";
  }
  main_rels += "</Relationships>";
  parts.emplace("word/_rels/document.xml.rels", docx::make_shared_bytes(main_rels));

  const auto document = docx::read_docx_package(parts);
  if (!document) return 0;
  layout::LayoutState state;
  layout::LayoutOptions print;
  const layout::LayoutResult paged = layout::layout_document(*document, state, print);
  if (paged.pages.empty()) std::abort();  // every layout has at least one page
  layout::LayoutOptions draft;
  draft.view_mode = static_cast<std::uint8_t>(layout::ViewMode::Draft);
  draft.width = 400.0f;
  const layout::LayoutResult continuous = layout::layout_document(*document, state, draft);
  if (continuous.pages.empty()) std::abort();
  return 0;
}
