#include "base/utf8.hpp"

#include <gtest/gtest.h>

namespace quiltavel::base::utf8_test {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xEF\xBF\xBC", U"\uFFFC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFD"},                    // truncated
      {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\x80x", U"\uFFFDx"},
  };
  for (const auto& c : cases) {
    std::u32string out;
    for (std::size_t pos = 0; pos < c.text.size();) out.push_back(decode_utf8(c.text, pos));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(Utf8, EncodesRoundTripAndRejectsSurrogates) {
  std::string out;
  for (char32_t c : {U'a', U'\u00E9', U'\uFFFC', U'\U0001F600'}) append_utf8(out, c);
  EXPECT_EQ(out, "a\xC3\xA9\xEF\xBF\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_length(out), 4u);
  std::string bad;
  append_utf8(bad, 0xD800);
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

TEST(Utf8, BoundariesAndValidity) {
  const std::string text = "a\xC3\xA9z";
  EXPECT_TRUE(is_char_boundary(text, 0));
  EXPECT_TRUE(is_char_boundary(text, 1));
  EXPECT_FALSE(is_char_boundary(text, 2));
  EXPECT_TRUE(is_char_boundary(text, 4));
  EXPECT_FALSE(is_char_boundary(text, 5));
  EXPECT_EQ(next_char_boundary(text, 1), 3u);
  EXPECT_EQ(prev_char_boundary(text, 3), 1u);
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_TRUE(is_valid_utf8("\xEF\xBF\xBD"));
  EXPECT_FALSE(is_valid_utf8("a\xFF"));
}

}  // namespace
}  // namespace quiltavel::base::utf8_test
