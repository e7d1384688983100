#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/para_props.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::para_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

doc::ParaProps para_of(std::string_view text) {
    auto read = from_json_value<doc::ParaProps>(json::parse(text));
    EXPECT_TRUE(read.has_value()) << text << ": " << read.error().text;
    return read ? std::move(*read) : doc::ParaProps{};
}

TEST(ParaPropsArgument, EmptyFormsAndSkippedKeysSetNothing) {
    for (std::string_view text : {"{}", "[]", R"({"align": null})", R"({"Align": "center", "colour": 5})",
                                  "[null, null, null]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(para_of(text), doc::ParaProps{});
    }
}

TEST(ParaPropsArgument, ReadsEveryKindOfMember) {
    doc::ParaProps p = para_of(R"({
        "style": "Heading1", "align": "center", "indentLeft": 12, "indentRight": 12.75, "indentFirst": -18,
        "indentLeftChars": 1, "indentRightChars": 2, "indentFirstChars": 0.5, "spaceBefore": 6, "spaceAfter": 3,
        "spaceBeforeAuto": true, "spaceAfterAuto": false, "lineSpacing": {"rule": "multiple", "value": 1.5},
        "contextualSpacing": true, "mirrorIndents": false, "keepNext": true, "keepLines": true,
        "pageBreakBefore": false, "widowControl": true, "outlineLevel": 9, "numbering": {"num": 4, "level": 0},
        "tabs": [{"pos": 36}, [72, "decimal", "dot"]], "shading": "#FFC000",
        "borders": {"top": {}, "inside_v": {"style": "single"}, "insideV": {"style": "double"}},
        "suppressHyphens": true, "suppressLineNumbers": false, "bidi": true, "dropCap": 3, "dropCapMargin": true,
        "dropCapDistance": 4.5, "dropCapFont": "Cambria", "frame": {"w": 144}, "kinsoku": false, "wordWrap": true,
        "overflowPunct": false, "topLinePunct": true, "autoSpaceDE": false, "autoSpaceDN": true,
        "numChange": {}, "fmtChange": {"rev": 3, "old": {"align": "right"}}, "snapToGrid": false})");
    EXPECT_EQ(p.style, "Heading1");
    EXPECT_EQ(p.align, doc::Align::Center);
    EXPECT_EQ(p.indent_left, 12.0f);
    EXPECT_EQ(p.indent_right, 12.75f);
    EXPECT_EQ(p.indent_first, -18.0f);
    EXPECT_EQ(p.indent_left_chars, 1.0f);
    EXPECT_EQ(p.indent_right_chars, 2.0f);
    EXPECT_EQ(p.indent_first_chars, 0.5f);
    EXPECT_EQ(p.space_before, 6.0f);
    EXPECT_EQ(p.space_after, 3.0f);
    EXPECT_EQ(p.space_before_auto, true);
    EXPECT_EQ(p.space_after_auto, false);
    EXPECT_EQ(p.line_spacing, doc::LineSpacing(doc::LineSpacing::Multiple{1.5f}));
    EXPECT_EQ(p.contextual_spacing, true);
    EXPECT_EQ(p.mirror_indents, false);
    EXPECT_EQ(p.keep_next, true);
    EXPECT_EQ(p.keep_lines, true);
    EXPECT_EQ(p.page_break_before, false);
    EXPECT_EQ(p.widow_control, true);
    EXPECT_EQ(p.outline_level, 9);
    EXPECT_EQ(p.numbering, (doc::NumRef{4, 0}));
    ASSERT_TRUE(p.tabs.has_value());
    EXPECT_EQ(*p.tabs, (std::vector<doc::TabStop>{{36.0f, doc::TabAlign::Left, doc::TabLeader::None},
                                                  {72.0f, doc::TabAlign::Decimal, doc::TabLeader::Dot}}));
    EXPECT_EQ(p.shading, (doc::Rgb{255, 192, 0}));
    ASSERT_TRUE(p.borders.has_value());
    EXPECT_EQ(p.borders->top, doc::Border{});
    EXPECT_FALSE(p.borders->left.has_value());
    EXPECT_FALSE(p.borders->between.has_value());
    ASSERT_TRUE(p.borders->inside_v.has_value());
    EXPECT_EQ(p.borders->inside_v->style, doc::BorderStyle::Single);
    EXPECT_EQ(p.suppress_hyphens, true);
    EXPECT_EQ(p.suppress_line_numbers, false);
    EXPECT_EQ(p.bidi, true);
    EXPECT_EQ(p.drop_cap, 3);
    EXPECT_EQ(p.drop_cap_margin, true);
    EXPECT_EQ(p.drop_cap_distance, 4.5f);
    EXPECT_EQ(p.drop_cap_font, std::string("Cambria"));
    ASSERT_TRUE(p.frame.has_value());
    EXPECT_EQ(p.frame->w, 144.0f);
    EXPECT_EQ(p.kinsoku, false);
    EXPECT_EQ(p.word_wrap, true);
    EXPECT_EQ(p.overflow_punct, false);
    EXPECT_EQ(p.top_line_punct, true);
    EXPECT_EQ(p.auto_space_de, false);
    EXPECT_EQ(p.auto_space_dn, true);
    EXPECT_EQ(p.num_change, (doc::NumChange{0, ""}));
    ASSERT_TRUE(p.fmt_change.has_value());
    EXPECT_EQ(p.fmt_change->rev, 3u);
    EXPECT_EQ(p.fmt_change->old.align, doc::Align::Right);
    EXPECT_EQ(p.snap_to_grid, false);
}

// The array form fills members by position; the 41st is snapToGrid.
TEST(ParaPropsArgument, ArrayFormByPosition) {
    json values = json::array();
    for (int i = 0; i < 40; ++i) values.push_back(nullptr);
    values[1] = "justify";
    values.push_back(true);
    auto read = from_json_value<doc::ParaProps>(values);
    ASSERT_TRUE(read.has_value()) << read.error().text;
    EXPECT_EQ(read->align, doc::Align::Justify);
    EXPECT_EQ(read->snap_to_grid, true);
    values.push_back(nullptr);
    EXPECT_EQ(from_json_value<doc::ParaProps>(values).error().text,
              "invalid length 42, expected fewer elements in array");
}

TEST(ParaPropsArgument, TabsNullAndEmptyDiffer) {
    EXPECT_FALSE(para_of(R"({"tabs": null})").tabs.has_value());
    auto empty = para_of(R"({"tabs": []})").tabs;
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(ParaPropsArgument, LineSpacingForms) {
    EXPECT_EQ(para_of(R"({"lineSpacing": ["multiple", 1.15]})").line_spacing,
              para_of(R"({"lineSpacing": {"rule": "multiple", "value": 1.15}})").line_spacing);
    EXPECT_EQ(para_of(R"({"lineSpacing": {"rule": {"exactly": null}, "value": 12}})").line_spacing,
              doc::LineSpacing(doc::LineSpacing::Exactly{12.0f}));
    EXPECT_EQ(para_of(R"({"lineSpacing": {"rule": "atLeast", "value": 14, "other": 1}})").line_spacing,
              doc::LineSpacing(doc::LineSpacing::AtLeast{14.0f}));
    EXPECT_FALSE(para_of(R"({"lineSpacing": null})").line_spacing.has_value());
}

TEST(ParaPropsArgument, Failures) {
    const FailureCase cases[] = {
        {"null", "invalid type: null, expected struct ParaProps"},
        {R"({"align": "Left"})",
         "unknown variant `Left`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
        {R"({"indentLeft": "12"})", R"(invalid type: string "12", expected f32)"},
        {R"({"indentLeft": 1e39})", "`indentLeft` must be a finite number"},
        {R"({"outlineLevel": 2.0})", "invalid type: floating point `2.0`, expected u8"},
        {R"({"outlineLevel": 300})", "invalid value: integer `300`, expected u8"},
        {R"({"dropCap": 2.5})", "invalid type: floating point `2.5`, expected u8"},
        {R"({"keepNext": 1})", "invalid type: integer `1`, expected a boolean"},
        {R"({"numbering": {"num": 4}})", "missing field `level`"},
        {R"({"numbering": {"level": 0}})", "missing field `num`"},
        {R"({"numbering": {}})", "missing field `num`"},
        {R"({"numbering": [3]})", "invalid length 1, expected struct NumRef with 2 elements"},
        {R"({"tabs": [{}]})", "missing field `pos`"},
        {R"({"tabs": [[]]})", "invalid length 0, expected struct TabStop with 3 elements"},
        {R"({"tabs": [{"pos": 72, "align": null}]})", "invalid type: null, expected string or map"},
        {R"({"tabs": [{"pos": 72, "align": "middle"}]})",
         "unknown variant `middle`, expected one of `left`, `center`, `right`, `decimal`, `bar`, `clear`"},
        {R"({"tabs": [{"pos": 72, "leader": "dots"}]})",
         "unknown variant `dots`, expected one of `none`, `dot`, `hyphen`, `underscore`, `middleDot`"},
        {R"({"tabs": {"pos": 72}})", "invalid type: map, expected a sequence"},
        {R"({"shading": "FFC00"})", R"(invalid value: string "FFC00", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
        {R"({"shading": [255, 192]})", "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"borders": {"bottom": {"color": [255, 0]}}})",
         "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
        {R"({"borders": {"top": {"style": "groove"}}})",
         "unknown variant `groove`, expected one of `none`, `single`, `double`, `dotted`, `dashed`, `thick`, "
         "`triple`, `dotDash`, `wave`"},
        {R"({"borders": {"top": {"width": null}}})", "invalid type: null, expected f32"},
        {R"({"borders": {"top": {"style": null}}})", "invalid type: null, expected string or map"},
        {R"({"borders": {"top": true}})", "invalid type: boolean `true`, expected struct Border"},
        {R"({"borders": 1})", "invalid type: integer `1`, expected struct Borders"},
        {R"({"lineSpacing": {"rule": "exactly"}})", "missing field `value`"},
        {R"({"lineSpacing": {"value": 12}})", "missing field `rule`"},
        {R"({"lineSpacing": {}})", "missing field `rule`"},
        {R"({"lineSpacing": {"rule": "double", "value": 2}})",
         "unknown variant `double`, expected one of `multiple`, `atLeast`, `exactly`"},
        {R"({"lineSpacing": {"rule": "multiple", "value": null}})", "invalid type: null, expected f32"},
        {R"({"lineSpacing": ["multiple"]})", "invalid length 1, expected adjacently tagged enum LineSpacing"},
        {R"({"lineSpacing": []})", "invalid length 0, expected adjacently tagged enum LineSpacing"},
        {R"({"lineSpacing": ["multiple", 1, 2]})", "invalid length 3, expected fewer elements in array"},
        {R"({"lineSpacing": 1.5})", "invalid type: floating point `1.5`, expected adjacently tagged enum LineSpacing"},
        {R"({"numChange": {"original": null}})", "invalid type: null, expected a string"},
        {R"({"numChange": {"rev": -2}})", "invalid value: integer `-2`, expected u32"},
        {R"({"fmtChange": {"old": {}}})", "missing field `rev`"},
        {R"({"fmtChange": {"rev": 7}})", "missing field `old`"},
        {R"({"fmtChange": [7]})", "invalid length 1, expected struct PropChange with 2 elements"},
        {R"({"fmtChange": {"rev": 7, "old": {"align": "up"}}})",
         "unknown variant `up`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
        {R"({"frame": {"x": null}})", "invalid type: null, expected f32"},
        // The member whose key sorts first reports: "align" before "style".
        {R"({"style": 5, "align": "middle"})",
         "unknown variant `middle`, expected one of `left`, `center`, `right`, `justify`, `distribute`"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::ParaProps>(c.input), c.expected);
    }
}

TEST(ParaPropsArgument, NestedRecordsReadAlone) {
    auto border = from_json_value<doc::Border>(
        json::parse(R"({"style": "single", "width": 0.5, "color": "#FF0000", "space": 1})"));
    ASSERT_TRUE(border.has_value()) << border.error().text;
    EXPECT_EQ(border->style, doc::BorderStyle::Single);
    EXPECT_EQ(border->width, 0.5f);
    EXPECT_EQ(border->color, (doc::Rgb{255, 0, 0}));
    EXPECT_EQ(border->space, 1.0f);
    EXPECT_EQ(from_json_value<doc::Border>(json::parse(R"({"color": null})")).value(), doc::Border{});

    EXPECT_EQ(from_json_value<doc::NumRef>(json::parse("[3, 0]")).value(), (doc::NumRef{3, 0}));
    EXPECT_EQ(from_json_value<doc::TabStop>(json::parse(R"({"pos": 10, "align": {"bar": null}})")).value(),
              (doc::TabStop{10.0f, doc::TabAlign::Bar, doc::TabLeader::None}));
    EXPECT_EQ(from_json_value<doc::NumChange>(json::parse(R"([5, "1."])")).value(), (doc::NumChange{5, "1."}));
    auto change = from_json_value<doc::PropChange<doc::ParaProps>>(json::parse(R"([2, {"keepNext": true}])"));
    ASSERT_TRUE(change.has_value()) << change.error().text;
    EXPECT_EQ(change->rev, 2u);
    EXPECT_EQ(change->old.keep_next, true);
    EXPECT_EQ(from_json_value<doc::LineSpacing>(json::parse(R"(["exactly", 12])")).value(),
              doc::LineSpacing(doc::LineSpacing::Exactly{12.0f}));
}

// A tracked change whose earlier properties carry a change of their own.
TEST(ParaPropsArgument, TrackedChangesNest) {
    doc::ParaProps p = para_of(
        R"({"fmtChange": {"rev": 2, "old": {"align": "left", "fmtChange": {"rev": 1, "old": {"bidi": true}}}}})");
    ASSERT_TRUE(p.fmt_change.has_value());
    ASSERT_TRUE(p.fmt_change->old.fmt_change.has_value());
    EXPECT_EQ(p.fmt_change->old.fmt_change->rev, 1u);
    EXPECT_EQ(p.fmt_change->old.fmt_change->old.bidi, true);
    EXPECT_FALSE(para_of(R"({"fmtChange": null})").fmt_change.has_value());
}

}  // namespace
}  // namespace quiltavel::engine::para_args_test
