#pragma once

// The entry points that turn the bytes of a Word file into a Document.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "doc/document.hpp"
#include "docx/docx_error.hpp"

namespace quiltavel::docx {

enum class WordPackageKind { Docx, Docm, Dotx, Dotm, Other };

// A zip package; an encrypted package fails with PasswordRequired.
std::expected<doc::Document, DocxError> open_docx_bytes(std::span<const std::uint8_t> bytes);

// An encrypted package opened with the password; other bytes as open_docx_bytes.
std::expected<doc::Document, DocxError> open_encrypted_package(std::span<const std::uint8_t> bytes,
                                                               std::optional<std::string_view> password);

// One XML file: a Flat OPC document or a Word 2003 XML document.
std::expected<doc::Document, DocxError> open_package_any(std::span<const std::uint8_t> bytes);

// A Flat OPC document, unpacked and read.
std::expected<doc::Document, DocxError> read_flat_opc(std::span<const std::uint8_t> bytes);

// A file extension (without the dot) to a package kind.
WordPackageKind word_package_kind(std::string_view extension);

}  // namespace quiltavel::docx
