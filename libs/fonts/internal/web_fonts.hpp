#pragma once

// Decoding of WOFF and WOFF2 web fonts into plain sfnt bytes.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quiltavel::fonts::internal {

// The decoded font, or the decoder's message ("damaged file" when the
// decoder fails without one).
std::expected<std::vector<std::uint8_t>, std::string> decode_web_font(
    std::span<const std::uint8_t> bytes);

}  // namespace quiltavel::fonts::internal
