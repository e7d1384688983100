#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/section_props.hpp"
#include "doc/sections.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::section_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

doc::SectionProps section_of(std::string_view text) {
    auto read = from_json_value<doc::SectionProps>(json::parse(text));
    EXPECT_TRUE(read.has_value()) << text << ": " << read.error().text;
    return read ? std::move(*read) : doc::SectionProps{};
}

TEST(SectionPropsArgument, EmptyFormsGiveTheDefaultSection) {
    const doc::SectionProps letter = section_of("{}");
    EXPECT_EQ(letter.page_w, 612.0f);
    EXPECT_EQ(letter.page_h, 792.0f);
    EXPECT_EQ(letter.margin_top, 72.0f);
    EXPECT_EQ(letter.margin_left, 72.0f);
    EXPECT_EQ(letter.header, 36.0f);
    EXPECT_EQ(letter.footer, 36.0f);
    EXPECT_EQ(letter.columns.count, 1u);
    EXPECT_EQ(letter.columns.space, 36.0f);
    EXPECT_EQ(letter.start, doc::SectionStart::NextPage);
    EXPECT_EQ(letter.page_num_format, doc::NumFormat::Decimal);
    EXPECT_EQ(letter.valign, doc::PageVAlign::Top);
    EXPECT_EQ(letter.text_direction, doc::TextDirection::Horizontal);
    EXPECT_EQ(letter, doc::default_last_section());
    EXPECT_EQ(section_of("[]"), letter);
    EXPECT_EQ(section_of(R"({"paper": "A4"})"), letter);

    doc::SectionProps a4 = section_of(R"(["nextPage", 595.3, 841.9])");
    EXPECT_EQ(a4.page_w, 595.3f);
    EXPECT_EQ(a4.page_h, 841.9f);
    EXPECT_EQ(a4.margin_top, 72.0f);
}

TEST(SectionPropsArgument, ReadsEveryMember) {
    doc::SectionProps s = section_of(R"({
        "start": "continuous", "pageW": 500, "pageH": 700.5, "landscape": true, "marginTop": 10,
        "marginBottom": 11, "marginLeft": 12, "marginRight": 13, "header": 14, "footer": 15, "gutter": 16,
        "columns": {"count": 2, "space": 18, "separator": true, "widths": [[200, 36], [200, 0]]},
        "headers": {"default": 3, "first": null}, "footers": [null, 4, 5], "titlePage": true,
        "pageNumStart": 0, "pageNumFormat": "lowerRoman", "pageNumSet": true, "lineNumbers": {},
        "valign": "both", "formProt": false, "pageBorders": {"top": {"style": "double"}}, "rtl": true,
        "textDirection": "up", "textDirectionSet": true, "fmtChange": {"rev": 3, "old": {}},
        "docGrid": {"type": "linesAndChars", "charSpace": -40},
        "footnotePr": {"numFmt": "lowerRoman", "numStart": 1, "numRestart": "eachSect"},
        "endnotePr": {"pos": "docEnd"}})");
    EXPECT_EQ(s.start, doc::SectionStart::Continuous);
    EXPECT_EQ(s.page_w, 500.0f);
    EXPECT_EQ(s.page_h, 700.5f);
    EXPECT_TRUE(s.landscape);
    EXPECT_EQ(s.margin_top, 10.0f);
    EXPECT_EQ(s.margin_bottom, 11.0f);
    EXPECT_EQ(s.margin_left, 12.0f);
    EXPECT_EQ(s.margin_right, 13.0f);
    EXPECT_EQ(s.header, 14.0f);
    EXPECT_EQ(s.footer, 15.0f);
    EXPECT_EQ(s.gutter, 16.0f);
    EXPECT_EQ(s.columns.count, 2u);
    EXPECT_EQ(s.columns.space, 18.0f);
    EXPECT_TRUE(s.columns.separator);
    EXPECT_EQ(s.columns.widths, (std::vector<std::pair<float, float>>{{200.0f, 36.0f}, {200.0f, 0.0f}}));
    EXPECT_EQ(s.headers, (doc::HeaderSet{3, std::nullopt, std::nullopt}));
    EXPECT_EQ(s.footers, (doc::HeaderSet{std::nullopt, 4, 5}));
    EXPECT_TRUE(s.title_page);
    EXPECT_EQ(s.page_num_start, 0u);
    EXPECT_EQ(s.page_num_format, doc::NumFormat::LowerRoman);
    EXPECT_TRUE(s.page_num_set);
    EXPECT_EQ(s.line_numbers, (doc::LineNumbering{1, 1, 0.0f, doc::LineNumberRestart::Page}));
    EXPECT_EQ(s.valign, doc::PageVAlign::Justify);
    EXPECT_EQ(s.form_prot, false);
    ASSERT_TRUE(s.page_borders.has_value());
    EXPECT_EQ(s.page_borders->top->style, doc::BorderStyle::Double);
    EXPECT_TRUE(s.rtl);
    EXPECT_EQ(s.text_direction, doc::TextDirection::Up);
    EXPECT_TRUE(s.text_direction_set);
    ASSERT_TRUE(s.fmt_change.has_value());
    EXPECT_EQ(s.fmt_change->rev, 3u);
    EXPECT_EQ(s.fmt_change->old, doc::default_last_section());
    EXPECT_EQ(s.doc_grid, (doc::DocGrid{doc::DocGridType::LinesAndChars, 18.0f, -40}));
    ASSERT_TRUE(s.footnote_pr.has_value());
    EXPECT_EQ(*s.footnote_pr,
              (doc::NoteProps{std::nullopt, doc::NumFormat::LowerRoman, 1u, doc::NoteRestart::EachSect}));
    ASSERT_TRUE(s.endnote_pr.has_value());
    EXPECT_EQ(s.endnote_pr->pos, doc::NotePos::DocEnd);
}

// Members whose null and absence mean "none" against members where an empty record is a value.
TEST(SectionPropsArgument, OptionalRecordsAgainstEmptyRecords) {
    EXPECT_FALSE(section_of(R"({"docGrid": null})").doc_grid.has_value());
    EXPECT_EQ(section_of(R"({"docGrid": {}})").doc_grid, (doc::DocGrid{doc::DocGridType::Default, 18.0f, 0}));
    EXPECT_EQ(section_of(R"({"docGrid": {"kind": "lines"}})").doc_grid,
              (doc::DocGrid{doc::DocGridType::Default, 18.0f, 0}));
    EXPECT_FALSE(section_of(R"({"lineNumbers": null})").line_numbers.has_value());
    EXPECT_FALSE(section_of(R"({"pageNumStart": null})").page_num_start.has_value());
    EXPECT_FALSE(section_of(R"({"formProt": null})").form_prot.has_value());
    EXPECT_EQ(section_of(R"({"formProt": false})").form_prot, false);
    // Note properties with nothing set are kept as no note properties.
    EXPECT_FALSE(section_of(R"({"footnotePr": {}})").footnote_pr.has_value());
    EXPECT_EQ(section_of(R"({"columns": {}})").columns, doc::default_last_section().columns);
    EXPECT_EQ(section_of(R"({"columns": [2]})").columns.count, 2u);
    for (std::string_view valign : {"both", "justified", "justify"}) {
        SCOPED_TRACE(valign);
        EXPECT_EQ(section_of(std::string(R"({"valign": ")") + std::string(valign) + "\"}").valign,
                  doc::PageVAlign::Justify);
    }
}

TEST(SectionPropsArgument, Failures) {
    const FailureCase cases[] = {
        {"null", "invalid type: null, expected struct SectionProps"},
        {"[null]", "invalid type: null, expected string or map"},
        {R"({"pageW": null})", "invalid type: null, expected f32"},
        {R"({"pageW": "612"})", R"(invalid type: string "612", expected f32)"},
        {R"({"pageW": 1e39})", "`pageW` must be a finite number"},
        {R"({"gutter": -1e300})", "`gutter` must be a finite number"},
        {R"({"landscape": "yes"})", R"(invalid type: string "yes", expected a boolean)"},
        {R"({"pageNumStart": -1})", "invalid value: integer `-1`, expected u32"},
        {R"({"pageNumStart": 2.0})", "invalid type: floating point `2.0`, expected u32"},
        {R"({"valign": "Top"})",
         "unknown variant `Top`, expected one of `top`, `center`, `both`, `justified`, `justify`, `bottom`"},
        {R"({"start": "newPage"})",
         "unknown variant `newPage`, expected one of `nextPage`, `continuous`, `evenPage`, `oddPage`, `nextColumn`"},
        {R"({"textDirection": "tbRl"})", "unknown variant `tbRl`, expected one of `horizontal`, `down`, `up`"},
        {R"({"columns": null})", "invalid type: null, expected struct Columns"},
        {R"({"headers": null})", "invalid type: null, expected struct HeaderSet"},
        {R"({"footnotePr": null})", "invalid type: null, expected struct NoteProps"},
        {R"({"lineNumbers": 5})", "invalid type: integer `5`, expected struct LineNumbering"},
        {R"({"docGrid": true})", "invalid type: boolean `true`, expected struct DocGrid"},
        {R"({"pageBorders": "none"})", R"(invalid type: string "none", expected struct Borders)"},
        {R"({"columns": {"widths": [[200]]}})", "invalid length 1, expected a tuple of size 2"},
        {R"({"columns": {"widths": [[200, 12], [100]]}})", "invalid length 1, expected a tuple of size 2"},
        {R"({"columns": {"widths": [[200, 12, 1]]}})", "invalid length 3, expected fewer elements in array"},
        {R"({"columns": {"widths": [200]}})", "invalid type: integer `200`, expected a tuple of size 2"},
        {R"({"columns": {"widths": null}})", "invalid type: null, expected a sequence"},
        {R"({"columns": {"widths": [[1e39, 0]]}})", "`widths` must be a finite number"},
        {R"({"columns": {"count": -2}})", "invalid value: integer `-2`, expected u32"},
        {R"({"columns": [1, 36, false, [], 0]})", "invalid length 5, expected fewer elements in array"},
        {R"({"headers": {"default": -3}})", "invalid value: integer `-3`, expected u32"},
        {R"({"docGrid": {"linePitch": null}})", "invalid type: null, expected f32"},
        {R"({"docGrid": {"charSpace": 2147483648}})", "invalid value: integer `2147483648`, expected i32"},
        {R"({"docGrid": {"type": "grid"}})",
         "unknown variant `grid`, expected one of `default`, `lines`, `linesAndChars`, `snapToChars`"},
        {R"({"lineNumbers": {"restart": null}})", "invalid type: null, expected string or map"},
        {R"({"lineNumbers": {"restart": "never"}})",
         "unknown variant `never`, expected one of `page`, `section`, `continuous`"},
        {R"({"footnotePr": {"pos": "top"}})",
         "unknown variant `top`, expected one of `pageBottom`, `beneathText`, `sectEnd`, `docEnd`"},
        {R"({"endnotePr": {"numRestart": "eachPages"}})",
         "unknown variant `eachPages`, expected one of `continuous`, `eachSect`, `eachPage`"},
        {R"({"fmtChange": {"old": {}}})", "missing field `rev`"},
        {R"({"fmtChange": {"rev": 3}})", "missing field `old`"},
        {R"({"fmtChange": {}})", "missing field `rev`"},
        {R"({"fmtChange": [3]})", "invalid length 1, expected struct PropChange with 2 elements"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::SectionProps>(c.input), c.expected);
    }
    // All 29 members by position give the default section; a 30th element is refused after them.
    json full = json::parse(R"(["nextPage", 612, 792, false, 72, 72, 72, 72, 36, 36, 0, {}, {}, {}, false, null,
        "decimal", false, null, "top", null, null, false, "horizontal", false, null, null, {}, {}])");
    EXPECT_EQ(from_json_value<doc::SectionProps>(full).value(), doc::default_last_section());
    full.push_back(nullptr);
    EXPECT_EQ(from_json_value<doc::SectionProps>(full).error().text,
              "invalid length 30, expected fewer elements in array");
}

// The unknown-variant text of a number format lists all 62 names, taken from the model's own table.
TEST(SectionPropsArgument, NumberFormatNamesListed) {
    std::string text = failure_of<doc::NoteProps>(R"({"numFmt": "custom"})");
    EXPECT_EQ(text.rfind("unknown variant `custom`, expected one of `decimal`, `upperRoman`, `lowerRoman`, ", 0), 0u)
        << text;
    EXPECT_NE(text.find("`bahtText`, `dollarText`"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '`'), 2 * 63);
}

TEST(SectionPropsArgument, SubRecordsReadAlone) {
    EXPECT_EQ(from_json_value<doc::Columns>(json::parse("[2]"))->count, 2u);
    EXPECT_EQ(from_json_value<doc::Columns>(json::parse("[2]"))->space, 36.0f);
    EXPECT_EQ(from_json_value<doc::HeaderSet>(json::parse(R"({"default": 3, "first": null})")).value(),
              (doc::HeaderSet{3, std::nullopt, std::nullopt}));
    EXPECT_EQ(from_json_value<doc::LineNumbering>(json::parse(R"([5, 10, 2.5, "continuous"])")).value(),
              (doc::LineNumbering{5, 10, 2.5f, doc::LineNumberRestart::Continuous}));
    EXPECT_EQ(from_json_value<doc::NoteProps>(json::parse(R"([null, "upperRoman"])")).value(),
              (doc::NoteProps{std::nullopt, doc::NumFormat::UpperRoman, std::nullopt, std::nullopt}));
    EXPECT_EQ(from_json_value<doc::DocGrid>(json::parse(R"(["lines", 20])")).value(),
              (doc::DocGrid{doc::DocGridType::Lines, 20.0f, 0}));
    auto change = from_json_value<doc::PropChange<doc::SectionProps>>(json::parse(R"([9, {"landscape": true}])"));
    ASSERT_TRUE(change.has_value()) << change.error().text;
    EXPECT_EQ(change->rev, 9u);
    EXPECT_TRUE(change->old.landscape);
}

}  // namespace
}  // namespace quiltavel::engine::section_args_test
