#include "docx/xml/xml_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/xml/xml_tokenizer.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx::xml_parser_test {
namespace {

constexpr std::string_view kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kWStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";

XmlElement parse_ok(std::string_view text) {
  auto parsed = parse_xml_part(text);
  EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error().message());
  return parsed ? std::move(*parsed) : XmlElement{};
}

std::string parse_error(std::string_view text) {
  auto parsed = parse_xml_part(text);
  EXPECT_FALSE(parsed.has_value());
  return parsed ? std::string() : parsed.error().message();
}

std::string utf16(std::string_view ascii, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    if (little_endian) {
      out += c;
      out += '\0';
    } else {
      out += '\0';
      out += c;
    }
  }
  return out;
}

TEST(XmlParser, EncodingsGiveTheSameTree) {
  const std::string doc = "<w:document xmlns:w=\"" + std::string(kW) + "\"><w:body>x</w:body></w:document>";
  const XmlElement plain = parse_ok(doc);
  EXPECT_EQ(plain.name, "w:document");
  EXPECT_EQ(parse_ok("\xEF\xBB\xBF" + doc), plain);
  EXPECT_EQ(parse_ok(utf16(doc, true)), plain);
  EXPECT_EQ(parse_ok(utf16(doc, false)), plain);
  EXPECT_EQ(parse_ok(utf16(doc, true) + "\x01"), plain);  // odd trailing byte ignored
}

TEST(XmlParser, PrefixesAreNormalised) {
  const std::string strict = "<w:p xmlns:w=\"" + std::string(kWStrict) + "\"/>";
  EXPECT_EQ(parse_ok(strict).name, "w:p");
  const std::string other_prefix = "<x:p xmlns:x=\"" + std::string(kW) + "\"><x:r/></x:p>";
  const XmlElement p = parse_ok(other_prefix);
  EXPECT_EQ(p.name, "w:p");
  ASSERT_NE(p.child("w:r"), nullptr);
  EXPECT_EQ(parse_ok("<q:a xmlns:q=\"urn:unknown\"/>").name, "?:a");
  EXPECT_EQ(parse_ok("<nobody:a/>").name, "a");  // undeclared prefix dropped
  EXPECT_EQ(parse_ok("<a xmlns=\"urn:unknown\"><b xmlns=\"\"/></a>").children.size(), 1u);
  EXPECT_EQ(parse_ok("<a xmlns=\"urn:unknown\"><b xmlns=\"\"/></a>").children[0].element()->name, "b");
}

TEST(XmlParser, ExtraPairsComeFirst) {
  const NamespacePrefix extra[] = {{"w", "http://schemas.microsoft.com/office/word/2003/wordml"}};
  auto parsed = parse_xml_part("<x:wordDocument xmlns:x=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>",
                               extra);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->name, "w:wordDocument");
}

TEST(XmlParser, AttributesUnprefixedAndDeclarationsDropped) {
  const std::string doc = "<w:p xmlns:w=\"" + std::string(kW) +
                          "\" xmlns=\"" + std::string(kW) + "\" val=\"1\" w:rsid=\"2\" xml:space=\"preserve\"/>";
  const XmlElement p = parse_ok(doc);
  ASSERT_EQ(p.attrs.size(), 3u);
  EXPECT_EQ(p.attrs[0].name, "val");  // the default namespace never applies to attributes
  EXPECT_EQ(p.attrs[1].name, "w:rsid");
  EXPECT_EQ(p.attrs[2].name, "xml:space");
  EXPECT_EQ(p.attr("w:val"), "1");
  EXPECT_EQ(p.attr("val"), "1");
  EXPECT_EQ(p.attr("w:missing"), std::nullopt);
}

// Names are remembered by their bytes as written: names of every length
// that differ in a single byte, repeated so that each is found again, and
// attribute names alike, all come out as written.
TEST(XmlParser, NamesDifferingInOneByteStayApart) {
  std::vector<std::string> names;
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string base(length, 'a');
    names.push_back(base);
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = base;
      other[at] = 'b';
      names.push_back(other);
    }
  }
  std::string xml = "<root>";
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& name : names) xml += "<" + name + " " + name + "=\"1\"/>";
  }
  xml += "</root>";
  const XmlElement root = parse_ok(xml);
  ASSERT_EQ(root.children.size(), 2 * names.size());
  for (std::size_t i = 0; i < root.children.size(); ++i) {
    const XmlElement* child = root.children[i].element();
    ASSERT_NE(child, nullptr);
    const std::string& expected = names[i % names.size()];
    EXPECT_EQ(child->name, expected);
    ASSERT_EQ(child->attrs.size(), 1u);
    EXPECT_EQ(child->attrs[0].name, expected);
  }
}

TEST(XmlParser, MalformedAttributesAreSkippedOneByOne) {
  const XmlElement e = parse_ok("<a b=\"1\" b=\"2\" c d=e f=\"3\"/>");
  ASSERT_EQ(e.attrs.size(), 2u);
  EXPECT_EQ(e.attrs[0], (XmlAttr{"b", "1"}));
  EXPECT_EQ(e.attrs[1], (XmlAttr{"f", "3"}));
}

TEST(XmlParser, AttributeValuesAreNormalised) {
  const XmlElement e = parse_ok("<a v=\"x\ny\r\nz\tq\" r=\"&#10;&amp;&lt;\" u=\"a&nbsp;b\" s=\"&#xD800;\"/>");
  EXPECT_EQ(e.attr("v"), "x y z q");
  EXPECT_EQ(e.attr("r"), "\n&<");
  EXPECT_EQ(e.attr("u"), "a&nbsp;b");  // unknown entity: the raw value stays
  EXPECT_EQ(e.attr("s"), "&#xD800;");
}

TEST(XmlParser, AdjacentCharacterDataMergesIntoOneText) {
  const XmlElement e = parse_ok("<t>one&amp;two<![CDATA[<three>]]>&#65;&nbsp;&#xD800;</t>");
  ASSERT_EQ(e.children.size(), 1u);
  EXPECT_EQ(*e.children[0].text(), "one&two<three>A");
}

TEST(XmlParser, TextKeepsCarriageReturnsAndWhitespace) {
  const XmlElement body = parse_ok("<body>\r\n  <p/>\r\n  <p/>\n</body>");
  ASSERT_EQ(body.children.size(), 5u);
  EXPECT_EQ(*body.children[0].text(), "\r\n  ");
  EXPECT_EQ(body.children[1].element()->name, "p");
}

TEST(XmlParser, BareAmpersandStaysText) { EXPECT_EQ(parse_ok("<t>A & B</t>").all_text(), "A & B"); }

TEST(XmlParser, InvalidUtf8InTextFails) {
  EXPECT_TRUE(parse_error("<t>a\xFF</t>").starts_with("malformed XML: cannot decode input using UTF-8: "));
  // In CDATA and names it is replaced instead.
  EXPECT_EQ(parse_ok("<t><![CDATA[a\xFF]]></t>").all_text(), "a\xEF\xBF\xBD");
  EXPECT_EQ(parse_ok("<t\xFF/>").name, "t\xEF\xBF\xBD");
}

TEST(XmlParser, RequiresNamesTheNormalisedPrefixes) {
  const std::string wps = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
  const std::string doc = "<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                          " xmlns:s=\"" + wps + "\" xmlns:u=\"urn:other\" xmlns:a14="
                          "\"http://schemas.microsoft.com/office/drawing/2010/main\">"
                          "<mc:Choice Requires=\"s\"/><mc:Choice Requires=\"u\"/><mc:Choice Requires=\"s a14 zz\"/>"
                          "<mc:Choice Requires=\"\"/><mc:Fallback Requires=\"s\"/></mc:AlternateContent>";
  const XmlElement alt = parse_ok(doc);
  ASSERT_EQ(alt.children.size(), 5u);
  EXPECT_EQ(alt.children[0].element()->attr("Requires"), "wps");
  EXPECT_EQ(alt.children[1].element()->attr("Requires"), "?");
  EXPECT_EQ(alt.children[2].element()->attr("Requires"), "wps a14 ?");
  EXPECT_EQ(alt.children[3].element()->attr("Requires"), "");
  EXPECT_EQ(alt.children[4].element()->attr("Requires"), "s");  // only mc:Choice is rewritten

  std::string many;
  for (int i = 0; i < 65; ++i) many += "s ";
  const std::string doc65 = "<mc:Choice xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
                            " xmlns:s=\"" + wps + "\" Requires=\"" + many + "\"/>";
  EXPECT_EQ(parse_ok(doc65).attr("Requires"), "?");
}

TEST(XmlParser, ElementLimit) {
  auto document = [](std::size_t children) {
    std::string text = "<r>";
    for (std::size_t i = 1; i < children; ++i) text += "<a/>";
    return text + "</r>";
  };
  EXPECT_TRUE(parse_xml_part(document(1'000'000)).has_value());
  EXPECT_EQ(parse_error(document(1'000'001)), "limit exceeded: too many XML elements");
}

TEST(XmlParser, NestingLimit) {
  auto nested = [](int depth, std::string_view innermost) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    text += innermost;
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  EXPECT_TRUE(parse_xml_part(nested(256, "")).has_value());
  EXPECT_TRUE(parse_xml_part(nested(256, "<b/>")).has_value());  // an empty tag may sit one deeper
  EXPECT_EQ(parse_error(nested(257, "")), "limit exceeded: XML nesting too deep");
}

TEST(XmlParser, RepairsStructure) {
  EXPECT_EQ(parse_ok("<a><b></c></a>").children[0].element()->name, "b");  // mismatched end closes b
  const XmlElement unclosed = parse_ok("<a><b>text");
  EXPECT_EQ(unclosed.child("b")->all_text(), "text");
  EXPECT_EQ(parse_ok("<a/>garbage <<< &&").name, "a");
  EXPECT_EQ(parse_ok("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"boom\">]><!--c--><a>&e;</a>").all_text(), "");
}

TEST(XmlParser, Failures) {
  EXPECT_EQ(parse_error("<!-- only a comment -->"), "malformed XML: no root element");
  EXPECT_EQ(parse_error(""), "malformed XML: no root element");
  EXPECT_TRUE(parse_error("</a>").starts_with("malformed XML: "));
  EXPECT_TRUE(parse_error("<a><b attr=\"x></a>").starts_with("malformed XML: "));
  EXPECT_TRUE(parse_error("<a><!-- open").starts_with("malformed XML: "));
}

TEST(XmlElement, Accessors) {
  const XmlElement root = parse_ok(
      "<r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">a"
      "<w:pPr><w:jc w:val=\"center\"/><w:jc w:val=\"left\"/></w:pPr>b<x><w:t>deep</w:t></x></r>");
  EXPECT_EQ(root.child_val("w:pPr"), std::nullopt);
  EXPECT_EQ(root.child("w:pPr")->child_val("w:jc"), "center");
  ASSERT_NE(root.find("w:t"), nullptr);
  EXPECT_EQ(root.find("w:t")->all_text(), "deep");
  EXPECT_EQ(root.direct_text(), "ab");
  EXPECT_EQ(root.all_text(), "abdeep");
  EXPECT_EQ(root.child("w:pPr")->local_name(), "pPr");
  EXPECT_EQ(root.child("w:missing"), nullptr);
}

TEST(XmlElement, FindStopsBelowItsDepthBound) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += "<a>";
  text += "<t/>";
  for (int i = 0; i < 256; ++i) text += "</a>";
  const XmlElement root = parse_ok(text);
  EXPECT_NE(root.find("t"), nullptr);  // 256 levels below the root
}

TEST(XmlElement, ToMarkupDropsUnknownNamespacesAndEscapes) {
  const XmlElement root = parse_ok(
      "<w:p xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:q=\"urn:q\" "
      "q:x=\"1\" w:a=\"&quot;\"><q:skip><w:b/></q:skip><w:t>l1&#10;l2</w:t><w:e></w:e></w:p>");
  EXPECT_EQ(root.to_markup(), "<w:p w:a=\"&quot;\"><w:t>l1&#10;l2</w:t><w:e/></w:p>");
  XmlElement with_empty_text{"w:t", {}, {XmlNode{XmlNode::Text{""}}}};
  EXPECT_EQ(with_empty_text.to_markup(), "<w:t></w:t>");
}

// What a streamed parse handed over, and what it returned.
struct StreamRecord {
  std::vector<XmlElement> roots_at_open;
  std::vector<XmlElement> children;
  std::expected<XmlElement, DocxError> result = XmlElement{};
};

// What the stream's callee does with each child it is handed.
enum class Callee {
  Moves,       // keeps the child by moving from it
  Reads,       // copies it and leaves it as it was
  TakesParts,  // copies it, then moves its first child and its last attribute away
};

StreamRecord parse_streamed(std::string_view text, Callee callee = Callee::Moves, bool tokenize_ahead = false) {
  StreamRecord record;
  XmlChildStream stream;
  stream.root_name = "w:document";
  stream.parent_name = "w:body";
  stream.tokenize_ahead = tokenize_ahead;
  stream.on_open = [&](const XmlElement& root) { record.roots_at_open.push_back(root); };
  stream.on_child = [&](XmlElement&& child) {
    if (callee == Callee::Moves) {
      record.children.push_back(std::move(child));
      return;
    }
    record.children.push_back(child);
    if (callee == Callee::TakesParts) {
      if (!child.children.empty()) XmlNode taken = std::move(child.children.front());
      if (!child.attrs.empty()) XmlAttr taken = std::move(child.attrs.back());
    }
  };
  record.result = parse_xml_part_streamed(text, stream);
  return record;
}

// The elements of a tree's first w:body, in order.
std::vector<XmlElement> body_elements(const XmlElement& root) {
  std::vector<XmlElement> out;
  for (const XmlNode& node : root.child("w:body")->children) {
    if (const XmlElement* e = node.element()) out.push_back(*e);
  }
  return out;
}

TEST(XmlStreamedParse, BodyChildrenAreHandedOverInOrderAndTheRestIsKept) {
  const std::string doc = "<w:document xmlns:w=\"" + std::string(kW) +
                          "\"><w:background w:color=\"FF0000\"/><w:body>\n  <w:p><w:r><w:t>a &amp; b</w:t></w:r></w:p>"
                          "text<w:tbl><w:tr/></w:tbl><w:p/>&lt;<w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr></w:body>"
                          "<w:after>tail</w:after></w:document>";
  const XmlElement whole = parse_ok(doc);
  const StreamRecord record = parse_streamed(doc);
  ASSERT_TRUE(record.result.has_value()) << record.result.error().message();

  EXPECT_EQ(record.children, body_elements(whole));
  ASSERT_EQ(record.children.size(), 4u);
  EXPECT_EQ(record.children[0].all_text(), "a & b");

  // At the start of the body the root holds what came before it and an empty body.
  ASSERT_EQ(record.roots_at_open.size(), 1u);
  const XmlElement& at_open = record.roots_at_open[0];
  ASSERT_EQ(at_open.children.size(), 2u);
  EXPECT_EQ(at_open.children[0].element()->name, "w:background");
  EXPECT_EQ(at_open.children[1], (XmlNode{XmlElement{"w:body", {}, {}}}));

  // The returned tree is the whole tree without the body's content.
  XmlElement expected = whole;
  expected.child("w:body")->children.clear();
  EXPECT_EQ(*record.result, expected);
}

TEST(XmlStreamedParse, OnlyTheFirstBodyUnderTheNamedRootIsStreamed) {
  const std::string other_root = "<w:hdr xmlns:w=\"" + std::string(kW) + "\"><w:body><w:p/></w:body></w:hdr>";
  StreamRecord record = parse_streamed(other_root);
  ASSERT_TRUE(record.result.has_value());
  EXPECT_TRUE(record.roots_at_open.empty());
  EXPECT_TRUE(record.children.empty());
  EXPECT_EQ(*record.result, parse_ok(other_root));

  const std::string two_bodies = "<w:document xmlns:w=\"" + std::string(kW) +
                                 "\"><w:body><w:p/><w:x><w:body><w:p/></w:body></w:x></w:body>"
                                 "<w:body><w:tbl/></w:body></w:document>";
  record = parse_streamed(two_bodies);
  ASSERT_TRUE(record.result.has_value());
  EXPECT_EQ(record.roots_at_open.size(), 1u);
  ASSERT_EQ(record.children.size(), 2u);
  EXPECT_EQ(record.children[1].name, "w:x");
  ASSERT_NE(record.children[1].find("w:body"), nullptr);  // a nested body stays whole
  ASSERT_EQ(record.result->children.size(), 2u);
  EXPECT_EQ(record.result->children[1].element()->children.size(), 1u);  // the second body is kept
}

TEST(XmlStreamedParse, ErrorsAndLimitsAreThoseOfTheWholeParse) {
  const std::string head = "<w:document xmlns:w=\"" + std::string(kW) + "\"><w:body><w:p/><w:p/>";
  for (const std::string& broken : {head + "<w:p", head + "<w:p>\xC3(</w:p>", head + "<!bad>"}) {
    const StreamRecord record = parse_streamed(broken);
    ASSERT_FALSE(record.result.has_value());
    EXPECT_EQ(record.result.error().message(), parse_error(broken));
    EXPECT_EQ(record.children.size(), 2u);  // what came before the fault was handed over
  }
  std::string deep = head;
  for (std::size_t i = 0; i < kMaxOpenXmlElements; ++i) deep += "<w:x>";
  const StreamRecord record = parse_streamed(deep);
  ASSERT_FALSE(record.result.has_value());
  EXPECT_EQ(record.result.error().message(), parse_error(deep));
}

TEST(XmlStreamedParse, UnclosedBodyContentIsHandedOverAtTheEnd) {
  const std::string doc = "<w:document xmlns:w=\"" + std::string(kW) + "\"><w:body><w:p><w:r><w:t>cut";
  const StreamRecord record = parse_streamed(doc);
  ASSERT_TRUE(record.result.has_value());
  ASSERT_EQ(record.children.size(), 1u);
  EXPECT_EQ(record.children[0].all_text(), "cut");
  EXPECT_EQ(record.children, body_elements(parse_ok(doc)));
}

// Body children that shrink one after another, so that an element built on
// the storage of an earlier, larger one would show anything left over from
// it: attributes, children, mixed text, a long name, namespace declarations
// (on a start tag and on an empty-element tag) that must not outlive their
// element.
std::string shrinking_body() {
  const std::string w(kW);
  return "<w:document xmlns:w=\"" + w + "\"><w:body>"
         "<w:customXmlElementWithAQuiteLongName w:uri=\"urn:a-long-attribute-value-on-the-heap\">"
         "<w:p w:rsidR=\"00A1\" w:rsidRDefault=\"00B2\" w:rsidP=\"00C3\"><w:pPr><w:pStyle w:val=\"Heading1\"/>"
         "<w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/><w:i/></w:rPr>"
         "<w:t xml:space=\"preserve\">a first run with a fairly long text</w:t></w:r>"
         "mixed text directly in the paragraph<w:r><w:t>second run, also longer than a short string</w:t></w:r>"
         "<w:bookmarkStart w:id=\"1\" w:name=\"a rather long bookmark name value\"/></w:p>"
         "</w:customXmlElementWithAQuiteLongName>"
         "<w:p w:rsidR=\"01\"><w:r><w:t>shorter, still on the heap</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>tiny</w:t></w:r>&amp; more text after the run</w:p>"
         "<w:p w:rsidR=\"02\"/><w:p/>"
         "<x:sdt xmlns:x=\"" + w + "\" xmlns=\"" + w + "\"><sdtContent><x:p><r><t>declared inside</t></r></x:p>"
         "</sdtContent></x:sdt>"
         "<x:p><r><t>the prefix is no longer bound here</t></r></x:p>"
         "<p xmlns=\"" + w + "\" xmlns:x=\"urn:other\" x:a=\"1\"/><p x:a=\"2\"/>"
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
         "<w:p><w:r><w:t>one more paragraph with a longer text than the last</w:t></w:r></w:p>"
         "<w:sectPr/></w:body><w:after>tail</w:after></w:document>";
}

TEST(XmlStreamedParse, TreesBuiltOnRecycledStorageEqualThoseOfAPlainParse) {
  const std::string doc = shrinking_body();
  const XmlElement whole = parse_ok(doc);
  XmlElement without_body = whole;
  without_body.child("w:body")->children.clear();
  const std::vector<XmlElement> expected = body_elements(whole);
  ASSERT_EQ(expected.size(), 12u);

  struct Case {
    const char* name;
    Callee callee;
    bool tokenize_ahead;
  };
  for (const Case& c : {Case{"moves", Callee::Moves, false}, Case{"reads", Callee::Reads, false},
                        Case{"takes parts", Callee::TakesParts, false}, Case{"moves, ahead", Callee::Moves, true},
                        Case{"reads, ahead", Callee::Reads, true}, Case{"takes parts, ahead", Callee::TakesParts, true}}) {
    SCOPED_TRACE(c.name);
    const StreamRecord record = parse_streamed(doc, c.callee, c.tokenize_ahead);
    ASSERT_TRUE(record.result.has_value()) << record.result.error().message();
    EXPECT_EQ(record.children, expected);
    EXPECT_EQ(*record.result, without_body);
    // The names and bindings of the children above, checked outright.
    ASSERT_EQ(record.children.size(), expected.size());
    EXPECT_EQ(record.children[5].name, "w:sdt");
    EXPECT_EQ(record.children[5].find("w:t")->all_text(), "declared inside");
    EXPECT_EQ(record.children[6].name, "p");
    EXPECT_EQ(record.children[6].find("r")->name, "r");
    EXPECT_EQ(record.children[7].attrs, (std::vector<XmlAttr>{{"?:a", "1"}}));
    EXPECT_EQ(record.children[8].name, "p");
    EXPECT_EQ(record.children[8].attrs, (std::vector<XmlAttr>{{"a", "2"}}));  // x is unbound again
    EXPECT_EQ(record.children[3], (XmlElement{"w:p", {{"w:rsidR", "02"}}, {}}));
    EXPECT_EQ(record.children[4], (XmlElement{"w:p", {}, {}}));
  }
}

// Names looked up by the worker's numbers: more distinct names than the
// parser's name cache holds (it starts again empty) and than the worker
// numbers, a prefix bound to another namespace and back while its names keep
// their numbers, texts and values that are not ASCII or need normalising.
TEST(XmlStreamedParse, NumberedNamesGiveThePlainTree) {
  const std::string w(kW);
  std::string doc = "<w:document xmlns:w=\"" + w + "\"><w:body>";
  for (int pass = 0; pass < 2; ++pass) {
    doc += "<w:p x:a=\"1\"><x:r>bound? caf\xC3\xA9 &amp; &#233;</x:r></w:p>";
    doc += "<w:p xmlns:x=\"" + w + "\" x:a=\"t&amp;b\tc\"><x:r x:v=\"\xC3\xA9\">now bound</x:r></w:p>";
    doc += "<w:p xmlns:x=\"urn:other\"><x:r x:a=\"2\"/></w:p>";
    for (std::size_t i = 0; i < kXmlNameIds + 100; ++i) {
      const std::string n = std::to_string(i);
      doc += "<w:e" + n + " w:a" + n + "=\"" + n + "\"/>";
    }
  }
  doc += "</w:body></w:document>";
  const XmlElement whole = parse_ok(doc);
  const std::vector<XmlElement> expected = body_elements(whole);
  const StreamRecord record = parse_streamed(doc, Callee::Reads, true);
  ASSERT_TRUE(record.result.has_value()) << record.result.error().message();
  ASSERT_EQ(record.children.size(), expected.size());
  EXPECT_TRUE(record.children == expected);
  EXPECT_EQ(record.children[0].find("r")->all_text(), "bound? caf\xC3\xA9 & \xC3\xA9");
  EXPECT_EQ(record.children[1].find("w:r")->attrs, (std::vector<XmlAttr>{{"w:v", "\xC3\xA9"}}));
  EXPECT_EQ(record.children[1].attrs, (std::vector<XmlAttr>{{"w:a", "t&b c"}}));
  EXPECT_EQ(record.children[2].find("?:r")->attrs, (std::vector<XmlAttr>{{"?:a", "2"}}));
  EXPECT_EQ(record.children.back().name, "w:e" + std::to_string(kXmlNameIds + 99));
}

}  // namespace
}  // namespace quiltavel::docx::xml_parser_test
