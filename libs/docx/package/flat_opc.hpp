#pragma once

// Single-file XML forms of a Word document: telling a Flat OPC package from a
// Word 2003 XML document, and unpacking a Flat OPC package into a part map.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"
#include "docx/package/zip_writer.hpp"

namespace quiltavel::docx {

inline constexpr std::string_view kFlatOpcNamespace = "http://schemas.microsoft.com/office/2006/xmlPackage";
inline constexpr std::string_view kWordMl2003Namespace = "http://schemas.microsoft.com/office/word/2003/wordml";

enum class XmlFlavour { FlatOpc, WordMl2003, Unknown };

// The flavour named by the first element of the document; never fails.
XmlFlavour probe_xml_flavour(std::span<const std::uint8_t> bytes);

// The parts of a Flat OPC document, with a content-types part generated from
// the parts' content types when the document carries none. Fails with Limit,
// NotWord or Xml; nothing partial is returned.
std::expected<PartMap, DocxError> read_flat_opc_parts(std::span<const std::uint8_t> bytes);

// The written parts of a package as one Flat OPC document: XML parts inline
// (without their declaration), every other part in base64 lines of 76
// characters; "[Content_Types].xml" gives the parts' content types and is
// not written itself.
std::string flat_opc_bytes(const WrittenParts& parts);

// The text of a single-file XML document as UTF-8: UTF-16 with a byte-order
// mark is converted into `storage`, a UTF-8 byte-order mark is skipped.
std::string_view single_file_xml_text(std::span<const std::uint8_t> bytes, std::string& storage);

}  // namespace quiltavel::docx
