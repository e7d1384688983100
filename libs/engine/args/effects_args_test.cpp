#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/text_effects.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::effects_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

doc::TextEffects effects_of(std::string_view text) {
    auto read = from_json_value<doc::TextEffects>(json::parse(text));
    EXPECT_TRUE(read.has_value()) << text << ": " << read.error().text;
    return read ? std::move(*read) : doc::TextEffects{};
}

TEST(TextEffectsArgument, EffectDefaults) {
    EXPECT_EQ(effects_of("{}"), doc::TextEffects{});
    EXPECT_EQ(effects_of(R"({"Shadow": {}, "fill": null, "shadow": null})"), doc::TextEffects{});

    doc::TextEffects e = effects_of(R"({"glow": [], "shadow": {}, "outline": {}, "reflection": {}})");
    ASSERT_TRUE(e.glow && e.shadow && e.outline && e.reflection);
    EXPECT_EQ(*e.glow, (doc::Glow{doc::Rgb{21, 96, 130}, 5.0f, 60.0f}));
    EXPECT_EQ(*e.shadow, (doc::Shadow{doc::Rgb{0, 0, 0}, 60.0f, 4.0f, 3.0f, 45.0f, false}));
    EXPECT_EQ(*e.outline, (doc::TextOutline{doc::Rgb{0, 0, 0}, 0.75f, 0.0f}));
    EXPECT_EQ(*e.reflection, (doc::Reflection{50.0f, 50.0f, 0.0f, 0.5f}));
    EXPECT_FALSE(e.fill.has_value());

    // Outline colour: absent is black, null is no colour.
    EXPECT_EQ(effects_of(R"({"outline": {"color": null}})").outline,
              (doc::TextOutline{std::nullopt, 0.75f, 0.0f}));
    EXPECT_EQ(effects_of(R"({"reflection": [20]})").reflection, (doc::Reflection{20.0f, 50.0f, 0.0f, 0.5f}));
    EXPECT_EQ(effects_of(R"({"shadow": {"color": "#808080"}})").shadow,
              effects_of(R"({"shadow": {"color": [128, 128, 128]}})").shadow);
    // No range checks here: the model clamps later.
    EXPECT_EQ(effects_of(R"({"shadow": {"angle": -30}})").shadow->angle, -30.0f);
    EXPECT_EQ(effects_of(R"({"shadow": {"angle": 720}})").shadow->angle, 720.0f);
    EXPECT_EQ(effects_of(R"({"glow": {"size": 100000}})").glow->size, 100000.0f);
    EXPECT_EQ(effects_of(R"([null, null, ["000000", 10, 2, 1, 90, true]])").shadow,
              (doc::Shadow{doc::Rgb{0, 0, 0}, 10.0f, 2.0f, 1.0f, 90.0f, true}));
}

TEST(TextEffectsArgument, FillForms) {
    const doc::TextFill none{doc::TextFill::None{}};
    EXPECT_EQ(effects_of(R"({"fill": {"type": "none", "color": "FF0000"}})").fill, none);
    EXPECT_EQ(effects_of(R"({"fill": ["none"]})").fill, none);
    EXPECT_EQ(effects_of(R"({"fill": {"type": "solid", "color": "FF0000"}})").fill,
              doc::TextFill(doc::TextFill::Solid{doc::Rgb{255, 0, 0}, 0.0f}));
    EXPECT_EQ(effects_of(R"({"fill": {"type": "solid", "color": [0, 0, 255], "transparency": 25}})").fill,
              doc::TextFill(doc::TextFill::Solid{doc::Rgb{0, 0, 255}, 25.0f}));
    EXPECT_EQ(effects_of(R"({"fill": ["solid", "00FF00", 10]})").fill,
              doc::TextFill(doc::TextFill::Solid{doc::Rgb{0, 255, 0}, 10.0f}));
    EXPECT_EQ(effects_of(R"({"fill": ["solid", "00FF00"]})").fill,
              doc::TextFill(doc::TextFill::Solid{doc::Rgb{0, 255, 0}, 0.0f}));

    auto gradient = effects_of(R"({"fill": {"type": "gradient", "angle": 90,
        "stops": [{"pos": 0, "color": "FF0000"}, [100, [0, 0, 255], 30]]}})").fill;
    ASSERT_TRUE(gradient.has_value());
    const auto* g = std::get_if<doc::TextFill::Gradient>(&gradient->value);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->angle, 90.0f);
    EXPECT_EQ(g->stops, (std::vector<doc::GradStop>{{0.0f, doc::Rgb{255, 0, 0}, 0.0f},
                                                    {100.0f, doc::Rgb{0, 0, 255}, 30.0f}}));
    EXPECT_EQ(effects_of(R"({"fill": ["gradient", []]})").fill,
              doc::TextFill(doc::TextFill::Gradient{{}, 0.0f}));
}

TEST(TextEffectsArgument, Failures) {
    const FailureCase cases[] = {
        {"true", "invalid type: boolean `true`, expected struct TextEffects"},
        {R"({"shadow": true})", "invalid type: boolean `true`, expected struct Shadow"},
        {R"({"outline": 1})", "invalid type: integer `1`, expected struct TextOutline"},
        {R"({"glow": "x"})", R"(invalid type: string "x", expected struct Glow)"},
        {R"({"reflection": {}, "glow": 2})", "invalid type: integer `2`, expected struct Glow"},
        {R"({"outline": {"width": null}})", "invalid type: null, expected f32"},
        {R"({"shadow": {"blur": null}})", "invalid type: null, expected f32"},
        {R"({"shadow": {"blur": 1e39}})", "`blur` must be a finite number"},
        {R"({"reflection": {"size": -1e39}})", "`size` must be a finite number"},
        {R"({"shadow": {"color": null}})", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"shadow": {"color": "auto"}})",
         R"(invalid value: string "auto", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
        {R"({"shadow": {"rotWithShape": 1}})", "invalid type: integer `1`, expected a boolean"},
        {R"({"glow": [[255, 0, 0], 8, 40, 1]})", "invalid length 4, expected fewer elements in array"},
        {"[null, null, null, null, null, null]", "invalid length 6, expected fewer elements in array"},
        {R"({"fill": "solid"})", R"(invalid type: string "solid", expected internally tagged enum TextFill)"},
        {R"({"fill": 3})", "invalid type: integer `3`, expected internally tagged enum TextFill"},
        {R"({"fill": {"color": "FF0000"}})", "missing field `type`"},
        {R"({"fill": []})", "missing field `type`"},
        {R"({"fill": [5]})", "invalid type: integer `5`, expected variant identifier"},
        {R"({"fill": {"type": null}})", "invalid type: null, expected variant identifier"},
        {R"({"fill": ["Solid"]})", "unknown variant `Solid`, expected one of `none`, `solid`, `gradient`"},
        {R"({"fill": {"type": "Solid", "color": "FF0000"}})",
         "unknown variant `Solid`, expected one of `none`, `solid`, `gradient`"},
        {R"({"fill": ["none", 0]})", "invalid length 1, expected 0 elements in sequence"},
        {R"({"fill": {"type": "solid"}})", "missing field `color`"},
        {R"({"fill": ["solid"]})", "invalid length 0, expected struct variant TextFill::Solid with 2 elements"},
        {R"({"fill": ["solid", "FF0000", 0, 1]})", "invalid length 3, expected fewer elements in array"},
        {R"({"fill": {"type": "gradient", "angle": 90}})", "missing field `stops`"},
        {R"({"fill": ["gradient"]})", "invalid length 0, expected struct variant TextFill::Gradient with 2 elements"},
        {R"({"fill": {"type": "gradient", "stops": [], "angle": null}})", "invalid type: null, expected f32"},
        {R"({"fill": {"type": "gradient", "stops": [{"pos": 0}]}})", "missing field `color`"},
        {R"({"fill": {"type": "gradient", "stops": [{"color": "FF0000"}]}})", "missing field `pos`"},
        {R"({"fill": {"type": "gradient", "stops": [[50]]}})",
         "invalid length 1, expected struct GradStop with 3 elements"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::TextEffects>(c.input), c.expected);
    }
}

TEST(TextEffectsArgument, EffectRecordsReadAlone) {
    EXPECT_EQ(from_json_value<doc::Reflection>(json::parse("[20]")).value(),
              (doc::Reflection{20.0f, 50.0f, 0.0f, 0.5f}));
    EXPECT_EQ(from_json_value<doc::Glow>(json::parse(R"({"color": "FF0000", "size": 2})")).value(),
              (doc::Glow{doc::Rgb{255, 0, 0}, 2.0f, 60.0f}));
    EXPECT_EQ(from_json_value<doc::TextOutline>(json::parse("[null, 2]")).value(),
              (doc::TextOutline{std::nullopt, 2.0f, 0.0f}));
    EXPECT_EQ(from_json_value<doc::Shadow>(json::parse(R"({"rotWithShape": true})"))->rot_with_shape, true);
    EXPECT_EQ(from_json_value<doc::GradStop>(json::parse(R"([10, "FFFFFF"])")).value(),
              (doc::GradStop{10.0f, doc::Rgb{255, 255, 255}, 0.0f}));
    EXPECT_EQ(from_json_value<doc::TextFill>(json::parse(R"(["none"])")).value(),
              doc::TextFill(doc::TextFill::None{}));
    EXPECT_EQ(from_json_value<doc::TextFill>(json(nullptr)).error().text,
              "invalid type: null, expected internally tagged enum TextFill");
}

}  // namespace
}  // namespace quiltavel::engine::effects_args_test
