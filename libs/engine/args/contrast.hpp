#pragma once

// The contrast of two colours by their relative luminance, as the accessibility
// check measures text against its shading.

#include <cstdint>

namespace quiltavel::engine {

// The contrast ratio (1 to 21) of two colours packed with red in the lowest byte, green in the next and blue in
// the third (the top byte is ignored); the order of the arguments does not matter.
double contrast_ratio(std::uint32_t a, std::uint32_t b);

}  // namespace quiltavel::engine
