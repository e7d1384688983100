#include "docx/read/open_package.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/crypto/encrypted_package.hpp"
#include "docx/crypto/secret_bytes.hpp"
#include "docx/package/flat_opc.hpp"
#include "docx/package/part_checksums.hpp"
#include "docx/package/part_inflater.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/read/main_part_stream.hpp"
#include "docx/read/reader.hpp"
#include "docx/text_util.hpp"
#include "docx/w2003/wordml_import.hpp"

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

// Large XML parts are left deflated while the package is unzipped: the main
// part is inflated by the worker that tokenises it, a piece ahead of the
// tokenizer, so that reading starts before it is all inflated (and the
// worker reads what it has just written); any other is inflated here.
bool defers_part(std::string_view name, std::uint64_t declared) {
  constexpr std::string_view kXml = ".xml";
  return declared >= kThreadedParseBytes && name.size() >= kXml.size() &&
         ascii_iequals(name.substr(name.size() - kXml.size()), kXml);
}

// Reads an unzipped package; none when a deferred part turned out another
// size than it declares, or damaged, for the caller to open the package
// again without deferring (which reports such parts as it always has).
std::optional<std::expected<doc::Document, DocxError>> read_unzipped(UncheckedZipPackage& package) {
  std::vector<std::unique_ptr<PartInflater>> inflaters;
  for (DeferredPart& part : package.deferred) {
    inflaters.push_back(std::make_unique<PartInflater>(std::move(part)));
    package.parts.insert_or_assign(inflaters.back()->name(), inflaters.back()->bytes());
  }
  const SharedBytes main_bytes =
      inflaters.empty() ? nullptr : find_part(package.parts, main_part_name(package.parts));
  PartInflater* main = nullptr;
  for (const auto& inflater : inflaters) {
    if (inflater->bytes() == main_bytes) {
      main = inflater.get();
    } else if (inflater->finish() != PartInflater::Outcome::Intact) {
      return std::nullopt;
    }
  }
  // The parts' checksums are compared while they are read; a part that fails
  // its comparison discards whatever was read, so the fault reported is the
  // damaged part, not what reading it made of its bytes.
  PartChecksumCheck check(std::move(package.checksums));
  auto document = read_docx_package(package.parts, main);
  auto checked = check.wait();
  if (main && main->outcome() != PartInflater::Outcome::Intact) return std::nullopt;
  if (!checked) return std::unexpected(checked.error());
  return document;
}

std::expected<doc::Document, DocxError> open_zip(std::span<const std::uint8_t> bytes) {
  auto package = open_zip_package_unchecked(bytes, defers_part);
  if (package) {
    if (auto read = read_unzipped(*package)) return std::move(*read);
  }
  // A fault, or a deferred part that was not as it declared: the ordinary
  // open, which finds and reports faults entry by entry, in order.
  package = open_zip_package_unchecked(bytes);
  if (!package) return std::unexpected(package.error());
  return std::move(*read_unzipped(*package));  // nothing deferred: always read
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
  switch (probe_xml_flavour(bytes)) {
    case XmlFlavour::FlatOpc:
      return read_flat_opc(bytes);
    case XmlFlavour::WordMl2003: {
      auto parts = read_wordml2003(bytes);
      if (!parts) return std::unexpected(parts.error());
      return read_docx_package(*parts);
    }
    case XmlFlavour::Unknown:
      break;
  }
  return std::unexpected(DocxError{DocxError::NotWordXml{}});
}

std::expected<doc::Document, DocxError> read_flat_opc(std::span<const std::uint8_t> bytes) {
  auto parts = read_flat_opc_parts(bytes);
  if (!parts) return std::unexpected(parts.error());
  return read_docx_package(*parts);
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
