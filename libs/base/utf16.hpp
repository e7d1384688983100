#pragma once

#include <string>

namespace quiltavel::base {

// Appends the UTF-16 form of `c`: one unit up to U+FFFF, a surrogate pair
// above. `c` is a scalar value, as decode_utf8 gives.
void append_utf16(std::u16string& out, char32_t c);

}  // namespace quiltavel::base
