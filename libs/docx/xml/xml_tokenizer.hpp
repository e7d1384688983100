#pragma once

// A lenient XML event reader over UTF-8 text. It reports start, empty-element,
// end, text, CDATA, reference, comment, declaration, processing-instruction and
// document-type events; it never expands entities declared in a document type
// declaration, does not compare end-tag names with start tags, and reports
// malformed attributes one by one instead of failing the tag.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quiltavel::docx {

enum class XmlEventKind : std::uint8_t {
  Start,
  Empty,
  End,
  Text,
  CData,
  Reference,
  Comment,
  Declaration,
  ProcessingInstruction,
  DocType,
  Eof,
};

// A tokenizer that runs ahead of its reader (AheadTokenizer) numbers the
// distinct names it meets, so that the reader can look a name up by its
// number; the first kXmlNameIds names are numbered, the rest and those of
// the plain tokenizer are kUnknownXmlName.
inline constexpr std::uint16_t kUnknownXmlName = 0xFFFF;
inline constexpr std::size_t kXmlNameIds = 4096;

struct XmlRawAttr {
  std::string_view name;
  std::string_view value;  // as written, between the quotes
  bool malformed = false;  // repeated name, missing or unquoted value
  bool plain = false;      // the value is known to need no normalisation (false says nothing)
  std::uint16_t name_id = kUnknownXmlName;
};

struct XmlEvent {
  XmlEventKind kind = XmlEventKind::Eof;
  // Start and Empty: the number of the written name; equal names, equal numbers.
  std::uint16_t name_id = kUnknownXmlName;
  // Text and Reference: the text is known to be ASCII (false says nothing).
  bool ascii = false;
  // Start, Empty, End: the qualified name as written; Reference: the text
  // between '&' and ';'; Text, CData, Comment, PI, DocType: the content.
  std::string_view text;
  std::span<const XmlRawAttr> attrs;  // Start and Empty only; valid with the event
};

class XmlTokenizer {
 public:
  // `complete` false: the input arrives in pieces (see extend()).
  explicit XmlTokenizer(std::string_view input, bool complete = true) : input_(input), complete_(complete) {}

  // The next event, or the description of a syntax fault. After Eof or a
  // fault, further calls keep returning Eof. While the input is not
  // complete, null where the next event may run past the bytes so far: the
  // tokenizer then waits, where it stands, for extend().
  std::expected<const XmlEvent*, std::string> next();

  // More of the input: `input` starts where the earlier one did and holds
  // at least as much; `complete` once nothing more will come.
  void extend(std::string_view input, bool complete) {
    input_ = input;
    complete_ = complete;
  }

  // Byte offset of the next unread byte.
  std::size_t position() const { return pos_; }

 private:
  std::expected<const XmlEvent*, std::string> read_markup();
  std::expected<const XmlEvent*, std::string> read_text();
  std::expected<const XmlEvent*, std::string> read_tag();
  void read_attributes(std::string_view region);
  const XmlEvent* emit(XmlEventKind kind, std::string_view text);

  std::string_view input_;
  bool complete_ = true;
  std::size_t pos_ = 0;
  std::size_t open_ = 0;
  bool done_ = false;
  XmlEvent event_;
  std::vector<XmlRawAttr> attrs_;  // of the current event
  std::unordered_set<std::string_view> seen_names_;
};

inline bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace quiltavel::docx
