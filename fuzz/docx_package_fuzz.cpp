// Opens arbitrary bytes as a Word package: the encrypted-package probe and
// descriptor check, the zip reader with its limits, the map check, content
// types, relationships and the XML part parser on every part; then the whole
// open, which inflates a large main part while it reads it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "docx/crypto/encrypted_package.hpp"
#include "docx/package/content_types.hpp"
#include "docx/package/relationships.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/read/open_package.hpp"
#include "docx/xml/xml_parser.hpp"

using namespace quiltavel::docx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (is_encrypted_package(bytes)) {
    // Without a password the descriptor is validated but no key is derived,
    // so a hostile spin count costs nothing here.
    (void)decrypt_agile_package(bytes, std::nullopt);
    return 0;
  }
  (void)parse_xml_part(bytes);
  auto parts = open_zip_package(bytes);
  if (!parts) return 0;
  if (!validate_part_map(*parts)) return 0;
  const ContentTypes types = read_content_types(*parts);
  for (const auto& [name, part] : *parts) {
    (void)types.content_type_of(name);
    (void)parse_xml_part(std::span<const std::uint8_t>(*part));
  }
  const auto package_relationships = read_relationships(*parts, "");
  for (const Relationship& rel : package_relationships) {
    if (!rel.external) (void)read_relationships(*parts, rel.target);
  }
  (void)open_docx_bytes(bytes);
  return 0;
}
