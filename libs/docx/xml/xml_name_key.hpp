#pragma once

// A 64-bit key for an XML name as written, for the small open-addressed name
// tables of the parser and the tokenizer that runs ahead. A name of at most
// 8 bytes is its own key: it is read as one value, which tells it apart from
// every other name of its length, so a lookup compares two integers and never
// reads the name it found before. Longer names are hashed a word at a time,
// so that the hash does not wait on a chain of one step per byte; tables
// compare their bytes when the keys are equal.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quiltavel::docx {

namespace xml_name_key_detail {

inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The n <= 8 bytes at p, read without going past them, as a value that
// differs for different bytes of the same length, its low bits mixed so
// that they serve as a table index.
inline std::uint64_t load_short(const char* p, std::size_t n) {
  std::uint64_t value = 0;
  if (n >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    value = std::uint64_t{first} << 32 | last;
  } else if (n > 0) {
    const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    value = byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
  }
  // An invertible mix: equal values still mean equal bytes.
  value ^= value >> 29;
  value *= 0xBF58476D1CE4E5B9ull;
  return value ^ (value >> 32);
}

}  // namespace xml_name_key_detail

inline std::uint64_t xml_name_key(std::string_view name) {
  using namespace xml_name_key_detail;
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* p = name.data();
  std::size_t n = name.size();
  if (n <= 8) return load_short(p, n);
  std::uint64_t h = n * kMultiplier;
  for (; n > 8; p += 8, n -= 8) h = (h ^ load_word(p)) * kMultiplier;
  h = (h ^ load_short(p, n)) * kMultiplier;
  return h ^ (h >> 32);
}

// True when two names with equal keys are the same name: short names are
// told apart by their keys and lengths alone.
inline bool same_xml_name(std::uint64_t key, std::string_view a, std::uint64_t other_key, std::string_view b) {
  return key == other_key && a.size() == b.size() && (a.size() <= 8 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace quiltavel::docx
