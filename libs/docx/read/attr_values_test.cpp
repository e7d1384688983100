#include "docx/read/attr_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::attr_values_test {
namespace {

XmlElement element_with_attrs(std::string_view attrs) {
  auto parsed = parse_xml_part(testing::xml_part("w:b", "", attrs));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

// The integer reader must round, saturate and refuse exactly as every caller expects.
TEST(ParseIntAttr, TableOfCases) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::string text;
    std::optional<std::int64_t> want;
  };
  const Case cases[] = {
      {" 42 ", 42},
      {"+7", 7},
      {"-0", 0},
      {"1.5", 2},
      {"-2.5", -3},
      {"1e3", 1000},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", kMax},
      {"-9.5e30", kMin},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
      {std::string(41, '1'), std::nullopt},
      {std::string(40, '1'), kMax},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12abc", std::nullopt},
      {"\xC2\xA0" "5\xE3\x80\x80", 5},  // no-break space and ideographic space trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_int_attr(c.text), c.want);
  }
}

// Lengths: every unit, the caller's divisor, the clamp, and the refusals.
TEST(ParseLengthAttr, UnitsDivisorsAndClamp) {
  struct Case {
    std::string text;
    float divisor;
    std::optional<float> want;
  };
  const Case cases[] = {
      {"12pt", 20, 12.0f},
      {"1in", 20, 72.0f},
      {"2.54cm", 20, 72.0f},
      {"25.4mm", 20, 72.0f},
      {"1pc", 20, 12.0f},
      {"1pi", 20, 12.0f},
      {"96px", 20, 72.0f},
      {"12700emu", 20, 1.0f},
      {"1e5emu", 20, 100000.0f / 12700.0f},
      {"240", 20, 12.0f},
      {"25400", 12700, 2.0f},
      {"12 pt", 20, 12.0f},
      {"1.5in", 20, 108.0f},
      {"12PT", 20, std::nullopt},
      {"12em", 20, std::nullopt},
      {"1e", 20, std::nullopt},
      {"pt", 20, std::nullopt},
      {"3e5pt", 20, 14400.0f},
      {"-1e6", 20, -14400.0f},
      {"1e39pt", 20, std::nullopt},
      {"", 20, std::nullopt},
      {std::string(39, '1') + "pt", 20, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<float> got = parse_length_attr(c.text, c.divisor);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.want, 1e-4);
    }
  }
  // The other names of the reader are the same function.
  EXPECT_EQ(parse_measure("1in", 20), parse_length_attr("1in", 20));
}

TEST(TwipsAttr, ReadsTheAttributeAsTwips) {
  XmlElement el = element_with_attrs(R"(w:w="1440" w:h="2in" w:x="junk")");
  EXPECT_EQ(twips_attr(el, "w:w"), 72.0f);
  EXPECT_EQ(twips_attr(el, "w:h"), 144.0f);
  EXPECT_EQ(twips_attr(el, "w:x"), std::nullopt);
  EXPECT_EQ(twips_attr(el, "w:y"), std::nullopt);
}

TEST(ParseLineMultiple, BareNumbersAndUnits) {
  EXPECT_EQ(parse_line_multiple("360"), 1.5f);
  EXPECT_EQ(parse_line_multiple("12pt"), 1.0f);
  EXPECT_EQ(parse_line_multiple("18pt"), 1.5f);
  EXPECT_EQ(parse_line_multiple(" 240 "), 1.0f);
  EXPECT_EQ(parse_line_multiple("abc"), std::nullopt);
}

TEST(OnOffVal, TrimmedOffSpellings) {
  struct Case {
    std::string attrs;
    bool want;
  };
  const Case cases[] = {
      {"", true},
      {R"(w:val=" false ")", false},
      {R"(w:val="off")", false},
      {R"(w:val="0")", false},
      {R"(w:val="False")", false},
      {R"(w:val="FALSE")", false},
      {R"(w:val="fAlse")", true},
      {R"(w:val="on")", true},
      {R"(w:val="true")", true},
      {R"(w:val="1")", true},
      {R"(w:val="")", true},
      {R"(w:val="none")", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(on_off_val(element_with_attrs(c.attrs)), c.want);
  }
}

// Unlike on_off_val, the any-namespace switch is untrimmed and case-sensitive.
TEST(OnOffAnyVal, FirstPresentAttributeUntrimmed) {
  EXPECT_FALSE(on_off_any_val(element_with_attrs(R"(w14:val="0")")));
  EXPECT_FALSE(on_off_any_val(element_with_attrs(R"(w15:val="false")")));
  EXPECT_TRUE(on_off_any_val(element_with_attrs(R"(w14:val="FALSE")")));
  EXPECT_TRUE(on_off_any_val(element_with_attrs(R"(w14:val=" false")")));
  EXPECT_TRUE(on_off_any_val(element_with_attrs("")));
  // w:val comes first even when w14:val says off.
  EXPECT_TRUE(on_off_any_val(element_with_attrs(R"(w14:val="0" w:val="1")")));
}

TEST(PointsToEmuText, RoundsAndClamps) {
  EXPECT_EQ(points_to_emu_text(12.5f), "158750");
  EXPECT_EQ(points_to_emu_text(-1.0f), "-12700");
  EXPECT_EQ(points_to_emu_text(20000.0f), "182880000");
  EXPECT_EQ(points_to_emu_text(-std::numeric_limits<float>::infinity()), "-182880000");
  EXPECT_EQ(points_to_emu_text(std::numeric_limits<float>::quiet_NaN()), "0");
  EXPECT_EQ(points_to_emu_text(0.0f), "0");
}

}  // namespace
}  // namespace quiltavel::docx::attr_values_test
