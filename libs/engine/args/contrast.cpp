#include "engine/args/contrast.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::engine {

namespace {

// The linear light of one 8-bit sRGB channel.
double linear_channel(std::uint32_t channel) {
    const double s = static_cast<double>(channel & 0xFFu) / 255.0;
    if (s <= 0.04045) return s / 12.92;
    return std::pow((s + 0.055) / 1.055, 2.4);
}

double relative_luminance(std::uint32_t packed) {
    return 0.2126 * linear_channel(packed) + 0.7152 * linear_channel(packed >> 8) +
           0.0722 * linear_channel(packed >> 16);
}

}  // namespace

double contrast_ratio(std::uint32_t a, std::uint32_t b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace quiltavel::engine
