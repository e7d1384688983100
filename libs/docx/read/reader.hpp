#pragma once

// The DOCX reader's main: a package (part name to bytes) into a Document.

#include <expected>

#include "doc/document.hpp"
#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

// Fatal: a failed package check, a missing or unparsable main part, a main
// part whose root is not w:document. Unreadable related parts are skipped with
// a warning.
std::expected<doc::Document, DocxError> read_docx_package(const PartMap& package);

}  // namespace quiltavel::docx
