#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/connectors.hpp"
#include "doc/float.hpp"
#include "doc/note_props.hpp"
#include "doc/number_format.hpp"
#include "doc/para_props.hpp"
#include "doc/position.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"
#include "engine/args/internal/read_helpers.hpp"
#include "engine/args/json_depth.hpp"

namespace quiltavel::engine::read_helpers_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

// The description of each kind of offending value, as every failure text embeds it.
TEST(ArgReadHelpers, DescribesEachKindOfValue) {
    struct Case {
        json value;
        std::string_view text;
    };
    const Case cases[] = {
        {json(nullptr), "null"},
        {json(true), "boolean `true`"},
        {json(false), "boolean `false`"},
        {json::parse("5"), "integer `5`"},
        {json(5), "integer `5`"},
        {json::parse("-1"), "integer `-1`"},
        {json::parse("2.0"), "floating point `2.0`"},
        {json::parse("1.5"), "floating point `1.5`"},
        {json::parse("18446744073709551616"), "floating point `1.8446744073709552e+19`"},
        {json("a\"b\\c"), R"(string "a\"b\\c")"},
        {json::array(), "sequence"},
        {json::object(), "map"},
        {json(std::numeric_limits<double>::infinity()), "floating point `inf`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(args_detail::describe_json(c.value), c.text);
    }
}

// A string that is not valid UTF-8 (only possible in a value built in memory) must not throw from the description.
TEST(ArgReadHelpers, DescribesInvalidUtf8WithoutThrowing) {
    json bad = std::string("\xff");
    EXPECT_EQ(args_detail::describe_json(bad), "string \"\xEF\xBF\xBD\"");
}

// Integer kinds: range, sign and the float form of whole numbers.
TEST(ArgReadHelpers, IntegerKinds) {
    EXPECT_EQ(args_detail::read_u8(json::parse("255")).value(), 255);
    EXPECT_EQ(args_detail::read_u8(json::parse("256")).error().text, "invalid value: integer `256`, expected u8");
    EXPECT_EQ(args_detail::read_u8(json::parse("-1")).error().text, "invalid value: integer `-1`, expected u8");
    EXPECT_EQ(args_detail::read_u32(json::parse("4294967295")).value(), 4294967295u);
    EXPECT_EQ(args_detail::read_u32(json::parse("4294967296")).error().text,
              "invalid value: integer `4294967296`, expected u32");
    EXPECT_EQ(args_detail::read_u32(json::parse("2.0")).error().text,
              "invalid type: floating point `2.0`, expected u32");
    EXPECT_EQ(args_detail::read_i32(json::parse("-2147483648")).value(), INT32_MIN);
    EXPECT_EQ(args_detail::read_i32(json::parse("2147483648")).error().text,
              "invalid value: integer `2147483648`, expected i32");
    EXPECT_EQ(args_detail::read_i32(json::parse("-2147483649")).error().text,
              "invalid value: integer `-2147483649`, expected i32");
    EXPECT_EQ(args_detail::read_usize(json::parse("18446744073709551615")).value(), UINT64_MAX);
    EXPECT_EQ(args_detail::read_usize(json::parse("-1")).error().text, "invalid value: integer `-1`, expected usize");
    EXPECT_EQ(args_detail::read_usize(json("1")).error().text, R"(invalid type: string "1", expected usize)");
    // A value built in memory as a signed integer counts by its value.
    EXPECT_EQ(args_detail::read_u8(json(7)).value(), 7);
    EXPECT_EQ(args_detail::read_u8(json(300)).error().text, "invalid value: integer `300`, expected u8");
}

// Floats: integers convert, floats narrow, and nothing infinite or NaN comes through.
TEST(ArgReadHelpers, FloatConversionRefusesNonFinite) {
    EXPECT_EQ(args_detail::read_f32(json::parse("2"), "k").value(), 2.0f);
    EXPECT_EQ(args_detail::read_f32(json::parse("-4"), "k").value(), -4.0f);
    EXPECT_EQ(args_detail::read_f32(json::parse("12.75"), "k").value(), 12.75f);
    EXPECT_EQ(args_detail::read_f32(json::parse("1.1e1"), "k").value(), 11.0f);
    EXPECT_EQ(args_detail::read_f32(json::parse("18446744073709551615"), "k").value(), 18446744073709551615.0f);
    // Just above the largest float still rounds to it.
    EXPECT_EQ(args_detail::read_f32(json::parse("3.4028235e38"), "k").value(), FLT_MAX);
    EXPECT_EQ(args_detail::read_f32(json::parse("-3.40282356e38"), "k").value(), -FLT_MAX);
    EXPECT_EQ(args_detail::read_f32(json::parse("1e39"), "pageW").error().text, "`pageW` must be a finite number");
    EXPECT_EQ(args_detail::read_f32(json::parse("-1e39"), "size").error().text, "`size` must be a finite number");
    EXPECT_EQ(args_detail::read_f32(json(std::nan("")), "x").error().text, "`x` must be a finite number");
    EXPECT_EQ(args_detail::read_f32(json("11"), "size").error().text, R"(invalid type: string "11", expected f32)");
    EXPECT_EQ(args_detail::read_f32(json(nullptr), "size").error().text, "invalid type: null, expected f32");
}

// The colour reader: hexadecimal text in its tolerated spellings and [r, g, b].
TEST(ArgReadHelpers, RgbForms) {
    const FailureCase cases[] = {
        {R"("FFC000")", "ok"},
        {R"(" ##a0B1c2 ")", "ok"},
        {"[255, 192, 0]", "ok"},
        {R"("FFC00")", R"(invalid value: string "FFC00", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
        {R"("auto")", R"(invalid value: string "auto", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
        {"[1, 2]", "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {"[1, 2, 3, 4]", "invalid length 4, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {"[1, 2, 3, 4, 5]", "invalid length 4, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {"[0, 0, 256]", "invalid value: integer `256`, expected u8"},
        {"[0, 1.0, 2]", "invalid type: floating point `1.0`, expected u8"},
        {R"({"r": 1})", "invalid type: map, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {"null", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {"7", "invalid type: integer `7`, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::Rgb>(c.input), c.expected);
    }
    EXPECT_EQ(from_json_value<doc::Rgb>(json(" ##a0B1c2 ")).value(), (doc::Rgb{160, 177, 194}));
    EXPECT_EQ(from_json_value<doc::Rgb>(json::parse("[255, 192, 0]")).value(), (doc::Rgb{255, 192, 0}));
}

// Enumerations: names, single-member objects, and every refusal with its text.
TEST(ArgReadHelpers, EnumerationForms) {
    const FailureCase cases[] = {
        {R"("center")", "ok"},
        {R"({"center": null})", "ok"},
        {R"({"center": true})", "invalid type: boolean `true`, expected unit"},
        {R"("Center")",
         "unknown variant `Center`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
        {R"(" center")",
         "unknown variant ` center`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
        {R"({"middle": 5})",
         "unknown variant `middle`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"left": null, "right": null})", "invalid value: map, expected map with a single key"},
        {"null", "invalid type: null, expected string or map"},
        {"1", "invalid type: integer `1`, expected string or map"},
        {"true", "invalid type: boolean `true`, expected string or map"},
        {R"(["left"])", "invalid type: sequence, expected string or map"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::Align>(c.input), c.expected);
    }
    EXPECT_EQ(from_json_value<doc::Align>(json("distribute")).value(), doc::Align::Distribute);
    EXPECT_EQ(from_json_value<doc::Align>(json::parse(R"({"center": null})")).value(), doc::Align::Center);
}

// The story of a position: the one enumeration whose variant carries a number.
TEST(ArgReadHelpers, StoryRefForms) {
    const FailureCase cases[] = {
        {R"("part")", "invalid type: unit variant, expected newtype variant"},
        {R"({"part": null})", "invalid type: null, expected u32"},
        {R"({"part": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"part": "7"})", R"(invalid type: string "7", expected u32)"},
        {R"({"body": 1})", "invalid type: integer `1`, expected unit"},
        {R"("Body")", "unknown variant `Body`, expected `body` or `part`"},
        {R"({"Part": 7})", "unknown variant `Part`, expected `body` or `part`"},
        {"[]", "invalid type: sequence, expected string or map"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::StoryRef>(c.input), c.expected);
    }
    EXPECT_EQ(from_json_value<doc::StoryRef>(json("body")).value(), doc::StoryRef::body());
    EXPECT_EQ(from_json_value<doc::StoryRef>(json::parse(R"({"body": null})")).value(), doc::StoryRef::body());
    EXPECT_EQ(deserialize_story_ref(json::parse(R"({"part": 7})")).value(), doc::StoryRef::part(7));
}

// Enumerations read only by name elsewhere: shapes, wrapping, units and the one with extra spellings.
TEST(ArgReadHelpers, OtherEnumerationTables) {
    EXPECT_EQ(deserialize_shape_kind(json("curvedConnector")).value(), doc::ShapeKind::CurvedConnector);
    EXPECT_EQ(from_json_value<doc::Wrap>(json("inFrontOfText")).value(), doc::Wrap::InFrontOfText);
    EXPECT_EQ(from_json_value<doc::Wrap>(json("none")).error().text,
              "unknown variant `none`, expected one of `inline`, `square`, `tight`, `through`, `topAndBottom`, "
              "`behindText`, `inFrontOfText`");
    EXPECT_EQ(unit_index_from_json(json("picas")).value(), 4u);
    EXPECT_EQ(unit_index_from_json(json::parse(R"({"points": null})")).value(), 3u);
    EXPECT_EQ(unit_index_from_json(json::parse(R"({"points": 1})")).error().text,
              "invalid type: integer `1`, expected unit");
    EXPECT_EQ(deserialize_note_restart(json("eachPage")).value(), doc::NoteRestart::EachPage);
    EXPECT_EQ(from_json_value<doc::Highlight>(json("Yellow")).error().text,
              "unknown variant `Yellow`, expected one of `none`, `yellow`, `brightGreen`, `turquoise`, `pink`, "
              "`blue`, `red`, `darkBlue`, `teal`, `green`, `violet`, `darkRed`, `darkYellow`, `gray50`, `gray25`, "
              "`black`, `white`");
    EXPECT_EQ(from_json_value<doc::Highlight>(json::parse(R"({"gray25": null})")).value(), doc::Highlight::Gray25);
    EXPECT_EQ(from_json_value<doc::NumFormat>(json("dollarText")).value(), doc::NumFormat::DollarText);
    EXPECT_EQ(from_json_value<doc::NumFormat>(json("ideographLegalTraditional")).value(),
              doc::NumFormat::IdeographLegalTraditional);
}

// Nesting: the walk counts containers, and every reader refuses a value past the bound before reading it.
TEST(ArgReadHelpers, NestingBound) {
    auto nested_arrays = [](std::size_t levels) {
        json value = json::array();
        for (std::size_t i = 1; i < levels; ++i) {
            json outer = json::array();
            outer.push_back(std::move(value));
            value = std::move(outer);
        }
        return value;
    };
    EXPECT_FALSE(json_nesting_exceeds(json(5), 0));
    EXPECT_FALSE(json_nesting_exceeds(nested_arrays(127), 127));
    EXPECT_TRUE(json_nesting_exceeds(nested_arrays(128), 127));
    EXPECT_TRUE(check_argument_nesting(nested_arrays(127)).has_value());
    EXPECT_EQ(check_argument_nesting(nested_arrays(128)).error().text, "nested deeper than 127 levels");
    EXPECT_EQ(check_argument_nesting(nested_arrays(20000)).error().text, "nested deeper than 127 levels");

    // A chain of tracked changes: each level is an object holding "old", which holds an object.
    auto change_chain = [](std::size_t changes) {
        json props = json::object();
        for (std::size_t i = 0; i < changes; ++i) {
            json change = json::object();
            change["rev"] = 1;
            change["old"] = std::move(props);
            props = json::object();
            props["fmtChange"] = std::move(change);
        }
        return props;
    };
    // 63 changes nest 127 objects; one more passes the bound.
    auto ok = from_json_value<doc::ParaProps>(change_chain(63));
    ASSERT_TRUE(ok.has_value()) << ok.error().text;
    EXPECT_EQ(from_json_value<doc::ParaProps>(change_chain(64)).error().text, "nested deeper than 127 levels");
    EXPECT_EQ(from_json_value<doc::ParaProps>(change_chain(5000)).error().text, "nested deeper than 127 levels");
}

}  // namespace
}  // namespace quiltavel::engine::read_helpers_test
