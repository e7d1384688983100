#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/char_props.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::char_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

doc::CharProps char_of(std::string_view text) {
    auto read = from_json_value<doc::CharProps>(json::parse(text));
    EXPECT_TRUE(read.has_value()) << text << ": " << read.error().text;
    return read ? std::move(*read) : doc::CharProps{};
}

TEST(CharPropsArgument, EmptyFormsSetNothing) {
    json nulls = json::array();
    for (int i = 0; i < 43; ++i) nulls.push_back(nullptr);
    for (std::string_view text : {"{}", "[]", R"({"Bold": true, "SIZE": 12})", R"({"bold": null})",
                                  R"({"bold": true, "colour": "FF0000", "bold ": false})"}) {
        SCOPED_TRACE(text);
        doc::CharProps expected;
        if (text.find("colour") != std::string_view::npos) expected.bold = true;
        EXPECT_EQ(char_of(text), expected);
    }
    EXPECT_EQ(from_json_value<doc::CharProps>(nulls).value(), doc::CharProps{});
    nulls.push_back(nullptr);
    EXPECT_EQ(from_json_value<doc::CharProps>(nulls).error().text,
              "invalid length 44, expected fewer elements in array");
}

TEST(CharPropsArgument, ReadsEveryMember) {
    doc::CharProps c = char_of(R"({
        "style": "Strong", "font": "Arial", "symFont": "Symbol", "size": 1.1e1, "bold": false, "italic": true,
        "underline": "dotDotDash", "underlineColor": [1, 2, 3], "strike": true, "doubleStrike": false,
        "color": "automatic", "highlight": {"yellow": null}, "shading": "00FF00", "border": {"width": 1},
        "vertAlign": "superscript", "caps": true, "smallCaps": false, "hidden": true, "spacing": -0.5,
        "scale": 0, "position": 3, "kern": 14, "ligatures": {"standard": true}, "outline": true, "shadow": true,
        "emboss": false, "engrave": true, "textEffects": {"glow": {}}, "lang": "en-US", "noProof": true,
        "rtl": false, "cs": true, "fontCs": "Arial Unicode", "fontEa": "MS Mincho", "sizeCs": 10.5,
        "boldCs": true, "italicCs": false, "langBidi": "ar-SA",
        "eastAsianLayout": [7, true, "round"], "link": "https://example.org", "ins": 4294967295, "del": 0,
        "fmtChange": [3, {"bold": true}]})");
    EXPECT_EQ(c.style, "Strong");
    EXPECT_EQ(c.font, "Arial");
    EXPECT_EQ(c.sym_font, std::string("Symbol"));
    EXPECT_EQ(c.size, 11.0f);
    EXPECT_EQ(c.bold, false);
    EXPECT_EQ(c.italic, true);
    EXPECT_EQ(c.underline, doc::Underline::DotDotDash);
    EXPECT_EQ(c.underline_color, (doc::Rgb{1, 2, 3}));
    EXPECT_EQ(c.strike, true);
    EXPECT_EQ(c.double_strike, false);
    EXPECT_EQ(c.color, doc::Color(doc::Color::Auto{}));
    EXPECT_EQ(c.highlight, doc::Highlight::Yellow);
    EXPECT_EQ(c.shading, (doc::Rgb{0, 255, 0}));
    EXPECT_EQ(c.border, (doc::Border{doc::BorderStyle::None, 1.0f, std::nullopt, 0.0f}));
    EXPECT_EQ(c.vert_align, doc::VertAlign::Superscript);
    EXPECT_EQ(c.caps, true);
    EXPECT_EQ(c.small_caps, false);
    EXPECT_EQ(c.hidden, true);
    EXPECT_EQ(c.spacing, -0.5f);
    EXPECT_EQ(c.scale, 0.0f);
    EXPECT_EQ(c.position, 3.0f);
    EXPECT_EQ(c.kern, 14.0f);
    EXPECT_EQ(c.ligatures, (doc::Ligatures{true, false, false, false}));
    EXPECT_EQ(c.outline, true);
    EXPECT_EQ(c.shadow, true);
    EXPECT_EQ(c.emboss, false);
    EXPECT_EQ(c.engrave, true);
    ASSERT_TRUE(c.text_effects.has_value());
    ASSERT_TRUE(c.text_effects->glow.has_value());
    EXPECT_EQ(c.text_effects->glow->size, 5.0f);
    EXPECT_EQ(c.lang, "en-US");
    EXPECT_EQ(c.no_proof, true);
    EXPECT_EQ(c.rtl, false);
    EXPECT_EQ(c.cs, true);
    EXPECT_EQ(c.font_cs, std::string("Arial Unicode"));
    EXPECT_EQ(c.font_ea, std::string("MS Mincho"));
    EXPECT_EQ(c.size_cs, 10.5f);
    EXPECT_EQ(c.bold_cs, true);
    EXPECT_EQ(c.italic_cs, false);
    EXPECT_EQ(c.lang_bidi, std::string("ar-SA"));
    ASSERT_TRUE(c.east_asian_layout.has_value());
    EXPECT_EQ(*c.east_asian_layout,
              (doc::EastAsianLayout{7, true, doc::CombineBrackets::Round, std::nullopt, std::nullopt}));
    EXPECT_EQ(c.link, "https://example.org");
    EXPECT_EQ(c.ins, 4294967295u);
    EXPECT_EQ(c.del, 0u);
    ASSERT_TRUE(c.fmt_change.has_value());
    EXPECT_EQ(c.fmt_change->rev, 3u);
    EXPECT_EQ(c.fmt_change->old.bold, true);
}

TEST(CharPropsArgument, ArrayFormByPosition) {
    EXPECT_EQ(char_of(R"(["Hyperlink"])").style, "Hyperlink");
    doc::CharProps font_only = char_of(R"([null, "Arial"])");
    EXPECT_FALSE(font_only.style.has_value());
    EXPECT_EQ(font_only.font, "Arial");
}

TEST(CharPropsArgument, ColourForms) {
    const doc::Color green(doc::Rgb{0, 255, 0});
    const doc::Color automatic(doc::Color::Auto{});
    struct Case {
        std::string_view input;
        doc::Color expected;
    };
    const Case cases[] = {
        {R"({"color": "AUTO"})", automatic},
        {R"({"color": "Automatic"})", automatic},
        {R"({"color": {"Auto": null}})", automatic},
        {R"({"color": "#00ff00"})", green},
        {R"({"color": "  00FF00 "})", green},
        {R"({"color": {"Rgb": [0, 255, 0]}})", green},
        {R"({"color": {"Rgb": "00FF00"}})", green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(char_of(c.input).color, c.expected);
    }
    EXPECT_FALSE(char_of(R"({"color": null})").color.has_value());
}

TEST(CharPropsArgument, Failures) {
    const FailureCase cases[] = {
        {"5", "invalid type: integer `5`, expected struct CharProps"},
        {R"({"bold": 0})", "invalid type: integer `0`, expected a boolean"},
        {R"({"font": 3})", "invalid type: integer `3`, expected a string"},
        {R"({"size": "11"})", R"(invalid type: string "11", expected f32)"},
        {R"({"size": 1e39})", "`size` must be a finite number"},
        {R"({"kern": -1e39})", "`kern` must be a finite number"},
        {R"({"ins": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"ins": 7.0})", "invalid type: floating point `7.0`, expected u32"},
        {R"({"del": 4294967296})", "invalid value: integer `4294967296`, expected u32"},
        {R"({"color": "green"})", R"(invalid value: string "green", expected `auto`, `RRGGBB` or `#RRGGBB`)"},
        {R"({"color": " auto "})", R"(invalid value: string " auto ", expected `auto`, `RRGGBB` or `#RRGGBB`)"},
        {R"({"color": [0, 255, 0]})", "invalid type: sequence, expected string or map"},
        {R"({"color": true})", "invalid type: boolean `true`, expected string or map"},
        {R"({"color": {"auto": null}})", "unknown variant `auto`, expected `Auto` or `Rgb`"},
        {R"({"color": {"Auto": 1}})", "invalid type: integer `1`, expected unit"},
        {R"({"color": {"Rgb": null}})", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"color": {}})", "invalid value: map, expected map with a single key"},
        {R"({"underlineColor": "auto"})",
         R"(invalid value: string "auto", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
        {R"({"underlineColor": [255, 0]})", "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"underlineColor": [1, 2, 3, 4, 5]})", "invalid length 4, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"shading": [0, 0, 256]})", "invalid value: integer `256`, expected u8"},
        {R"({"shading": true})", "invalid type: boolean `true`, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"highlight": "Yellow"})",
         "unknown variant `Yellow`, expected one of `none`, `yellow`, `brightGreen`, `turquoise`, `pink`, `blue`, "
         "`red`, `darkBlue`, `teal`, `green`, `violet`, `darkRed`, `darkYellow`, `gray50`, `gray25`, `black`, "
         "`white`"},
        {R"({"underline": "dashed"})",
         "unknown variant `dashed`, expected one of `none`, `single`, `words`, `double`, `thick`, `dotted`, `dash`, "
         "`dotDash`, `dotDotDash`, `wave`, `doubleWave`"},
        {R"({"vertAlign": "super"})",
         "unknown variant `super`, expected one of `baseline`, `superscript`, `subscript`"},
        {R"({"shadow": {"blur": 4}})", "invalid type: map, expected a boolean"},
        {R"({"ligatures": {"standard": null}})", "invalid type: null, expected a boolean"},
        {R"({"ligatures": [true, true, true, true, true]})", "invalid length 5, expected fewer elements in array"},
        {R"({"ligatures": "all"})", R"(invalid type: string "all", expected struct Ligatures)"},
        {R"({"eastAsianLayout": {"id": 2147483648}})", "invalid value: integer `2147483648`, expected i32"},
        {R"({"eastAsianLayout": {"combineBrackets": "paren"}})",
         "unknown variant `paren`, expected one of `none`, `round`, `square`, `angle`, `curly`"},
        {R"({"eastAsianLayout": 1})", "invalid type: integer `1`, expected struct EastAsianLayout"},
        {R"({"fmtChange": {"old": {}}})", "missing field `rev`"},
        {R"({"fmtChange": {}})", "missing field `rev`"},
        {R"({"fmtChange": {"rev": 3}})", "missing field `old`"},
        {R"({"fmtChange": [3]})", "invalid length 1, expected struct PropChange with 2 elements"},
        {R"({"fmtChange": [3, {}, 4]})", "invalid length 3, expected fewer elements in array"},
        {R"({"fmtChange": "x"})", R"(invalid type: string "x", expected struct PropChange)"},
        {R"({"textEffects": 1})", "invalid type: integer `1`, expected struct TextEffects"},
        // "bold" sorts before "size", so its failure is the one reported.
        {R"({"size": "x", "bold": "y"})", R"(invalid type: string "y", expected a boolean)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::CharProps>(c.input), c.expected);
    }
}

TEST(CharPropsArgument, NestedRecords) {
    EXPECT_EQ(from_json_value<doc::Ligatures>(json::object()).value(), doc::Ligatures{});
    EXPECT_EQ(from_json_value<doc::Ligatures>(json::array()).value(), doc::Ligatures{});
    EXPECT_EQ(char_of(R"({"ligatures": {}})").ligatures, doc::Ligatures{});
    EXPECT_FALSE(char_of(R"({"ligatures": null})").ligatures.has_value());
    EXPECT_EQ(from_json_value<doc::EastAsianLayout>(json::parse(R"({"id": -1, "vert": null})")).value(),
              (doc::EastAsianLayout{-1, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    auto change = from_json_value<doc::PropChange<doc::CharProps>>(json::parse(R"([3, {}])"));
    ASSERT_TRUE(change.has_value()) << change.error().text;
    EXPECT_EQ(change->rev, 3u);
    EXPECT_EQ(change->old, doc::CharProps{});
    EXPECT_EQ(from_json_value<doc::Color>(json("FF0000")).value(), doc::Color(doc::Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace quiltavel::engine::char_args_test
