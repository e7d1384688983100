// Reads arbitrary XML as the parts of a Word package, so that mutations reach
// the document reader itself rather than stopping at the zip layer: the input
// is split at NUL bytes into the main part, then the styles, numbering,
// footnotes, comments and header parts, each related from the main part.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docx/package/part_map.hpp"
#include "docx/read/reader.hpp"

using namespace quiltavel::docx;

namespace {

struct RelatedPart {
  std::string_view name;
  std::string_view type;  // after ".../officeDocument/2006/relationships/"
};

constexpr std::array<RelatedPart, 5> kRelated = {{
    {"word/styles.xml", "styles"},
    {"word/numbering.xml", "numbering"},
    {"word/footnotes.xml", "footnotes"},
    {"word/comments.xml", "comments"},
    {"word/header1.xml", "header"},
}};

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";

constexpr std::string_view kPackageRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  PartMap parts;
  parts.emplace("[Content_Types].xml", make_shared_bytes(kContentTypes));
  parts.emplace("_rels/.rels", make_shared_bytes(kPackageRels));

  std::string main_rels =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::size_t start = 0;
  for (std::size_t index = 0; start <= input.size() && index <= kRelated.size(); ++index) {
    std::size_t end = input.find('\0', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view piece = input.substr(start, end - start);
    start = end + 1;
    if (index == 0) {
      parts.emplace("word/document.xml", make_shared_bytes(piece));
      continue;
    }
    const RelatedPart& related = kRelated[index - 1];
    parts.emplace(std::string(related.name), make_shared_bytes(piece));
    main_rels += "<Relationship Id=\"rId" + std::to_string(index) +
                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                 std::string(related.type) + "\" Target=\"" + std::string(related.name.substr(5)) + "\"/>";
  }
  main_rels += "</Relationships>";
  parts.emplace("word/_rels/document.xml.rels", make_shared_bytes(main_rels));

  (void)read_docx_package(parts);
  return 0;
}
