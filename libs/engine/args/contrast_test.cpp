#include "engine/args/contrast.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace quiltavel::engine::contrast_test {
namespace {

TEST(ContrastRatio, ExtremesAndSymmetry) {
    EXPECT_DOUBLE_EQ(contrast_ratio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_EQ(contrast_ratio(0x3366CC, 0x3366CC), 1.0);
    // The top byte is not part of the colour.
    EXPECT_EQ(contrast_ratio(0xFF000000, 0x00FFFFFF), contrast_ratio(0x000000, 0xFFFFFF));
    EXPECT_EQ(contrast_ratio(0x123456, 0xABCDEF), contrast_ratio(0xABCDEF, 0x123456));
}

// Red sits in the lowest byte: pure red and pure blue have very different luminance.
TEST(ContrastRatio, ChannelOrderAndWeights) {
    EXPECT_NEAR(contrast_ratio(0x0000FF, 0x000000), (0.2126 + 0.05) / 0.05, 1e-12);
    EXPECT_NEAR(contrast_ratio(0xFF0000, 0x000000), (0.0722 + 0.05) / 0.05, 1e-12);
    EXPECT_NEAR(contrast_ratio(0x00FF00, 0x000000), (0.7152 + 0.05) / 0.05, 1e-12);
}

// Channel 10 lies below the 0.04045 knee (linear part), 11 above it (power part).
TEST(ContrastRatio, BothBranchesOfTheChannelCurve) {
    const double ten = 10.0 / 255.0 / 12.92;
    const double eleven = std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(contrast_ratio(0x0A0A0A, 0x000000), (ten + 0.05) / 0.05, 1e-12);
    EXPECT_NEAR(contrast_ratio(0x0B0B0B, 0x000000), (eleven + 0.05) / 0.05, 1e-12);
}

}  // namespace
}  // namespace quiltavel::engine::contrast_test
