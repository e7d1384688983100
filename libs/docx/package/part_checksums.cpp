#include "docx/package/part_checksums.hpp"

#include <zip.h>

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "docx/package/zip_crc.hpp"

namespace quiltavel::docx {

namespace {

// Below this many bytes, starting and joining a thread costs about as much as
// the comparison itself.
constexpr std::uint64_t kThreadedCheckBytes = 256 * 1024;

// libzip's own text for a checksum fault, so that a part reads the same
// whichever side compared it.
std::string crc_fault_text() {
  zip_error_t error;
  zip_error_init_with_code(&error, ZIP_ER_CRC);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

std::expected<void, DocxError> check_part_checksums(std::span<const PartChecksum> checksums) {
  for (const PartChecksum& checksum : checksums) {
    const PartBytes& bytes = *checksum.bytes;
    const std::uint32_t crc = zip_crc32(0, bytes);
    if (crc != checksum.expected) {
      return std::unexpected(zip_error(fmt::format("unreadable package part {}: {}", checksum.name, crc_fault_text())));
    }
  }
  return {};
}

PartChecksumCheck::PartChecksumCheck(std::vector<PartChecksum> checksums) : checksums_(std::move(checksums)) {
  std::uint64_t total = 0;
  for (const PartChecksum& checksum : checksums_) total += checksum.bytes->size();
  if (total >= kThreadedCheckBytes) {
    try {
      thread_ = std::jthread([this] { result_ = check_part_checksums(checksums_); });
      return;
    } catch (const std::system_error&) {
      // No thread to be had: compare them here.
    }
  }
  result_ = check_part_checksums(checksums_);
}

PartChecksumCheck::~PartChecksumCheck() = default;

std::expected<void, DocxError> PartChecksumCheck::wait() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

}  // namespace quiltavel::docx
