#pragma once

#include <array>
#include <cstdint>

namespace quiltavel::base {

// The characters of the Mac Roman bytes 0x80 to 0xFF (code page 10000); the
// bytes below 0x80 are ASCII.
extern const std::array<std::uint16_t, 128> kMacRomanHigh;

// The character of one Mac Roman byte.
char32_t mac_roman_char(std::uint8_t byte);

}  // namespace quiltavel::base
