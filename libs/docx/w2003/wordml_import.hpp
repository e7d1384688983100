#pragma once

// Word 2003 XML (one file whose root is w:wordDocument) to the parts of a
// transitional WordprocessingML package, for the DOCX reader to read.

#include <cstdint>
#include <expected>
#include <span>

#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

// The package the document stands for. Fails on malformed XML and the
// parser's limits, on a root other than w:wordDocument (NotWord) and on the
// picture size limits (Limit); nothing partial is returned.
std::expected<PartMap, DocxError> read_wordml2003(std::span<const std::uint8_t> bytes);

}  // namespace quiltavel::docx
