#include "docx/xml/xml_text_checks.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quiltavel::docx::xml_text_checks_test {
namespace {

// Texts are scanned eight bytes at a time: a byte of 0x80 or more must be
// found at every position of every length around that step.
TEST(XmlTextChecks, AsciiFindsAHighByteAnywhere) {
  EXPECT_TRUE(xml_text_is_ascii(""));
  for (std::size_t length = 1; length <= 25; ++length) {
    const std::string ascii(length, '\x7F');
    EXPECT_TRUE(xml_text_is_ascii(ascii)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text = ascii;
      text[at] = '\x80';
      EXPECT_FALSE(xml_text_is_ascii(text)) << length << " " << at;
      text[at] = '\xFF';
      EXPECT_FALSE(xml_text_is_ascii(text)) << length << " " << at;
    }
  }
}

TEST(XmlTextChecks, PlainAttributeValues) {
  struct Case {
    const char* value;
    bool plain;
  };
  for (const Case& c : {Case{"", true}, Case{"preserve", true}, Case{"a b", true}, Case{"a&amp;b", false},
                        Case{"a\tb", false}, Case{"a\nb", false}, Case{"a\rb", false}, Case{"caf\xC3\xA9", false}}) {
    EXPECT_EQ(xml_attribute_value_is_plain(c.value), c.plain) << c.value;
  }
}

}  // namespace
}  // namespace quiltavel::docx::xml_text_checks_test
