#pragma once

// The CRC-32 that zip entries carry. libdeflate computes it with carry-less
// multiplication where the processor has it, several times faster than
// zlib's table-driven loop; every part of an opened package passes through it.

#include <cstdint>
#include <span>

#include <libdeflate.h>

namespace quiltavel::docx {

// The checksum of `bytes` continued from `crc` (0 to start).
inline std::uint32_t zip_crc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
  return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace quiltavel::docx
