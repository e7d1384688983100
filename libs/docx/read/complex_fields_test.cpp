#include "docx/read/complex_fields.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quiltavel::docx::complex_fields_test {
namespace {

// The style of enclosed characters lives only in the font sizes of the
// field's runs: an enlarged symbol, or a text shrunk below the base size.
TEST(EnclosureFromField, StyleFromTheRunSizes) {
  // "eq \o\ac(" (bytes 0..8), the symbol (9..11), ",字)" from byte 12 on.
  const std::string instr = "eq \\o\\ac(\xE2\x97\x8B,\xE5\xAD\x97)";
  struct Case {
    std::string name;
    std::optional<float> symbol;
    std::optional<float> text;
    std::optional<float> base;
    bool enlarge;
  };
  const std::vector<Case> cases = {
      {"all at the base size", 10.5f, 10.5f, 10.5f, false},
      {"symbol enlarged", 15.5f, 10.5f, 10.5f, true},
      {"text shrunk", 10.5f, 7.0f, 10.5f, false},
      {"larger symbol but text below the base", 15.5f, 7.0f, 10.5f, false},
      {"symbol sized, text and base not", 12.0f, std::nullopt, std::nullopt, true},
      {"symbol at the base, text unsized", 10.5f, std::nullopt, 10.5f, false},
      {"no symbol size", std::nullopt, 7.0f, 10.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::pair<std::size_t, std::optional<float>>> sizes = {
        {0, c.symbol}, {9, c.symbol}, {12, c.text}};
    const auto enclosure = enclosure_from_field(instr, sizes, c.base);
    ASSERT_TRUE(enclosure.has_value());
    EXPECT_EQ(enclosure->shape, doc::EnclosureShape::Circle);
    EXPECT_EQ(enclosure->text, "\xE5\xAD\x97");
    EXPECT_EQ(enclosure->enlarge, c.enlarge);
  }
  EXPECT_FALSE(enclosure_from_field("eq \\f(1,2)", {{0, 10.0f}}, 10.0f).has_value());
  EXPECT_FALSE(enclosure_from_field("PAGE", {}, std::nullopt).has_value());
}

}  // namespace
}  // namespace quiltavel::docx::complex_fields_test
