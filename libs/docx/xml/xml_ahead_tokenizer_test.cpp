#include "docx/xml/xml_ahead_tokenizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace quiltavel::docx::xml_ahead_tokenizer_test {
namespace {

// One event as plain values, attributes included, so that events taken from
// the two tokenizers compare whole.
struct Seen {
  XmlEventKind kind;
  std::string text;
  std::vector<std::tuple<std::string, std::string, bool>> attrs;
  bool operator==(const Seen&) const = default;
};

// Every event up to and including Eof, or up to the fault (kept as its text),
// then three more calls, which must all give Eof.
template <typename Tokenizer>
std::pair<std::vector<Seen>, std::string> drain(Tokenizer& tokenizer) {
  std::vector<Seen> seen;
  std::string fault;
  while (true) {
    auto next = tokenizer.next();
    if (!next) {
      fault = next.error();
      break;
    }
    Seen event{(*next)->kind, std::string((*next)->text), {}};
    for (const XmlRawAttr& attr : (*next)->attrs) {
      event.attrs.emplace_back(std::string(attr.name), std::string(attr.value), attr.malformed);
    }
    seen.push_back(std::move(event));
    if ((*next)->kind == XmlEventKind::Eof) break;
  }
  for (int i = 0; i < 3; ++i) {
    auto after = tokenizer.next();
    EXPECT_TRUE(after.has_value() && (*after)->kind == XmlEventKind::Eof);
    if (!after) continue;
    EXPECT_EQ((*after)->name_id, kUnknownXmlName);  // nothing left over from the event before
    EXPECT_FALSE((*after)->ascii);
  }
  return {std::move(seen), std::move(fault)};
}

// Markup of every kind, repeated until the text holds many batches of events.
std::string varied_markup(std::size_t repeats) {
  std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e \"x\">]><d xmlns:w=\"urn:w\">";
  for (std::size_t i = 0; i < repeats; ++i) {
    const std::string n = std::to_string(i);
    xml += "<w:p w:a=\"" + n + "\" w:b='two' bad w:a=\"again\"><!-- note " + n + " -->text &amp; more&#65;";
    xml += "<![CDATA[raw <" + n + ">]]><?pi data?><w:e/><w:r x = \"spaced\" >" + n + "</w:r></w:p >";
  }
  return xml + "</d>";
}

// Texts that end inside every kind of event, and whole ones.
std::vector<std::string> texts_in_pieces() {
  std::vector<std::string> texts = {varied_markup(2), "<d>&amp;</d>", "<d>a &bare; &amp b</d>", "<d a='>' b=\">\">x</d>"};
  for (const char* tail : {"<unclosed a=\"1\"", "<d>text<unclosed", "<d><!-- open comment", "<d><![CDATA[ open",
                           "<d><?pi open", "<!DOCTYPE d [ <!ENTITY e 'x'>", "<d>&amp", "<d>a</d", "<d><!", "<d><!-",
                           "<d><![CDA", "<d>trailing text", "<d></", "<", "&"}) {
    texts.push_back(varied_markup(1) + tail);
  }
  return texts;
}

// The events of a tokenizer whose input is extended by `piece` bytes each
// time it asks for more.
std::pair<std::vector<Seen>, std::string> drain_in_pieces(std::string_view xml, std::size_t piece) {
  std::size_t given = std::min(piece, xml.size());
  XmlTokenizer tokenizer(xml.substr(0, given), given == xml.size());
  struct Extending {
    XmlTokenizer& tokenizer;
    std::string_view xml;
    std::size_t piece;
    std::size_t& given;
    std::expected<const XmlEvent*, std::string> next() {
      while (true) {
        auto event = tokenizer.next();
        if (!event || *event != nullptr) return event;
        EXPECT_LT(given, xml.size()) << "asked for more of a complete input";
        if (given == xml.size()) return std::unexpected(std::string("asked for more of a complete input"));
        given = std::min(given + piece, xml.size());
        tokenizer.extend(xml.substr(0, given), given == xml.size());
      }
    }
  } extending{tokenizer, xml, piece, given};
  return drain(extending);
}

// An input that arrives in pieces waits at every event that may run past
// what has arrived, and then gives exactly the events and faults it gives
// when whole.
TEST(XmlTokenizer, InputInPiecesGivesTheEventsOfTheWhole) {
  for (const std::string& xml : texts_in_pieces()) {
    XmlTokenizer whole(xml);
    const auto expected = drain(whole);
    for (const std::size_t piece : {1, 2, 3, 5, 8, 13, 64}) {
      SCOPED_TRACE(xml.substr(xml.size() > 40 ? xml.size() - 40 : 0) + " in pieces of " + std::to_string(piece));
      const auto got = drain_in_pieces(xml, piece);
      EXPECT_EQ(got.second, expected.second);
      EXPECT_TRUE(got.first == expected.first);
    }
  }
}

// Text that arrives when asked, `step` bytes at most each time, and may run
// short of its buffer.
class TestArriving final : public ArrivingText {
 public:
  TestArriving(std::string_view buffer, std::size_t step, std::size_t ends_at)
      : buffer_(buffer), step_(step), ends_at_(ends_at) {}
  std::string_view buffer() const override { return buffer_; }
  std::size_t arrive(std::size_t wanted) override {
    ++calls_;
    written_ = std::min({written_ + std::min(wanted, step_), ends_at_});
    return written_;
  }
  bool arrived() const override { return written_ == ends_at_; }
  std::size_t calls() const { return calls_; }

 private:
  std::string_view buffer_;
  std::size_t step_;
  std::size_t ends_at_;
  std::size_t written_ = 0;
  std::size_t calls_ = 0;
};

// The worker makes arriving text arrive as it goes: the events are those of
// the text that arrives, whether the input starts the buffer or after a
// byte-order mark, and whether all of it arrives or the source runs short.
TEST(AheadTokenizer, TokenisesTextAsItArrives) {
  const std::string markup = varied_markup(3000);
  const std::string buffer = "\xEF\xBB\xBF" + markup;
  struct Case {
    std::size_t offset;  // of the input in the buffer
    std::size_t step;
    std::size_t ends_at;
  };
  const Case cases[] = {
      {0, 1000, buffer.size()}, {3, 1000, buffer.size()}, {3, 70'000, buffer.size()},
      {3, 4096, buffer.size() / 2},  // runs short in the middle of the text
      {0, 1, 2},                     // runs short inside the byte-order mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.step) + " " + std::to_string(c.ends_at));
    const std::string_view input = std::string_view(buffer).substr(c.offset);
    TestArriving arriving(buffer, c.step, c.ends_at);
    AheadTokenizer ahead(input, &arriving);
    const auto got = drain(ahead);
    XmlTokenizer plain(input.substr(0, c.ends_at > c.offset ? c.ends_at - c.offset : 0));
    const auto expected = drain(plain);
    EXPECT_EQ(got.second, expected.second);
    ASSERT_EQ(got.first.size(), expected.first.size());
    EXPECT_TRUE(got.first == expected.first);
    EXPECT_TRUE(arriving.arrived());
  }
}

// A token that runs over many pieces makes the pieces grow, so that it is
// rescanned a few times only; the pieces after it are small again.
TEST(AheadTokenizer, ALongTokenIsNotRescannedPieceByPiece) {
  const std::string xml = "<d>" + std::string(8 << 20, 't') + "<!--" + std::string(8 << 20, 'c') + "--><e/>" +
                          std::string(3 << 20, 'u') + "</d>";
  TestArriving arriving(xml, xml.size(), xml.size());
  AheadTokenizer ahead(xml, &arriving);
  const auto got = drain(ahead);
  XmlTokenizer plain(xml);
  EXPECT_TRUE(got.first == drain(plain).first);
  EXPECT_LT(arriving.calls(), 40u);  // growing by a fixed piece would take about 80
}

TEST(AheadTokenizer, GivesTheEventsOfTheTokenizer) {
  for (const std::size_t repeats : {std::size_t{0}, std::size_t{1}, std::size_t{3000}}) {
    SCOPED_TRACE(repeats);
    const std::string xml = varied_markup(repeats);
    XmlTokenizer plain(xml);
    AheadTokenizer ahead(xml);
    const auto expected = drain(plain);
    const auto got = drain(ahead);
    EXPECT_TRUE(expected.second.empty()) << expected.second;
    EXPECT_EQ(got.second, expected.second);
    ASSERT_EQ(got.first.size(), expected.first.size());
    EXPECT_TRUE(got.first == expected.first);
  }
}

TEST(AheadTokenizer, ReportsAFaultAfterTheEventsBeforeIt) {
  // The fault after an end tag, and after a numbered start tag and a text
  // marked ASCII, whose marks the Eof that follows must not keep.
  for (const std::size_t repeats : {std::size_t{0}, std::size_t{3000}}) {
    for (const std::string tail : {"<unclosed a=\"1\"", "<d>text<unclosed"}) {
      SCOPED_TRACE(std::to_string(repeats) + " " + tail);
      const std::string xml = varied_markup(repeats) + tail;
      XmlTokenizer plain(xml);
      AheadTokenizer ahead(xml);
      const auto expected = drain(plain);
      const auto got = drain(ahead);
      ASSERT_FALSE(expected.second.empty());
      EXPECT_EQ(got.second, expected.second);
      EXPECT_TRUE(got.first == expected.first);
    }
  }
}

TEST(AheadTokenizer, EmptyInputEndsAtOnce) {
  AheadTokenizer ahead("");
  const auto got = drain(ahead);
  ASSERT_EQ(got.first.size(), 1u);
  EXPECT_EQ(got.first[0].kind, XmlEventKind::Eof);
}

// What the worker adds to the events: names numbered in the order they are
// first met, element and attribute names alike, until kXmlNameIds are
// numbered; ASCII texts and plain attribute values marked.
TEST(AheadTokenizer, NumbersNamesAndMarksTextsAndValues) {
  std::string xml = "<d a=\"plain\" b=\"x&amp;y\" c=\"caf\xC3\xA9\" e=\"tab\there\">ascii&amp;caf\xC3\xA9";
  for (std::size_t i = 0; i < kXmlNameIds + 10; ++i) xml += "<n" + std::to_string(i) + " a=\"1\"/>";
  xml += "<d/></d>";
  AheadTokenizer ahead(xml);
  std::map<std::string, std::uint16_t, std::less<>> numbers;
  std::vector<std::uint16_t> element_ids;
  const auto expect_number = [&](std::string_view name, std::uint16_t id) {
    auto [it, added] = numbers.emplace(std::string(name), id);
    EXPECT_EQ(it->second, id) << name;  // a name keeps its number
  };
  std::vector<std::pair<std::string, bool>> texts;
  while (true) {
    auto next = ahead.next();
    ASSERT_TRUE(next.has_value()) << next.error();
    const XmlEvent& event = **next;
    if (event.kind == XmlEventKind::Eof) break;
    if (event.kind == XmlEventKind::Start || event.kind == XmlEventKind::Empty) {
      element_ids.push_back(event.name_id);
      if (event.name_id != kUnknownXmlName) expect_number(event.text, event.name_id);
      for (const XmlRawAttr& attr : event.attrs) {
        if (attr.name_id != kUnknownXmlName) expect_number(attr.name, attr.name_id);
      }
      if (event.text == "d" && event.kind == XmlEventKind::Start) {
        ASSERT_EQ(event.attrs.size(), 4u);
        EXPECT_EQ(event.attrs[0].name_id, 1u);  // after "d"
        EXPECT_TRUE(event.attrs[0].plain);
        EXPECT_FALSE(event.attrs[1].plain);  // a reference
        EXPECT_FALSE(event.attrs[2].plain);  // not ASCII
        EXPECT_FALSE(event.attrs[3].plain);  // a tab
      }
    } else {
      EXPECT_EQ(event.name_id, kUnknownXmlName);
      if (event.kind == XmlEventKind::Text || event.kind == XmlEventKind::Reference) {
        texts.emplace_back(std::string(event.text), event.ascii);
      }
    }
  }
  EXPECT_EQ(texts, (std::vector<std::pair<std::string, bool>>{{"ascii", true}, {"amp", true}, {"caf\xC3\xA9", false}}));
  // "d" and its four attribute names, then n0, n1 ... until the numbers run out.
  ASSERT_EQ(element_ids.size(), kXmlNameIds + 12);
  EXPECT_EQ(element_ids[0], 0u);
  EXPECT_EQ(element_ids[1], 5u);
  EXPECT_EQ(element_ids[kXmlNameIds - 5], kXmlNameIds - 1);
  EXPECT_EQ(element_ids[kXmlNameIds - 4], kUnknownXmlName);
  EXPECT_EQ(element_ids[kXmlNameIds + 10], kUnknownXmlName);
  EXPECT_EQ(element_ids.back(), 0u);  // the closing "d" is numbered as the first
  EXPECT_EQ(numbers.size(), kXmlNameIds);
}

// A reader that stops early: the worker, which has filled the queue and
// waits for room, is stopped and joined (the test would hang otherwise).
TEST(AheadTokenizer, StoppingEarlyStopsTheWorker) {
  const std::string xml = varied_markup(20000);
  for (const std::size_t taken : {std::size_t{0}, std::size_t{5}, std::size_t{50000}}) {
    AheadTokenizer ahead(xml);
    for (std::size_t i = 0; i < taken; ++i) {
      auto next = ahead.next();
      ASSERT_TRUE(next.has_value());
      ASSERT_NE((*next)->kind, XmlEventKind::Eof);
    }
  }
}

}  // namespace
}  // namespace quiltavel::docx::xml_ahead_tokenizer_test
