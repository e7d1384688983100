#include "doc/text_effects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quiltavel::doc::text_effects_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TextEffects with_shadow_angle(float angle) {
    TextEffects fx;
    fx.shadow = Shadow{Rgb{}, 10.0f, 1.0f, 1.0f, angle, false};
    return fx;
}

TEST(TextEffectsSanitize, ShadowAngleIsNormalised) {
    struct Case {
        const char* name;
        float angle;
        float expected;
    };
    const Case cases[] = {
        {"negative", -30.0f, 330.0f},   {"above a turn", 725.0f, 5.0f}, {"infinite", kInf, 45.0f},
        {"NaN", kNaN, 45.0f},           {"tiny negative", -0.00001f, 0.0f},
        {"huge", 5e9f, std::fmod(1'000'000.0f, 360.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEffects out = TextEffects::sanitize(with_shadow_angle(c.angle));
        ASSERT_TRUE(out.shadow);
        EXPECT_EQ(out.shadow->angle, c.expected);
    }
}

TEST(TextEffectsSanitize, ClampsAndDefaultsEveryPart) {
    TextEffects fx;
    fx.outline = TextOutline{Rgb{1, 2, 3}, 35.0f, -4.0f};
    fx.shadow = Shadow{Rgb{4, 5, 6}, kNaN, 500.0f, -1.0f, 10.0f, true};
    fx.reflection = Reflection{kNaN, kNaN, 150.0f, -kInf};
    TextEffects out = TextEffects::sanitize(fx);
    EXPECT_EQ(out.outline, (TextOutline{Rgb{1, 2, 3}, 20.0f, 0.0f}));
    EXPECT_EQ(out.shadow, (Shadow{Rgb{4, 5, 6}, 60.0f, 100.0f, 0.0f, 10.0f, true}));
    EXPECT_EQ(out.reflection, (Reflection{50.0f, 50.0f, 100.0f, 0.0f}));

    fx.outline->width = kNaN;
    EXPECT_EQ(TextEffects::sanitize(fx).outline->width, 0.75f);
}

TEST(TextEffectsSanitize, GlowWithoutSizeDisappears) {
    for (float size : {0.0f, -3.0f, kNaN}) {
        SCOPED_TRACE(size);
        TextEffects fx;
        fx.glow = Glow{Rgb{255, 0, 0}, size, 20.0f};
        fx.reflection = Reflection{};
        TextEffects out = TextEffects::sanitize(fx);
        EXPECT_FALSE(out.glow);
        EXPECT_TRUE(out.reflection);
    }
    TextEffects big;
    big.glow = Glow{Rgb{}, 400.0f, kInf};
    EXPECT_EQ(TextEffects::sanitize(big).glow, (Glow{Rgb{}, 150.0f, 60.0f}));
}

TEST(TextFillSanitize, GradientKeepsFirstTenStopsSortedStably) {
    TextFill::Gradient g;
    for (int i = 0; i < 12; ++i) {
        const float pos = i < 10 ? static_cast<float>(90 - 10 * i) : 5.0f;
        g.stops.push_back(GradStop{pos, Rgb{static_cast<std::uint8_t>(i), 0, 0}, 0.0f});
    }
    g.stops[3].pos = g.stops[2].pos;  // equal positions keep their order
    g.angle = -90.0f;
    auto out = TextFill::sanitize(TextFill{g});
    ASSERT_TRUE(out);
    const auto& grad = std::get<TextFill::Gradient>(out->value);
    ASSERT_EQ(grad.stops.size(), 10u);
    for (std::size_t i = 1; i < grad.stops.size(); ++i) EXPECT_LE(grad.stops[i - 1].pos, grad.stops[i].pos);
    EXPECT_EQ(grad.stops[0].color.r, 9);
    // Stops 2 and 3 share position 70: 2 before 3.
    auto index_of = [&](std::uint8_t r) {
        for (std::size_t i = 0; i < grad.stops.size(); ++i)
            if (grad.stops[i].color.r == r) return i;
        return grad.stops.size();
    };
    EXPECT_LT(index_of(2), index_of(3));
    EXPECT_EQ(index_of(10), grad.stops.size());
    EXPECT_EQ(grad.angle, 270.0f);
}

TEST(TextFillSanitize, EmptyGradientRemovesTheFill) {
    TextEffects fx;
    fx.fill = TextFill{TextFill::Gradient{}};
    EXPECT_FALSE(TextEffects::sanitize(fx).fill);

    fx.fill = TextFill{TextFill::None{}};
    EXPECT_EQ(TextEffects::sanitize(fx).fill, TextFill{TextFill::None{}});

    fx.fill = TextFill{TextFill::Solid{Rgb{1, 1, 1}, 140.0f}};
    EXPECT_EQ(TextEffects::sanitize(fx).fill, (TextFill{TextFill::Solid{Rgb{1, 1, 1}, 100.0f}}));

    TextFill::Gradient g{{GradStop{kNaN, Rgb{}, kInf}}, kNaN};
    auto out = TextFill::sanitize(TextFill{g});
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (TextFill{TextFill::Gradient{{GradStop{0.0f, Rgb{}, 0.0f}}, 0.0f}}));
}

TEST(TextEffectsEquality, GradientStopOrderMatters) {
    const GradStop a{0.0f, Rgb{1, 0, 0}, 0.0f};
    const GradStop b{100.0f, Rgb{0, 0, 1}, 0.0f};
    EXPECT_NE((TextFill{TextFill::Gradient{{a, b}, 0.0f}}), (TextFill{TextFill::Gradient{{b, a}, 0.0f}}));
    EXPECT_EQ(TextEffects{}, TextEffects{});
}

TEST(TextEffectsOverlay, PresentPartsReplaceWhole) {
    TextEffects base;
    base.fill = TextFill{TextFill::Solid{Rgb{1, 1, 1}, 0.0f}};
    base.outline = TextOutline{Rgb{2, 2, 2}, 1.0f, 0.0f};
    TextEffects other;
    other.outline = TextOutline{std::nullopt, 3.0f, 0.0f};
    base.overlay(other);
    EXPECT_EQ(base.fill, (TextFill{TextFill::Solid{Rgb{1, 1, 1}, 0.0f}}));
    EXPECT_EQ(base.outline, (TextOutline{std::nullopt, 3.0f, 0.0f}));
}

TEST(TextEffectPreset, UsesPaletteWithDefaultFallbackPerIndex) {
    const Rgb palette[] = {Rgb{1, 1, 1}, Rgb{2, 2, 2}, Rgb{3, 3, 3}};
    auto sunset = text_effect_preset("sunset", palette);
    ASSERT_TRUE(sunset);
    const auto& grad = std::get<TextFill::Gradient>(sunset->fill->value);
    ASSERT_EQ(grad.stops.size(), 2u);
    EXPECT_EQ(grad.stops[0], (GradStop{0.0f, Rgb{0xE9, 0x71, 0x32}, 0.0f}));
    EXPECT_EQ(grad.stops[1], (GradStop{100.0f, Rgb{0xA0, 0x2B, 0x93}, 0.0f}));
    EXPECT_EQ(grad.angle, 90.0f);
    EXPECT_EQ(sunset->outline, (TextOutline{Rgb{3, 3, 3}, 0.5f, 0.0f}));
    EXPECT_FALSE(sunset->shadow || sunset->glow || sunset->reflection);

    auto glowing = text_effect_preset("glowing", {});
    ASSERT_TRUE(glowing);
    EXPECT_EQ(glowing->fill, (TextFill{TextFill::Solid{Rgb{0xFF, 0xFF, 0xFF}, 0.0f}}));
    EXPECT_EQ(glowing->glow, (Glow{Rgb{0x15, 0x60, 0x82}, 6.0f, 55.0f}));

    auto shadowed = text_effect_preset("shadowed", {});
    ASSERT_TRUE(shadowed);
    EXPECT_EQ(shadowed->shadow, (Shadow{Rgb{0, 0, 0}, 55.0f, 3.0f, 3.0f, 45.0f, false}));

    auto hollow = text_effect_preset("hollow", {});
    ASSERT_TRUE(hollow);
    EXPECT_EQ(hollow->fill, TextFill{TextFill::None{}});
    EXPECT_EQ(hollow->outline, (TextOutline{Rgb{0x0E, 0x28, 0x41}, 1.0f, 0.0f}));

    for (const char* name : {"solid", "outlined", "gradient", "reflected"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(text_effect_preset(name, {}));
    }
    EXPECT_FALSE(text_effect_preset("Solid", palette));
    EXPECT_FALSE(text_effect_preset("", palette));
}

TEST(TextWarp, PresetsAreExactNames) {
    auto warp = TextWarp::from_preset("textArchUp");
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->preset, "textArchUp");
    EXPECT_TRUE(warp->adj.empty());
    EXPECT_FALSE(TextWarp::from_preset("TextArchUp"));
    EXPECT_TRUE(TextWarp::from_preset("textNoShape"));
    EXPECT_TRUE(TextWarp::from_preset("textCascadeDown"));
    EXPECT_TRUE(TextWarp::from_preset("textDeflateInflateDeflate"));
    EXPECT_FALSE(TextWarp::from_preset(""));
}

TEST(TextWarp, SetAdjValidatesClampsAndCaps) {
    TextWarp warp = *TextWarp::from_preset("textWave1");
    warp.set_adj("adj1", 2'000'000'000);
    EXPECT_EQ(warp.get_adj("adj1"), 100'000'000);
    warp.set_adj("adj-1", 5);
    warp.set_adj("", 5);
    warp.set_adj("abcdefghijklmnopq", 5);  // 17 characters
    EXPECT_EQ(warp.adj.size(), 1u);
    warp.set_adj("abcdefghijklmnop", -5'000'000'000);
    EXPECT_EQ(warp.get_adj("abcdefghijklmnop"), -100'000'000);
    for (int i = 2; i <= 7; ++i) warp.set_adj("adj" + std::to_string(i), i);
    ASSERT_EQ(warp.adj.size(), 8u);
    warp.set_adj("adj9", 9);
    EXPECT_FALSE(warp.get_adj("adj9"));
    warp.set_adj("adj1", 42);
    EXPECT_EQ(warp.get_adj("adj1"), 42);
    EXPECT_EQ(warp.adj.front().name, "adj1");
    EXPECT_FALSE(warp.get_adj("ADJ1"));
}

TEST(TextWarp, NormalizedRebuildsAdjustments) {
    TextWarp raw;
    raw.preset = "textPlain";
    raw.adj = {{"adj", 1}, {"bad name", 2}, {"big", 300'000'000}, {"adj", 4}};
    for (int i = 0; i < 10; ++i) raw.adj.push_back({"x" + std::to_string(i), i});
    auto clean = raw.normalized();
    ASSERT_TRUE(clean);
    ASSERT_EQ(clean->adj.size(), 8u);
    EXPECT_EQ(clean->adj[0], (TextWarp::Adjustment{"adj", 4}));
    EXPECT_EQ(clean->adj[1], (TextWarp::Adjustment{"big", 100'000'000}));
    EXPECT_EQ(clean->adj[7].name, "x5");

    raw.preset = "textUnknown";
    EXPECT_FALSE(raw.normalized());
}

}  // namespace
}  // namespace quiltavel::doc::text_effects_test
