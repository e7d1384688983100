#pragma once

// The Unicode White_Space property: tab to carriage return, space, NEL,
// no-break space, ogham space, the spaces U+2000 to U+200A, the line and
// paragraph separators, the narrow no-break space, the medium mathematical
// space and the ideographic space.

namespace quiltavel::base {

constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace quiltavel::base
