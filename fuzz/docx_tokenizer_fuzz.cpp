// The tokenizer that runs ahead on a worker thread, and the plain one given
// its input in pieces, against the plain one given it whole: for any input,
// the same events in the same order, then the same fault or the same end;
// and what the worker adds to them is right: one number per distinct name,
// texts and values marked exactly when the scans say so.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <map>
#include <string>
#include <string_view>

#include "docx/xml/xml_ahead_tokenizer.hpp"
#include "docx/xml/xml_text_checks.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace {

using quiltavel::docx::kUnknownXmlName;
using quiltavel::docx::XmlEventKind;

// Names by number and numbers by name, as the worker gave them out.
struct Numbering {
  std::map<std::uint16_t, std::string, std::less<>> names;
  std::map<std::string, std::uint16_t, std::less<>> numbers;

  bool consistent(std::string_view name, std::uint16_t id) {
    if (id == kUnknownXmlName) return !numbers.contains(name);
    auto [by_id, new_id] = names.emplace(id, std::string(name));
    auto [by_name, new_name] = numbers.emplace(std::string(name), id);
    return by_id->second == name && by_name->second == id;
  }
};

bool marks_right(const quiltavel::docx::XmlEvent& event, Numbering& numbering) {
  const bool tag = event.kind == XmlEventKind::Start || event.kind == XmlEventKind::Empty;
  const bool text = event.kind == XmlEventKind::Text || event.kind == XmlEventKind::Reference;
  if (tag ? !numbering.consistent(event.text, event.name_id) : event.name_id != kUnknownXmlName) return false;
  if (event.ascii != (text && quiltavel::docx::xml_text_is_ascii(event.text))) return false;
  for (const auto& attr : event.attrs) {
    if (!numbering.consistent(attr.name, attr.name_id)) return false;
    if (attr.plain != quiltavel::docx::xml_attribute_value_is_plain(attr.value)) return false;
  }
  return true;
}

bool same_event(const quiltavel::docx::XmlEvent& a, const quiltavel::docx::XmlEvent& b) {
  if (a.kind != b.kind || a.text != b.text || a.attrs.size() != b.attrs.size()) return false;
  for (std::size_t i = 0; i < a.attrs.size(); ++i) {
    const auto& x = a.attrs[i];
    const auto& y = b.attrs[i];
    if (x.name != y.name || x.value != y.value || x.malformed != y.malformed) return false;
  }
  return true;
}

// The plain tokenizer given its input in pieces of `piece` bytes, as it asks.
// Like the reader's arriving input, a piece doubles while one token runs
// over it: a token longer than a piece is then rescanned a number of times
// that grows with the logarithm of its length, not with the length.
class InPieces {
 public:
  InPieces(std::string_view input, std::size_t piece)
      : input_(input), first_piece_(piece), piece_(piece), given_(std::min(piece, input.size())),
        tokenizer_(input.substr(0, given_), given_ == input.size()) {}

  std::expected<const quiltavel::docx::XmlEvent*, std::string> next() {
    while (true) {
      auto event = tokenizer_.next();
      if (!event || *event != nullptr) return event;
      if (given_ == input_.size()) std::abort();  // asked for more of a complete input
      const bool stuck = tokenizer_.position() == stuck_at_;
      piece_ = stuck ? piece_ * 2 : first_piece_;
      stuck_at_ = tokenizer_.position();
      given_ = input_.size() - given_ <= piece_ ? input_.size() : given_ + piece_;
      tokenizer_.extend(input_.substr(0, given_), given_ == input_.size());
    }
  }

 private:
  std::string_view input_;
  std::size_t first_piece_;
  std::size_t piece_;
  std::size_t given_;
  std::size_t stuck_at_ = static_cast<std::size_t>(-1);
  quiltavel::docx::XmlTokenizer tokenizer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  quiltavel::docx::XmlTokenizer plain(input);
  quiltavel::docx::AheadTokenizer ahead(input);
  InPieces pieces(input, size == 0 ? 1 : 1 + data[size - 1] % 17);
  Numbering numbering;
  while (true) {
    auto expected = plain.next();
    auto got = ahead.next();
    auto in_pieces = pieces.next();
    if (expected.has_value() != got.has_value() || expected.has_value() != in_pieces.has_value()) std::abort();
    if (!expected) {
      if (expected.error() != got.error() || expected.error() != in_pieces.error()) std::abort();
      break;
    }
    if (!same_event(**expected, **got) || !marks_right(**got, numbering)) std::abort();
    if (!same_event(**expected, **in_pieces) || (*expected)->kind != (*in_pieces)->kind) std::abort();
    if ((*expected)->kind == quiltavel::docx::XmlEventKind::Eof) break;
  }
  auto after = ahead.next();
  if (!after || (*after)->kind != quiltavel::docx::XmlEventKind::Eof) std::abort();
  return 0;
}
