#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/math.hpp"
#include "doc/para_props.hpp"
#include "doc/position.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::position_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

TEST(PosArgument, ObjectAndArrayFormsGiveTheSamePosition) {
    auto object = from_json_value<doc::Pos>(json::parse(R"({"story": "body", "path": [0], "off": 0})"));
    auto array = from_json_value<doc::Pos>(json::parse(R"(["body", [0], 0])"));
    ASSERT_TRUE(object.has_value()) << object.error().text;
    ASSERT_TRUE(array.has_value()) << array.error().text;
    EXPECT_EQ(*object, doc::Pos::in_body(0, 0));
    EXPECT_EQ(*array, *object);

    auto in_cell = from_json_value<doc::Pos>(
        json::parse(R"({"story": {"part": 7}, "path": [2, 0, 1, 0], "off": 5, "extra": true})"));
    ASSERT_TRUE(in_cell.has_value()) << in_cell.error().text;
    EXPECT_EQ(in_cell->story, doc::StoryRef::part(7));
    EXPECT_EQ(in_cell->path, (doc::BlockPath{2, 0, 1, 0}));
    EXPECT_EQ(in_cell->off, 5u);
}

TEST(PosArgument, Failures) {
    const FailureCase cases[] = {
        {"{}", "missing field `story`"},
        {R"({"path": [0], "off": 0})", "missing field `story`"},
        {R"({"story": "body"})", "missing field `path`"},
        {R"({"Story": "body", "path": [0], "off": 0})", "missing field `story`"},
        {"[]", "invalid length 0, expected struct Pos with 3 elements"},
        {R"(["body", [0]])", "invalid length 2, expected struct Pos with 3 elements"},
        {R"(["body", [0], 0, 1])", "invalid length 4, expected fewer elements in array"},
        {"null", "invalid type: null, expected struct Pos"},
        {R"("body")", R"(invalid type: string "body", expected struct Pos)"},
        {R"({"story": "body", "path": [-1], "off": 0})", "invalid value: integer `-1`, expected u32"},
        {R"({"story": "body", "path": [0], "off": 1.0})", "invalid type: floating point `1.0`, expected usize"},
        {R"({"story": "body", "path": [0], "off": -1})", "invalid value: integer `-1`, expected usize"},
        {R"({"story": "body", "path": 0, "off": 0})", "invalid type: integer `0`, expected a sequence"},
        {R"({"story": "body", "path": null, "off": 0})", "invalid type: null, expected a sequence"},
        {R"({"story": "part", "path": [0], "off": 0})", "invalid type: unit variant, expected newtype variant"},
        {R"({"story": "Body", "path": [0], "off": 0})", "unknown variant `Body`, expected `body` or `part`"},
        // Keys are visited in sorted order: "off" is reported before "story".
        {R"({"story": "Body", "path": [0], "off": -1})", "invalid value: integer `-1`, expected usize"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::Pos>(c.input), c.expected);
    }
}

TEST(MathPosArgument, ReadsStepsAndOffset) {
    auto empty = from_json_value<doc::MathPos>(json::object());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->path.empty());
    EXPECT_EQ(empty->off, 0u);
    EXPECT_EQ(from_json_value<doc::MathPos>(json::array()).value(), empty.value());

    auto pos = from_json_value<doc::MathPos>(json::parse(R"({"path": [[0, 1], [3, 0]], "off": 2})"));
    ASSERT_TRUE(pos.has_value()) << pos.error().text;
    EXPECT_EQ(pos->path, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}, {3, 0}}));
    EXPECT_EQ(pos->off, 2u);
    EXPECT_EQ(from_json_value<doc::MathPos>(json::parse("[[[0, 1]]]"))->path.size(), 1u);
}

TEST(MathPosArgument, Failures) {
    const FailureCase cases[] = {
        {R"({"path": [[0]]})", "invalid length 1, expected a tuple of size 2"},
        {R"({"path": [[]]})", "invalid length 0, expected a tuple of size 2"},
        {R"({"path": [[0, 1, 2]]})", "invalid length 3, expected fewer elements in array"},
        {R"({"path": [0, 1]})", "invalid type: integer `0`, expected a tuple of size 2"},
        {R"({"path": [[0, -1]]})", "invalid value: integer `-1`, expected usize"},
        {R"({"path": [[0.5, 1]]})", "invalid type: floating point `0.5`, expected usize"},
        {R"({"path": null})", "invalid type: null, expected a sequence"},
        {R"({"off": null})", "invalid type: null, expected usize"},
        {R"({"off": -1})", "invalid value: integer `-1`, expected usize"},
        {R"({"off": 1.5})", "invalid type: floating point `1.5`, expected usize"},
        {"[[], 0, 0]", "invalid length 3, expected fewer elements in array"},
        {"[5]", "invalid type: integer `5`, expected a sequence"},
        {"true", "invalid type: boolean `true`, expected struct MathPos"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::MathPos>(c.input), c.expected);
    }
}

TEST(TextFrameArgument, DefaultsAndMembers) {
    auto empty = from_json_value<doc::TextFrame>(json::object());
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, doc::TextFrame{});
    EXPECT_EQ(from_json_value<doc::TextFrame>(json::array()).value(), doc::TextFrame{});

    auto sized = from_json_value<doc::TextFrame>(json::parse("[144, 72]"));
    ASSERT_TRUE(sized.has_value()) << sized.error().text;
    EXPECT_EQ(sized->w, 144.0f);
    EXPECT_EQ(sized->h, 72.0f);
    EXPECT_FALSE(sized->h_exact);

    auto full = from_json_value<doc::TextFrame>(json::parse(
        R"({"w": null, "h": 20.5, "hExact": true, "x": -3, "y": 4, "xAlign": "center", "yAlign": null,
            "hAnchor": "page", "vAnchor": "", "wrap": "around", "hSpace": 9, "vSpace": 1.5})"));
    ASSERT_TRUE(full.has_value()) << full.error().text;
    EXPECT_FALSE(full->w.has_value());
    EXPECT_EQ(full->h, 20.5f);
    EXPECT_TRUE(full->h_exact);
    EXPECT_EQ(full->x, -3.0f);
    EXPECT_EQ(full->y, 4.0f);
    EXPECT_EQ(full->x_align, "center");
    EXPECT_FALSE(full->y_align.has_value());
    EXPECT_EQ(full->h_anchor, "page");
    EXPECT_EQ(full->v_anchor, "");
    EXPECT_EQ(full->wrap, "around");
    EXPECT_EQ(full->h_space, 9.0f);
    EXPECT_EQ(full->v_space, 1.5f);
}

TEST(TextFrameArgument, Failures) {
    const FailureCase cases[] = {
        {R"({"hExact": null})", "invalid type: null, expected a boolean"},
        {R"({"wrap": null})", "invalid type: null, expected a string"},
        {R"({"hAnchor": 1})", "invalid type: integer `1`, expected a string"},
        {R"({"x": null})", "invalid type: null, expected f32"},
        {R"({"x": 1e300})", "`x` must be a finite number"},
        {R"({"w": 1e40})", "`w` must be a finite number"},
        {"[0,0,false,0,0,null,null,\"\",\"\",\"\",0,0,0]", "invalid length 13, expected fewer elements in array"},
        {"5", "invalid type: integer `5`, expected struct TextFrame"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::TextFrame>(c.input), c.expected);
    }
}

}  // namespace
}  // namespace quiltavel::engine::position_args_test
