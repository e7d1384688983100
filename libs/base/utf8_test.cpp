#include "base/utf8.hpp"

#include <gtest/gtest.h>

#include <vector>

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

// Each ill-formed subpart must give exactly one U+FFFD: a per-byte decoder
// once turned a cut-off three-byte sequence into two replacements.
TEST(Utf8, OneReplacementPerMaximalIllFormedSubpart) {
  struct Case {
    const char* name;
    std::string text;
    std::string lossy;
    std::vector<std::size_t> lengths;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"cut-off three-byte sequence", "a\xE2\x82" "b", "a" + r + "b", {1, 2, 1}},
      {"cut-off four-byte sequence at the end", "\xF0\x9F\x98", r, {3}},
      {"lone lead byte at the end", "\xC3", r, {1}},
      {"lead byte then ASCII", "\xC3z", r + "z", {1, 1}},
      {"lone continuation bytes", "\x80\xBF", r + r, {1, 1}},
      {"overlong two-byte form", "\xC0\xAF", r + r, {1, 1}},
      {"overlong three-byte form", "\xE0\x80\xAF", r + r + r, {1, 1, 1}},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", r + r + r + r, {1, 1, 1, 1}},
      {"surrogate", "\xED\xA0\x80", r + r + r, {1, 1, 1}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r, {1, 1, 1, 1}},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", r + r + r + r + r, {1, 1, 1, 1, 1}},
      {"bytes never used", "\xFE\xFF", r + r, {1, 1}},
      {"last scalar values", "\xED\x9F\xBF\xF4\x8F\xBF\xBF", "\xED\x9F\xBF\xF4\x8F\xBF\xBF", {3, 4}},
      {"bad third byte", "\xE2\x82\xC0", r + r, {2, 1}},
      {"genuine U+FFFD", r, r, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_lossy(c.text), c.lossy);
    std::vector<std::size_t> lengths;
    for (std::size_t pos = 0; pos < c.text.size();) {
      const std::size_t start = pos;
      decode_utf8(c.text, pos);
      lengths.push_back(pos - start);
    }
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(utf8_length(c.text), c.lengths.size());
    EXPECT_EQ(is_valid_utf8(c.text), c.lossy == c.text);
  }
}

TEST(Utf8, StatusTellsCutOffFromIllFormed) {
  const std::string cut = "\xF0\x9F\x98";
  const Utf8Char truncated = decode_utf8_char(cut, 0);
  EXPECT_EQ(truncated.value, U'\uFFFD');
  EXPECT_EQ(truncated.length, 3u);
  EXPECT_EQ(truncated.status, Utf8Status::Truncated);

  const std::string bad = "\xF0\x9Fz";
  const Utf8Char ill = decode_utf8_char(bad, 0);
  EXPECT_EQ(ill.length, 2u);
  EXPECT_EQ(ill.status, Utf8Status::IllFormed);

  const Utf8Char good = decode_utf8_char("\xF0\x9F\x98\x80", 0);
  EXPECT_EQ(good.value, U'\U0001F600');
  EXPECT_EQ(good.length, 4u);
  EXPECT_EQ(good.status, Utf8Status::WellFormed);

  std::size_t past = 3;
  EXPECT_EQ(decode_utf8(cut, past), U'\uFFFD');
  EXPECT_EQ(past, 4u);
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
