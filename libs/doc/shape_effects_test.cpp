#include "doc/shape_effects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "doc/float.hpp"

namespace quiltavel::doc::shape_effects_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ShapeEffects, ClampsShadowAndDropsEmptyGlowAndSoftEdge) {
    ShapeEffects e;
    e.shadow = Shadow{.color = {}, .transparency = kNaN, .blur = 500, .distance = -3, .angle = -90};
    e.glow = Glow{.color = {}, .size = 200, .transparency = kNaN};
    e.soft_edge = 0.0f;
    const ShapeEffects c = clamp_effect_params(e);
    ASSERT_TRUE(c.shadow);
    EXPECT_EQ(c.shadow->transparency, 60.0f);
    EXPECT_EQ(c.shadow->blur, 100.0f);
    EXPECT_EQ(c.shadow->distance, 0.0f);
    EXPECT_EQ(c.shadow->angle, 270.0f);
    ASSERT_TRUE(c.glow);
    EXPECT_EQ(c.glow->size, 150.0f);
    EXPECT_EQ(c.glow->transparency, 60.0f);
    EXPECT_FALSE(c.soft_edge);

    for (const float size : {0.0f, -4.0f, kNaN}) {
        ShapeEffects g;
        g.glow = Glow{.color = {}, .size = size, .transparency = 0};
        EXPECT_FALSE(clamp_effect_params(g).glow) << size;
    }
}

TEST(ShapeEffects, AngleNormalisation) {
    EXPECT_EQ(normalize_effect_angle(720.0f), 0.0f);
    EXPECT_EQ(normalize_effect_angle(-90.0f), 270.0f);
    EXPECT_EQ(normalize_effect_angle(kNaN), 45.0f);
    EXPECT_EQ(normalize_effect_angle(-1e-9f), 0.0f);  // rounds up to 360
    EXPECT_FLOAT_EQ(normalize_effect_angle(1e9f), std::fmod(1'000'000.0f, 360.0f));
}

TEST(ShapeEffects, Extent) {
    ShapeEffects glow;
    glow.glow = Glow{.color = {}, .size = 5, .transparency = 0};
    EXPECT_EQ(glow.extent(), (std::array<float, 4>{5, 5, 5, 5}));

    ShapeEffects shadow;
    shadow.shadow = Shadow{.color = {}, .transparency = 0, .blur = 10, .distance = 4, .angle = 0};
    EXPECT_EQ(shadow.extent(), (std::array<float, 4>{1, 5, 9, 5}));

    ShapeEffects soft;
    soft.soft_edge = 20.0f;
    EXPECT_EQ(soft.extent(), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST(ShapeEffects, ShadowOffsetAndPresets) {
    const Shadow down{.color = {}, .transparency = 0, .blur = 0, .distance = 300, .angle = 90};
    const auto [dx, dy] = down.offset();
    EXPECT_NEAR(dx, 0.0f, 1e-4f);
    EXPECT_NEAR(dy, 200.0f, 1e-4f);

    const auto right = Shadow::preset("offsetBottomRight");
    ASSERT_TRUE(right);
    EXPECT_EQ(*right, (Shadow{.color = Rgb{0, 0, 0}, .transparency = 60, .blur = 4, .distance = 3, .angle = 45}));
    const auto center = Shadow::preset("offsetCenter");
    ASSERT_TRUE(center);
    EXPECT_EQ(center->blur, 5.0f);
    EXPECT_EQ(center->distance, 0.0f);
    EXPECT_EQ(Shadow::preset("OffsetRight"), std::nullopt);
}

TEST(LineDash, ParseAndPattern) {
    EXPECT_TRUE(LineDash::parse("solid").is<LineDash::Solid>());
    EXPECT_TRUE(LineDash::parse("SysDot").is<LineDash::Solid>());
    EXPECT_TRUE(LineDash::parse("sysDot").is<LineDash::SystemDot>());
    EXPECT_TRUE(LineDash::parse("lgDashDotDot").is<LineDash::LongDashDotDot>());

    EXPECT_EQ(LineDash(LineDash::Dash{}).pattern(2.0f), (std::vector<float>{8, 6}));
    EXPECT_EQ(LineDash(LineDash::Dash{}).pattern(kNaN), (std::vector<float>{3, 2.25f}));
    EXPECT_TRUE(LineDash(LineDash::Solid{}).pattern(1.0f).empty());
    EXPECT_EQ(LineDash(LineDash::SystemDashDot{}).pattern(0.0f), (std::vector<float>{0.75f, 0.25f, 0.25f, 0.25f}));

    LineDash::Custom custom;
    for (std::uint32_t i = 0; i < 70; ++i) custom.pairs.emplace_back(100'000, 0);
    const std::vector<float> lengths = LineDash(custom).pattern(2.0f);
    ASSERT_EQ(lengths.size(), 128u);
    EXPECT_EQ(lengths[0], 2.0f);
    EXPECT_EQ(lengths[1], 0.01f);  // a zero gap is clamped up
}

TEST(FloatGeometry, EffectExtentsAndRotationOverhang) {
    Float f;
    f.effect = {-3.0f, kNaN, 2000.0f, 12.5f};
    EXPECT_EQ(f.effect_extents(), (std::array<float, 4>{0, 0, 1584, 12.5f}));

    f.rot = 90.0f;
    auto [dx, dy] = f.rotation_overhang(100, 10);
    EXPECT_NEAR(dx, -45.0f, 1e-3f);
    EXPECT_NEAR(dy, 45.0f, 1e-3f);
    f.rot = -270.0f;
    std::tie(dx, dy) = f.rotation_overhang(100, 10);
    EXPECT_NEAR(dx, -45.0f, 1e-3f);
    f.rot = kNaN;
    std::tie(dx, dy) = f.rotation_overhang(100, kNaN);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
}

TEST(FadeBands, SingleBandAndLayeredBands) {
    EXPECT_EQ(fade_bands(0, 0.1f, 0.5f), (std::vector<FadeBand>{{0.05f, 0.5f}}));
    const auto bands = fade_bands(0, 3, 1);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_FLOAT_EQ(bands[0].position, 2.5f);
    EXPECT_FLOAT_EQ(bands[1].position, 1.5f);
    EXPECT_FLOAT_EQ(bands[2].position, 0.5f);
    EXPECT_NEAR(bands[0].opacity, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(bands[1].opacity, 0.5f, 1e-6f);
    EXPECT_NEAR(bands[2].opacity, 1.0f, 1e-6f);
    EXPECT_EQ(fade_bands(0, 100, 0.5f).size(), 12u);
    EXPECT_TRUE(fade_bands(0, 3, 0).empty());
    EXPECT_TRUE(fade_bands(0, 3, kNaN).empty());
}

}  // namespace
}  // namespace quiltavel::doc::shape_effects_test
