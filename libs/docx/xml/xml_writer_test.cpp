#include "docx/xml/xml_writer.hpp"

#include <gtest/gtest.h>

namespace quiltavel::docx::xml_writer_test {
namespace {

TEST(XmlWriter, EscapeXml) {
  EXPECT_EQ(escape_xml("a\tb\nc\"d<e"), "a&#9;b&#10;c&quot;d&lt;e");
  EXPECT_EQ(escape_xml("&'>\r"), "&amp;&apos;&gt;&#13;");
  EXPECT_EQ(escape_xml("x\x0By\xEF\xBF\xBFz"), "xyz");  // U+000B and U+FFFF vanish
  EXPECT_EQ(escape_xml("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(escape_xml("\xEF\xBF\xBD"), "\xEF\xBF\xBD");
}

TEST(XmlWriter, Tags) {
  XmlWriter w;
  const std::pair<std::string_view, std::string_view> attrs[] = {{"w:a", "1&2"}, {"b", "x"}};
  w.start_tag("w:p", attrs);
  w.val_element("w:jc", "a&b");
  w.text_element("w:t", {}, "");
  w.empty_tag("w:br");
  w.end_tag("w:p");
  EXPECT_EQ(w.text(), "<w:p w:a=\"1&amp;2\" b=\"x\"><w:jc w:val=\"a&amp;b\"/><w:t></w:t><w:br/></w:p>");
}

TEST(XmlWriter, ValList) {
  const std::vector<std::string> values{"a", "zz", "b"};
  const std::string_view allowed[] = {"a", "b"};
  const std::string_view none[] = {"c"};
  XmlWriter w;
  w.val_list("w:types", "w:type", values, none);
  EXPECT_EQ(w.text(), "");
  w.val_list("w:types", "w:type", values, allowed);
  EXPECT_EQ(w.text(), "<w:types><w:type w:val=\"a\"/><w:type w:val=\"b\"/></w:types>");
}

TEST(XmlWriter, PartRootNamespaces) {
  const auto list = part_root_namespaces();
  ASSERT_EQ(list.size(), 30u);
  EXPECT_EQ(list.front().first, "xmlns:w");
  EXPECT_EQ(list.front().second, "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
  EXPECT_EQ(list[28].first, "xmlns:cx8");
  EXPECT_EQ(list.back(), (std::pair<std::string, std::string>{"mc:Ignorable", "w14 w15 wp14"}));
}

}  // namespace
}  // namespace quiltavel::docx::xml_writer_test
