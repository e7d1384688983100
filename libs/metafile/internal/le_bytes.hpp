#pragma once

// Bounded little-endian reads of outside bytes. A read that does not fit
// yields 0, so callers check sizes first wherever a missing field matters.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace quiltavel::metafile::internal {

using Bytes = std::span<const std::uint8_t>;

// True when `length` bytes starting at `offset` lie inside `bytes`.
inline bool fits(Bytes bytes, std::uint64_t offset, std::uint64_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

inline std::uint16_t u16_at(Bytes b, std::uint64_t off) {
  if (!fits(b, off, 2)) return 0;
  return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}

inline std::int16_t i16_at(Bytes b, std::uint64_t off) { return static_cast<std::int16_t>(u16_at(b, off)); }

inline std::uint32_t u32_at(Bytes b, std::uint64_t off) {
  if (!fits(b, off, 4)) return 0;
  return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
         (static_cast<std::uint32_t>(b[off + 2]) << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

inline std::int32_t i32_at(Bytes b, std::uint64_t off) { return static_cast<std::int32_t>(u32_at(b, off)); }

inline float f32_at(Bytes b, std::uint64_t off) { return std::bit_cast<float>(u32_at(b, off)); }

}  // namespace quiltavel::metafile::internal
