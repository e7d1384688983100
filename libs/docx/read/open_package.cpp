#include "docx/read/open_package.hpp"

#include <string>
#include <utility>

#include "docx/crypto/encrypted_package.hpp"
#include "docx/crypto/secret_bytes.hpp"
#include "docx/package/part_checksums.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/read/reader.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint64_t kMaxXmlFileBytes = 1'073'741'824;

// Zeroes the plaintext package over its whole allocation when the open ends.
class PlaintextGuard {
 public:
  explicit PlaintextGuard(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  PlaintextGuard(const PlaintextGuard&) = delete;
  PlaintextGuard& operator=(const PlaintextGuard&) = delete;
  ~PlaintextGuard() { wipe_bytes(bytes_); }

 private:
  std::vector<std::uint8_t>& bytes_;
};

std::expected<doc::Document, DocxError> open_zip(std::span<const std::uint8_t> bytes) {
  auto package = open_zip_package_unchecked(bytes);
  if (!package) return std::unexpected(package.error());
  // The parts' checksums are compared while they are read; a part that fails
  // its comparison discards whatever was read, so the fault reported is the
  // damaged part, not what reading it made of its bytes.
  PartChecksumCheck check(std::move(package->checksums));
  auto document = read_docx_package(package->parts);
  if (auto checked = check.wait(); !checked) return std::unexpected(checked.error());
  return document;
}

}  // namespace

std::expected<doc::Document, DocxError> open_docx_bytes(std::span<const std::uint8_t> bytes) {
  if (is_encrypted_package(bytes)) return open_encrypted_package(bytes, std::nullopt);
  return open_zip(bytes);
}

std::expected<doc::Document, DocxError> open_encrypted_package(std::span<const std::uint8_t> bytes,
                                                               std::optional<std::string_view> password) {
  if (!is_encrypted_package(bytes)) return open_zip(bytes);
  auto plaintext = decrypt_agile_package(bytes, password);
  if (!plaintext) return std::unexpected(plaintext.error());
  PlaintextGuard guard(*plaintext);
  return open_zip(*plaintext);
}

std::expected<doc::Document, DocxError> open_package_any(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxXmlFileBytes) {
    return std::unexpected(limit_error("XML file of " + std::to_string(bytes.size()) + " bytes"));
  }
  // Neither single-file form (Flat OPC, Word 2003 XML) has a converter in
  // this reader yet, so every input is answered as not recognised.
  return std::unexpected(DocxError{DocxError::NotWordXml{}});
}

WordPackageKind word_package_kind(std::string_view extension) {
  if (extension.size() != 4) return WordPackageKind::Other;
  const std::string lower = ascii_lower(extension);
  if (lower == "docx") return WordPackageKind::Docx;
  if (lower == "docm") return WordPackageKind::Docm;
  if (lower == "dotx") return WordPackageKind::Dotx;
  if (lower == "dotm") return WordPackageKind::Dotm;
  return WordPackageKind::Other;
}

}  // namespace quiltavel::docx
