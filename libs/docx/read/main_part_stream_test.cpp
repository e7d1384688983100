#include "docx/read/main_part_stream.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quiltavel::docx {
namespace {

constexpr std::string_view kHead =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:background w:color=\"00FF00\"/><w:body>";

// A main part of `paragraphs` numbered paragraphs, with a table every tenth.
std::string numbered_part(std::size_t paragraphs) {
  std::string xml(kHead);
  for (std::size_t i = 0; i < paragraphs; ++i) {
    xml += "<w:p><w:r><w:t>paragraph " + std::to_string(i) + "</w:t></w:r></w:p>";
    if (i % 10 == 9) xml += "<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>";
  }
  return xml + "<w:sectPr/></w:body><w:after/></w:document>";
}

// Paragraphs enough for a part above the threaded-parse size.
const std::size_t kLargeParagraphs = kThreadedParseBytes / 50;

std::string large_part() { return numbered_part(kLargeParagraphs); }

// Every callback in order, as (kind, element), with the thread it ran on.
struct Calls {
  std::vector<std::pair<std::string, XmlElement>> seen;
  bool all_on_caller = true;
  std::expected<XmlElement, DocxError> result = XmlElement{};
};

template <typename Parse>
Calls record(std::string_view bytes, Parse parse) {
  Calls calls;
  const std::thread::id caller = std::this_thread::get_id();
  XmlChildStream stream;
  stream.root_name = "w:document";
  stream.parent_name = "w:body";
  stream.on_open = [&](const XmlElement& root) {
    calls.all_on_caller &= std::this_thread::get_id() == caller;
    calls.seen.emplace_back("open", root);
  };
  stream.on_child = [&](XmlElement&& child) {
    calls.all_on_caller &= std::this_thread::get_id() == caller;
    calls.seen.emplace_back("child", std::move(child));
  };
  calls.result = parse(bytes, stream);
  return calls;
}

Calls threaded(std::string_view bytes) { return record(bytes, parse_main_part); }
Calls in_place(std::string_view bytes) {
  return record(bytes, [](std::string_view b, const XmlChildStream& s) { return parse_xml_part_streamed(b, s); });
}

TEST(ParseMainPart, LargePartGivesTheCallsOfTheStreamedParseOnTheCallingThread) {
  const std::string xml = large_part();
  ASSERT_GE(xml.size(), kThreadedParseBytes);
  const Calls expected = in_place(xml);
  const Calls got = threaded(xml);
  ASSERT_TRUE(got.result.has_value()) << got.result.error().message();
  EXPECT_TRUE(got.all_on_caller);
  ASSERT_EQ(got.seen.size(), 1u + kLargeParagraphs + kLargeParagraphs / 10 + 1u);
  EXPECT_EQ(got.seen.front().first, "open");
  EXPECT_EQ(got.seen[1].second.all_text(), "paragraph 0");
  EXPECT_EQ(got.seen.back().second.name, "w:sectPr");
  EXPECT_TRUE(got.seen == expected.seen);
  EXPECT_EQ(*got.result, *expected.result);
}

TEST(ParseMainPart, LargePartWithALateFaultFailsLikeTheStreamedParse) {
  std::string xml = large_part();
  ASSERT_GE(xml.size(), kThreadedParseBytes);
  xml.resize(xml.size() - 40);
  xml += "<w:p>\xC3(</w:p>";
  const Calls expected = in_place(xml);
  const Calls got = threaded(xml);
  ASSERT_FALSE(got.result.has_value());
  ASSERT_FALSE(expected.result.has_value());
  EXPECT_EQ(got.result.error().message(), expected.result.error().message());
  EXPECT_TRUE(got.seen == expected.seen);
}

TEST(ParseMainPart, SmallPartAndPartWithoutBody) {
  const std::string small = std::string(kHead) + "<w:p/></w:body></w:document>";
  const Calls got = threaded(small);
  ASSERT_TRUE(got.result.has_value());
  ASSERT_EQ(got.seen.size(), 2u);
  EXPECT_EQ(got.seen[1].second.name, "w:p");

  std::string no_body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
  while (no_body.size() < kThreadedParseBytes) no_body += "<w:x/>";
  no_body += "</w:document>";
  const Calls none = threaded(no_body);
  ASSERT_TRUE(none.result.has_value());
  EXPECT_TRUE(none.seen.empty());
  EXPECT_GT(none.result->children.size(), 1000u);
}

}  // namespace
}  // namespace quiltavel::docx
