#include "docx/read/main_part_stream.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quiltavel::docx::main_part_stream_test {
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

// Whether the callee keeps each child by moving from it, or only reads it
// (copies it) and leaves it to the parse.
enum class Callee { Moves, Reads };

template <typename Parse>
Calls record(std::string_view bytes, Parse parse, Callee callee = Callee::Moves) {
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
    if (callee == Callee::Moves) {
      calls.seen.emplace_back("child", std::move(child));
    } else {
      calls.seen.emplace_back("child", child);
    }
  };
  calls.result = parse(bytes, stream);
  return calls;
}

Calls threaded(std::string_view bytes, Callee callee = Callee::Moves) {
  return record(bytes, parse_main_part, callee);
}
Calls in_place(std::string_view bytes, Callee callee = Callee::Moves) {
  return record(
      bytes, [](std::string_view b, const XmlChildStream& s) { return parse_xml_part_streamed(b, s); }, callee);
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

// A main part above the threaded-parse size whose body children change shape
// and size all the time (attributes, mixed text, long texts, namespace
// declarations, empty elements), so that trees built on the storage of
// earlier ones would show anything left over from them.
std::string varied_part() {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  std::string xml(kHead);
  for (std::size_t i = 0; xml.size() < kThreadedParseBytes + 1000; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        xml += "<w:p w:rsidR=\"00A1\" w:rsidRDefault=\"00B2\"><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr>"
               "<w:b/></w:rPr><w:t xml:space=\"preserve\">a long first run of paragraph " + n +
               "</w:t></w:r>text between the runs<w:r><w:t>and a second run</w:t></w:r></w:p>";
        break;
      case 1:
        xml += "<w:p><w:r><w:t>short " + n + "</w:t></w:r></w:p>";
        break;
      case 2:
        xml += "<w:p/><w:p w:rsidR=\"" + n + "\"/>";
        break;
      case 3:
        xml += "<x:sdt xmlns:x=\"" + w + "\" xmlns=\"" + w + "\"><sdtContent><x:p><r><t>inside " + n +
               "</t></r></x:p></sdtContent></x:sdt><x:p><r/></x:p>";
        break;
      default:
        xml += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell text of table number " + n +
               "</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    }
  }
  return xml + "<w:sectPr/></w:body><w:after/></w:document>";
}

TEST(ParseMainPart, ChildrenOfChangingShapesEqualThoseOfAPlainParse) {
  const std::string xml = varied_part();
  const auto whole = parse_xml_part(xml);
  ASSERT_TRUE(whole.has_value());
  std::vector<std::pair<std::string, XmlElement>> expected_children;
  for (const XmlNode& node : whole->child("w:body")->children) {
    if (const XmlElement* e = node.element()) expected_children.emplace_back("child", *e);
  }
  XmlElement expected_result = *whole;
  expected_result.child("w:body")->children.clear();
  ASSERT_GE(xml.size(), kThreadedParseBytes);
  ASSERT_GT(expected_children.size(), kThreadedParseBytes / 200);

  for (const Callee callee : {Callee::Moves, Callee::Reads}) {
    SCOPED_TRACE(callee == Callee::Moves ? "moves" : "reads");
    const Calls got = threaded(xml, callee);
    ASSERT_TRUE(got.result.has_value()) << got.result.error().message();
    EXPECT_TRUE(got.all_on_caller);
    ASSERT_EQ(got.seen.size(), expected_children.size() + 1);
    EXPECT_EQ(got.seen.front().first, "open");
    EXPECT_TRUE(std::equal(got.seen.begin() + 1, got.seen.end(), expected_children.begin()));
    EXPECT_EQ(*got.result, expected_result);
    EXPECT_EQ(got.seen[5].second.name, "w:sdt");
    EXPECT_EQ(got.seen[6].second.name, "p");  // x: is unbound after the sdt that declared it
  }
}

// A callback that throws ends the read: the exception reaches the caller
// and the worker, which soon finds the queue full, is not left waiting.
TEST(ParseMainPart, ACallbackThatThrowsEndsTheParse) {
  const std::string xml = large_part();
  XmlChildStream stream;
  stream.root_name = "w:document";
  stream.parent_name = "w:body";
  std::size_t taken = 0;
  stream.on_child = [&](XmlElement&&) {
    if (++taken == 10) throw std::runtime_error("reader failed");
  };
  EXPECT_THROW((void)parse_main_part(xml, stream), std::runtime_error);
  EXPECT_EQ(taken, 10u);
}

}  // namespace
}  // namespace quiltavel::docx::main_part_stream_test
