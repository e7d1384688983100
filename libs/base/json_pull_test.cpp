// The pull reader of JSON text: what it hands out, the error texts with their
// line and column, the nesting limit, and the file input under a cap.

#include "base/json_pull.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/json_buffered.hpp"

namespace quiltavel::base::json_pull_test {
namespace {

// Reads a whole value as a buffered value, then insists on the end.
std::string read_all_error(std::string_view text) {
  JsonPull pull(text);
  BufferedValue value;
  if (read_buffered_value(pull, value) && pull.finish()) return "ok";
  return pull.error().text();
}

// Catches wrong messages and off-by-one positions of the syntax errors.
TEST(JsonPull, SyntaxErrorsCarryTheirMessageLineAndColumn) {
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"empty input", "", "EOF while parsing a value at line 1 column 0"},
      {"white space only", "  \n ", "EOF while parsing a value at line 2 column 1"},
      {"unknown start", "x", "expected value at line 1 column 1"},
      {"object not closed", "{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"list not closed", "[1,2", "EOF while parsing a list at line 1 column 4"},
      {"string not closed", "\"abc", "EOF while parsing a string at line 1 column 4"},
      {"missing colon", "{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"missing comma in object", "{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"missing comma in list", "[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"bad literal", "tru", "EOF while parsing a value at line 1 column 3"},
      {"wrong literal", "nul!", "expected ident at line 1 column 4"},
      {"key not a string", "{1:2}", "key must be a string at line 1 column 2"},
      {"bad escape", "\"a\\q\"", "invalid escape at line 1 column 4"},
      {"leading zero", "01", "invalid number at line 1 column 2"},
      {"fraction without digits", "1.x", "invalid number at line 1 column 3"},
      {"minus alone", "-x", "invalid number at line 1 column 2"},
      {"huge number", "1e400", "number out of range at line 1 column 5"},
      {"trailing comma in object", "{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"trailing comma in list", "[1,]", "trailing comma at line 1 column 4"},
      {"trailing characters", "{} x", "trailing characters at line 1 column 4"},
      {"control character", "\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"second line", "{\n  \"a\": ?\n}", "expected value at line 2 column 8"},
      {"lone low surrogate", "\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_all_error(c.text), c.want);
  }
}

// Catches a limit that is off by one: 127 open containers read, the 128th fails.
TEST(JsonPull, NestingStopsAtTheHundredTwentyEighthLevel) {
  const std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_EQ(read_all_error(ok), "ok");
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(read_all_error(deep), "recursion limit exceeded at line 1 column 128");
}

// Catches a skip that recurses or counts levels: skipped values have no limit.
TEST(JsonPull, SkippingIsNotBoundByTheNestingLimit) {
  const std::string text = "{\"skip\":" + std::string(5000, '[') + std::string(5000, ']') + ",\"b\":true}";
  JsonPull pull(text);
  ASSERT_EQ(pull.peek(), '{');
  ASSERT_TRUE(pull.begin_object());
  std::string_view key;
  ASSERT_EQ(pull.next_key(key), 1);
  EXPECT_EQ(key, "skip");
  ASSERT_TRUE(pull.colon());
  ASSERT_TRUE(pull.skip_value());
  ASSERT_EQ(pull.next_key(key), 1);
  EXPECT_EQ(key, "b");
  ASSERT_TRUE(pull.colon());
  ASSERT_EQ(pull.peek(), 't');
  ASSERT_TRUE(pull.read_literal("rue"));
  ASSERT_EQ(pull.next_key(key), 0);
  ASSERT_TRUE(pull.end_object());
  EXPECT_TRUE(pull.finish());
}

TEST(JsonPull, StringsAndNumbersAreDecoded) {
  JsonPull pull(R"(["a\"b\\c\/\n\u00e9\ud83d\ude00", 18446744073709551615, -5, 1.5e2, 18446744073709551616])");
  BufferedValue value;
  ASSERT_TRUE(read_buffered_value(pull, value)) << pull.error().text();
  ASSERT_EQ(value.items.size(), 5u);
  EXPECT_EQ(value.items[0].text, "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(value.items[1].number.kind, JsonNumber::Kind::Unsigned);
  EXPECT_EQ(value.items[1].number.u, 18446744073709551615u);
  EXPECT_EQ(value.items[2].number.kind, JsonNumber::Kind::Signed);
  EXPECT_EQ(value.items[2].number.i, -5);
  EXPECT_EQ(value.items[3].number.kind, JsonNumber::Kind::Float);
  EXPECT_EQ(value.items[3].number.f, 150.0);
  // Beyond u64 an integer reads as a float.
  EXPECT_EQ(value.items[4].number.kind, JsonNumber::Kind::Float);
  EXPECT_EQ(value.items[4].number.found_text(), "floating point `18446744073709552000.0`");
}

TEST(JsonPull, FoundTextsOfNumbers) {
  EXPECT_EQ((JsonNumber{JsonNumber::Kind::Unsigned, 5, 0, 0}.found_text()), "integer `5`");
  EXPECT_EQ((JsonNumber{JsonNumber::Kind::Signed, 0, -3, 0}.found_text()), "integer `-3`");
  EXPECT_EQ((JsonNumber{JsonNumber::Kind::Float, 0, 0, 1.5}.found_text()), "floating point `1.5`");
  EXPECT_EQ((JsonNumber{JsonNumber::Kind::Float, 0, 0, 100.0}.found_text()), "floating point `100.0`");
  EXPECT_EQ((JsonNumber{JsonNumber::Kind::Float, 0, 0, 1e-7}.found_text()), "floating point `0.0000001`");
}

// Catches strings that lose bytes where the file buffer is refilled, and a cap
// that is not enforced.
TEST(JsonPull, CappedFileReadsAcrossBuffersAndStopsAtTheCap) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string long_text(20000, 'x');
  const std::string text = "{\"k\":\"" + long_text + "\",\n\"n\":12345}";
  std::fwrite(text.data(), 1, text.size(), file);

  std::rewind(file);
  {
    CappedFileRead source(file);
    JsonPull pull(source);
    BufferedValue value;
    ASSERT_TRUE(read_buffered_value(pull, value) && pull.finish()) << pull.error().text();
    ASSERT_EQ(value.members.size(), 2u);
    EXPECT_EQ(value.members[0].value.text, long_text);
    EXPECT_EQ(value.members[1].value.number.u, 12345u);
  }
  std::rewind(file);
  {
    CappedFileRead source(file, 100);
    JsonPull pull(source);
    BufferedValue value;
    EXPECT_FALSE(read_buffered_value(pull, value));
    EXPECT_EQ(pull.error().text(), "EOF while parsing a string at line 1 column 100");
  }
  std::fclose(file);
}

}  // namespace
}  // namespace quiltavel::base::json_pull_test
