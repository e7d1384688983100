// WordArt warps: the geometry of the presets and the mapping of points.

#include "layout/drawing/warped_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::layout::warped_text_test {
namespace {

doc::TextWarp warp_of(std::string preset, std::optional<std::int64_t> adj = std::nullopt) {
    doc::TextWarp warp;
    warp.preset = std::move(preset);
    if (adj) warp.adj.push_back(doc::TextWarp::Adjustment{"adj", *adj});
    return warp;
}

const Rect kBox{100, 200, 300, 100};

TEST(TextWarpGeometry, PresetsAmountsAndSmallBoxes) {
    EXPECT_FALSE(text_warp_geometry(warp_of("textPlain"), kBox, 0.2f).has_value());
    EXPECT_FALSE(text_warp_geometry(warp_of("textInflate"), Rect{0, 0, 0.5f, 10}, 0.2f).has_value());
    const auto inflate = text_warp_geometry(warp_of("textInflate"), kBox, 0.2f);
    ASSERT_TRUE(inflate.has_value());
    EXPECT_FLOAT_EQ(std::get<TextWarpGeometry::Envelope>(inflate->value).amount, 0.3f);
    // An amount above the preset's largest is lowered to it, a negative one raised to 0.
    EXPECT_FLOAT_EQ(std::get<TextWarpGeometry::Envelope>(text_warp_geometry(warp_of("textInflate", 90000), kBox, 0.2f)->value).amount, 0.45f);
    EXPECT_FLOAT_EQ(std::get<TextWarpGeometry::Envelope>(text_warp_geometry(warp_of("textSlantUp", -5), kBox, 0.2f)->value).amount, 0.0f);
    const auto arch = text_warp_geometry(warp_of("textArchUp"), kBox, 0.2f);
    ASSERT_TRUE(arch.has_value());
    const auto& a = std::get<TextWarpGeometry::Arc>(arch->value);
    EXPECT_TRUE(a.up);
    EXPECT_NEAR(a.start, std::numbers::pi, 1e-5);
    EXPECT_NEAR(a.sweep, -std::numbers::pi, 1e-5);
    EXPECT_FLOAT_EQ(a.band, 0.6f);  // π × 0.2 is past the widest band
    const auto thin = text_warp_geometry(warp_of("textArchUp"), kBox, 0.1f);
    EXPECT_NEAR(std::get<TextWarpGeometry::Arc>(thin->value).band, std::numbers::pi * 0.1, 1e-5);
}

TEST(WarpMap, EnvelopeAndArc) {
    // A slant up raises the left end: the top edge at u = 0 lies a × the height down.
    const auto slant = text_warp_geometry(warp_of("textSlantUp"), kBox, 0.2f);
    const Point top_left = warp_map(*slant, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(top_left.x, 100.0f);
    EXPECT_NEAR(top_left.y, 200.0f + 0.4f * 100.0f, 1e-4);
    const Point bottom_right = warp_map(*slant, 1.0f, 1.0f);
    EXPECT_NEAR(bottom_right.y, 200.0f + (1.0f - 0.4f) * 100.0f, 1e-4);
    // The arch's middle top stands at the top of the ellipse.
    const auto arch = text_warp_geometry(warp_of("textArchUp"), kBox, 0.2f);
    const Point crown = warp_map(*arch, 0.5f, 0.0f);
    EXPECT_NEAR(crown.x, 250.0f, 1e-3);
    EXPECT_NEAR(crown.y, 200.0f, 1e-3);
    // Non-finite inputs count as 0.
    EXPECT_EQ(warp_map(*slant, NAN, NAN), top_left);
}

}  // namespace
}  // namespace quiltavel::layout::warped_text_test
