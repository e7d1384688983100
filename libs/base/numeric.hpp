#pragma once

// Guards for numbers read from documents, where any float may be NaN or
// infinite and any count may be huge.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quiltavel::base {

// `v`, or 0 where `v` is NaN or infinite.
inline float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

// `v` where it is a finite positive size, else 0.
inline float size_or_zero(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// `a + b`, or the largest value where the sum would wrap.
inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// A key whose integer order is the IEEE total order of the floats: -NaN,
// -infinity, negative numbers, -0, +0, positive numbers, +infinity, NaN.
inline std::int32_t total_order_key(float value) {
  const auto bits = std::bit_cast<std::int32_t>(value);
  return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

// Whether `a` comes before `b` in the IEEE total order.
inline bool total_less(float a, float b) { return total_order_key(a) < total_order_key(b); }

inline constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

}  // namespace quiltavel::base
