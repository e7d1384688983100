#pragma once

// Saving a document as a WordprocessingML package (.docx, .docm, .dotx,
// .dotm), plain or encrypted with a password.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "docx/docx_error.hpp"
#include "docx/package/zip_writer.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::docx {

// Bit 0 set: the package may carry a VBA project.
enum class DocxKind : std::uint8_t { Document = 0, MacroDocument = 1, Template = 2, MacroTemplate = 3 };

// "docx", "docm", "dotx", "dotm" in any ASCII case; none for anything else.
std::optional<DocxKind> docx_kind_for_extension(std::string_view extension);

// Every part of the package in its final order ("[Content_Types].xml",
// "_rels/.rels", "word/document.xml", its relationships, then the rest in the
// order written). Reads the document and never changes it; cannot fail.
WrittenParts write_docx_parts(const doc::Document& document, DocxKind kind);

// The zipped package; only the zip writer's failure is an error.
std::expected<PartBytes, DocxError> write_docx_file(const doc::Document& document, DocxKind kind);

// The package encrypted with the password (agile encryption, AES-256 and
// SHA-512, 100,000 spins): an empty password or one of more than 255
// characters is refused, as is a package for which no strong random key
// could be drawn.
std::expected<PartBytes, DocxError> write_encrypted_docx_file(const doc::Document& document, DocxKind kind,
                                                              std::string_view password);

}  // namespace quiltavel::docx
