#include "docx/text_util.hpp"

#include <gtest/gtest.h>

namespace quiltavel::docx::text_util_test {
namespace {

// The fault text names the ill-formed subpart the shared decoder found, and
// tells a sequence cut off by the end of the input from a wrong byte.
TEST(TextUtil, Utf8FaultDescribesTheFirstIllFormedSubpart) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> fault;
  };
  const Case cases[] = {
      {"well-formed", "a\xC3\xA9\xF0\x9F\x98\x80", std::nullopt},
      {"stray byte", "ab\xFF", "invalid utf-8 sequence of 1 bytes from index 2"},
      {"wrong third byte", "a\xE2\x82z", "invalid utf-8 sequence of 2 bytes from index 1"},
      {"surrogate", "\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"cut off at the end", "ab\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_fault(c.bytes), c.fault);
  }
}

}  // namespace
}  // namespace quiltavel::docx::text_util_test
