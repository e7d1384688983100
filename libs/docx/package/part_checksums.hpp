#pragma once

// The CRC-32 comparison of unzipped parts, kept apart from the unzipping so
// that a reader can make it on another thread while it reads the parts.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "docx/docx_error.hpp"
#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

// A part whose bytes are still to be compared with the CRC-32 its zip entry
// records.
struct PartChecksum {
  std::string name;
  SharedBytes bytes;
  std::uint32_t expected = 0;
};

// DocxError::Zip naming the first part whose bytes do not match.
std::expected<void, DocxError> check_part_checksums(std::span<const PartChecksum> checksums);

// Compares the checksums on a thread of its own when they cover enough bytes
// to be worth one, else at once. The bytes are only read, so the caller may
// read them meanwhile; it must not trust what it made of them before wait()
// has succeeded.
class PartChecksumCheck {
 public:
  explicit PartChecksumCheck(std::vector<PartChecksum> checksums);
  PartChecksumCheck(const PartChecksumCheck&) = delete;
  PartChecksumCheck& operator=(const PartChecksumCheck&) = delete;
  ~PartChecksumCheck();

  // The outcome, once the comparison has ended.
  std::expected<void, DocxError> wait();

 private:
  std::vector<PartChecksum> checksums_;
  std::expected<void, DocxError> result_;
  std::jthread thread_;
};

}  // namespace quiltavel::docx
