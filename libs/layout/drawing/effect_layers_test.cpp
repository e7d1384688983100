// The paint layers of text with effects.

#include "layout/drawing/effect_layers.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::effect_layers_test {
namespace {

// A 100 × 20 box as a path.
std::vector<fonts::PathElement> box_path() {
    return {fonts::MoveTo{{0, 0}}, fonts::LineTo{{100, 0}}, fonts::LineTo{{100, 20}}, fonts::LineTo{{0, 20}},
            fonts::Close{}};
}

const doc::Rgb kRun{10, 20, 30};

TEST(TextEffectLayers, NothingSetFillsInTheRunColour) {
    const auto layers = text_effect_layers(box_path(), doc::TextEffects{}, kRun, 0.5f);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].stroke, 0);
    EXPECT_EQ(layers[0].primary, 1);
    EXPECT_EQ(std::get<EffectSolid>(layers[0].paint), (EffectSolid{0.5f, kRun}));
    EXPECT_TRUE(text_effect_layers({}, doc::TextEffects{}, kRun, 1.0f).empty());
}

TEST(TextEffectLayers, HollowTextWithAThinOutline) {
    doc::TextEffects effects;
    effects.fill = doc::TextFill{doc::TextFill::None{}};
    effects.outline = doc::TextOutline{doc::Rgb{1, 2, 3}, 0.1f, 0.0f};
    const auto layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].stroke, 1);
    EXPECT_FLOAT_EQ(layers[0].width, 0.25f);
}

TEST(TextEffectLayers, ShadowStepsAndOrder) {
    doc::TextEffects effects;
    doc::Shadow shadow;
    shadow.color = doc::Rgb{128, 128, 128};
    shadow.distance = 2.0f;
    shadow.angle = 0.0f;
    effects.shadow = shadow;
    auto layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    ASSERT_EQ(layers.size(), 2u);  // the shadow's one fill, then the text
    EXPECT_EQ(layers[0].primary, 0);
    EXPECT_EQ(std::get<fonts::MoveTo>(layers[0].path[0]).p, (fonts::PathPoint{2, 0}));
    effects.shadow->blur = 3.0f;
    layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    EXPECT_EQ(layers.size(), 3u * 2u + 1u);
}

TEST(TextEffectLayers, GradientRunsAcrossTheBox) {
    doc::TextEffects effects;
    doc::TextFill::Gradient gradient;
    gradient.stops = {doc::GradStop{0, doc::Rgb{255, 0, 0}, 0}, doc::GradStop{100, doc::Rgb{0, 0, 255}, 0}};
    gradient.angle = 0.0f;
    effects.fill = doc::TextFill{gradient};
    auto layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    ASSERT_EQ(layers.size(), 1u);
    const auto& paint = std::get<EffectGradient>(layers[0].paint);
    EXPECT_EQ(paint.start, (std::pair<float, float>{0, 10}));
    EXPECT_EQ(paint.end, (std::pair<float, float>{100, 10}));
    effects.fill->value = doc::TextFill::Gradient{gradient.stops, 90.0f};
    layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    const auto& down = std::get<EffectGradient>(layers[0].paint);
    EXPECT_NEAR(down.start.first, 50.0f, 1e-3);
    EXPECT_NEAR(down.start.second, 0.0f, 1e-3);
    EXPECT_NEAR(down.end.second, 20.0f, 1e-3);
}

TEST(TextEffectLayers, ReflectionSpansAtLeastOnePercent) {
    doc::TextEffects effects;
    effects.reflection = doc::Reflection{0.0f, 0.0f, 4.0f, 0.0f};
    const auto layers = text_effect_layers(box_path(), effects, kRun, 1.0f);
    ASSERT_EQ(layers.size(), 2u);
    const auto& paint = std::get<EffectGradient>(layers[0].paint);
    EXPECT_FLOAT_EQ(paint.start.second, 24.0f);
    EXPECT_FLOAT_EQ(paint.end.second, 24.0f + 0.2f);
    // The mirror image lies below the text.
    EXPECT_EQ(std::get<fonts::MoveTo>(layers[0].path[0]).p, (fonts::PathPoint{0, 44}));
}

TEST(BlurSteps, EvenCoverage) {
    EXPECT_EQ(blur_steps(0.2f, 0.5f), (std::vector<std::pair<float, float>>{{0.1f, 0.5f}}));
    EXPECT_TRUE(blur_steps(3.0f, 0.0f).empty());
    const auto steps = blur_steps(1.5f, 0.6f);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_FLOAT_EQ(steps[0].first, 1.25f);
    // Stacked, the steps cover exactly the asked alpha.
    float remaining = 1.0f;
    for (const auto& [spread, alpha] : steps) remaining *= 1.0f - alpha;
    EXPECT_NEAR(1.0f - remaining, 0.6f, 1e-4);
}

}  // namespace
}  // namespace quiltavel::layout::effect_layers_test
