#include "docx/xml/xml_tokenizer.hpp"

#include <cstring>

#include <fmt/format.h>

namespace quiltavel::docx {

namespace {

bool starts_with_ci(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Tags with many attributes check repeats through a set; small ones scan.
constexpr std::size_t kLinearRepeatCheck = 16;

// Offset of the first `c` in text[from, to), or `to` when there is none.
std::size_t find_byte(std::string_view text, char c, std::size_t from, std::size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : to;
}

// What next() answers while an event may run past the input so far.
constexpr const XmlEvent* kNeedsMoreInput = nullptr;

// The longest markup opening that tells declarations apart ("<![CDATA[", "<!DOCTYPE").
constexpr std::size_t kLongestMarkupOpening = 9;

}  // namespace

const XmlEvent* XmlTokenizer::emit(XmlEventKind kind, std::string_view text) {
  event_.kind = kind;
  event_.text = text;
  const bool tag = kind == XmlEventKind::Start || kind == XmlEventKind::Empty;
  event_.attrs = tag ? std::span<const XmlRawAttr>(attrs_) : std::span<const XmlRawAttr>();
  return &event_;
}

std::expected<const XmlEvent*, std::string> XmlTokenizer::next() {
  if (done_ || pos_ >= input_.size()) {
    if (!done_ && !complete_) return kNeedsMoreInput;
    done_ = true;
    return emit(XmlEventKind::Eof, {});
  }
  auto result = input_[pos_] == '<' ? read_markup() : read_text();
  if (!result) done_ = true;
  return result;
}

std::expected<const XmlEvent*, std::string> XmlTokenizer::read_text() {
  const std::size_t start = pos_;
  if (input_[pos_] == '&') {
    // A reference runs to ';' unless markup, white space or another '&' comes
    // first; a bare ampersand is kept as text.
    std::size_t end = pos_ + 1;
    while (end < input_.size()) {
      const char c = input_[end];
      if (c == ';' || c == '<' || c == '&' || is_xml_space(c)) break;
      ++end;
    }
    if (end == input_.size() && !complete_) return kNeedsMoreInput;
    if (end < input_.size() && input_[end] == ';') {
      pos_ = end + 1;
      return emit(XmlEventKind::Reference, input_.substr(start + 1, end - start - 1));
    }
    pos_ = start + 1;
    return emit(XmlEventKind::Text, input_.substr(start, 1));
  }
  // Text runs to the next '<' or '&'.
  const std::size_t end = find_byte(input_, '&', start, find_byte(input_, '<', start, input_.size()));
  if (end == input_.size() && !complete_) return kNeedsMoreInput;
  pos_ = end;
  return emit(XmlEventKind::Text, input_.substr(start, end - start));
}

std::expected<const XmlEvent*, std::string> XmlTokenizer::read_markup() {
  const std::string_view rest = input_.substr(pos_);
  if (!complete_ && (rest.size() < 2 || (rest[1] == '!' && rest.size() < kLongestMarkupOpening))) {
    return kNeedsMoreInput;
  }
  // Start tags are by far the most common markup: the second byte tells them apart.
  const char second = rest.size() > 1 ? rest[1] : '\0';
  if (second != '?' && second != '!' && second != '/') return read_tag();
  // Below, an unclosed construct waits for more input until it is complete.
  if (rest.starts_with("<?")) {
    const std::size_t end = rest.find("?>", 2);
    if (end == std::string_view::npos && !complete_) return kNeedsMoreInput;
    if (end == std::string_view::npos) return std::unexpected(fmt::format("unclosed processing instruction at byte {}", pos_));
    const std::string_view body = rest.substr(2, end - 2);
    pos_ += end + 2;
    const bool declaration = body.starts_with("xml") && (body.size() == 3 || is_xml_space(body[3]));
    return emit(declaration ? XmlEventKind::Declaration : XmlEventKind::ProcessingInstruction, body);
  }
  if (rest.starts_with("<!--")) {
    const std::size_t end = rest.find("-->", 4);
    if (end == std::string_view::npos && !complete_) return kNeedsMoreInput;
    if (end == std::string_view::npos) return std::unexpected(fmt::format("unclosed comment at byte {}", pos_));
    pos_ += end + 3;
    return emit(XmlEventKind::Comment, rest.substr(4, end - 4));
  }
  if (rest.starts_with("<![CDATA[")) {
    const std::size_t end = rest.find("]]>", 9);
    if (end == std::string_view::npos && !complete_) return kNeedsMoreInput;
    if (end == std::string_view::npos) return std::unexpected(fmt::format("unclosed CDATA section at byte {}", pos_));
    pos_ += end + 3;
    return emit(XmlEventKind::CData, rest.substr(9, end - 9));
  }
  if (starts_with_ci(rest, "<!DOCTYPE")) {
    // Skip the internal subset without interpreting it: brackets and quotes only.
    std::size_t i = 9;
    int depth = 0;
    char quote = 0;
    for (; i < rest.size(); ++i) {
      const char c = rest[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        if (depth > 0) --depth;
      } else if (c == '>' && depth == 0) {
        break;
      }
    }
    if (i >= rest.size() && !complete_) return kNeedsMoreInput;
    if (i >= rest.size()) return std::unexpected(fmt::format("unclosed document type declaration at byte {}", pos_));
    pos_ += i + 1;
    return emit(XmlEventKind::DocType, rest.substr(9, i - 9));
  }
  if (rest.starts_with("<!")) return std::unexpected(fmt::format("unknown markup declaration at byte {}", pos_));
  if (rest.starts_with("</")) {
    const std::size_t end = rest.find('>', 2);
    if (end == std::string_view::npos && !complete_) return kNeedsMoreInput;
    if (end == std::string_view::npos) return std::unexpected(fmt::format("unclosed end tag at byte {}", pos_));
    std::string_view name = rest.substr(2, end - 2);
    while (!name.empty() && is_xml_space(name.back())) name.remove_suffix(1);
    if (open_ == 0) {
      return std::unexpected(fmt::format("end tag </{}> at byte {} has no open element", name, pos_));
    }
    --open_;
    pos_ += end + 1;
    return emit(XmlEventKind::End, name);
  }
  return read_tag();
}

std::expected<const XmlEvent*, std::string> XmlTokenizer::read_tag() {
  const std::size_t start = pos_;
  // Find the closing '>' outside quoted values: the first '>' when no quote
  // comes before it, else a scan that skips quoted values.
  std::size_t i = find_byte(input_, '>', start + 1, input_.size());
  const std::size_t first_quote = find_byte(input_, '\'', start + 1, find_byte(input_, '"', start + 1, i));
  if (first_quote < i) {
    i = first_quote;
    char quote = 0;
    for (; i < input_.size(); ++i) {
      const char c = input_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
  }
  if (i >= input_.size() && !complete_) return kNeedsMoreInput;
  if (i >= input_.size()) return std::unexpected(fmt::format("unclosed tag at byte {}", start));
  std::string_view inner = input_.substr(start + 1, i - start - 1);
  const bool empty = !inner.empty() && inner.back() == '/';
  if (empty) inner.remove_suffix(1);

  std::size_t name_end = 0;
  while (name_end < inner.size() && !is_xml_space(inner[name_end]) && inner[name_end] != '/') ++name_end;
  const std::string_view name = inner.substr(0, name_end);
  if (name.empty()) return std::unexpected(fmt::format("missing element name at byte {}", start));
  pos_ = i + 1;

  read_attributes(inner.substr(name_end));
  if (!empty) ++open_;
  return emit(empty ? XmlEventKind::Empty : XmlEventKind::Start, name);
}

void XmlTokenizer::read_attributes(std::string_view region) {
  std::vector<XmlRawAttr>& attrs = attrs_;
  attrs.clear();
  bool set_filled = false;
  std::size_t i = 0;
  const std::size_t n = region.size();
  auto skip_space = [&] {
    while (i < n && is_xml_space(region[i])) ++i;
  };
  while (true) {
    skip_space();
    if (i >= n) break;
    if (region[i] == '"' || region[i] == '\'') {
      // A stray quoted value with no name: skip it whole.
      const std::size_t close = region.find(region[i], i + 1);
      i = close == std::string_view::npos ? n : close + 1;
      continue;
    }
    const std::size_t name_start = i;
    while (i < n && !is_xml_space(region[i]) && region[i] != '=' && region[i] != '/') ++i;
    const std::string_view name = region.substr(name_start, i - name_start);
    if (name.empty()) {
      ++i;  // a stray '/' or '='
      continue;
    }
    XmlRawAttr attr{name, {}, false};
    skip_space();
    if (i >= n || region[i] != '=') {
      attr.malformed = true;  // missing value
    } else {
      ++i;
      skip_space();
      if (i < n && (region[i] == '"' || region[i] == '\'')) {
        const char q = region[i];
        const std::size_t close = region.find(q, i + 1);
        if (close == std::string_view::npos) {
          attr.value = region.substr(i + 1);
          attr.malformed = true;
          i = n;
        } else {
          attr.value = region.substr(i + 1, close - i - 1);
          i = close + 1;
        }
      } else {
        attr.malformed = true;  // unquoted value
        while (i < n && !is_xml_space(region[i])) ++i;
      }
    }
    if (!attr.malformed) {
      bool repeated = false;
      if (attrs.size() < kLinearRepeatCheck) {
        for (const XmlRawAttr& earlier : attrs) {
          if (!earlier.malformed && earlier.name == name) repeated = true;
        }
      } else {
        if (!set_filled) {
          set_filled = true;
          seen_names_.clear();
          for (const XmlRawAttr& earlier : attrs) {
            if (!earlier.malformed) seen_names_.insert(earlier.name);
          }
        }
        repeated = !seen_names_.insert(name).second;
      }
      attr.malformed = repeated;
    }
    attrs.push_back(attr);
  }
}

}  // namespace quiltavel::docx
