#pragma once

// The DOCX reader's main: a package (part name to bytes) into a Document.

#include <expected>
#include <string>

#include "doc/document.hpp"
#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"
#include "docx/xml/arriving_text.hpp"

namespace quiltavel::docx {

// Fatal: a failed package check, a missing or unparsable main part, a main
// part whose root is not w:document. Unreadable related parts are skipped with
// a warning.
std::expected<doc::Document, DocxError> read_docx_package(const PartMap& package);

// The same, with the main part's bytes still arriving into `main_part`'s
// buffer (which is the map's entry for it; otherwise it is not used): the
// body is read as they arrive. They have all arrived when this returns.
std::expected<doc::Document, DocxError> read_docx_package(const PartMap& package, ArrivingText* main_part);

// The name of the main part: the target of the package's officeDocument
// relationship, or "word/document.xml".
std::string main_part_name(const PartMap& package);

}  // namespace quiltavel::docx
