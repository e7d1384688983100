#include "docx/package/flat_opc.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "docx/crypto/agile_crypto.hpp"
#include "docx/package/content_types.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"
#include "docx/xml/xml_tokenizer.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kFlatOpcMaxDepth = 260;
constexpr std::size_t kFlatOpcMaxParts = 10'000;
constexpr std::size_t kFlatOpcMaxPartElements = 1'000'002;
constexpr std::size_t kFlatOpcMaxScopeDeclarations = 256;
constexpr std::size_t kProbeMaxSkippedEvents = 10'000;
constexpr std::string_view kContentTypesPart = "[Content_Types].xml";
constexpr std::string_view kContentTypesNamespace = "http://schemas.openxmlformats.org/package/2006/content-types";

// One namespace declaration as written: the attribute name ("xmlns",
// "xmlns:w") and its value between the quotes.
struct FlatOpcDeclaration {
  std::string name;
  std::string raw_value;
  std::string uri;  // the value with its references resolved
};
using FlatOpcScope = std::vector<FlatOpcDeclaration>;

bool is_namespace_declaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

std::string unescaped_attribute(std::string_view raw) {
  if (auto value = normalize_attribute_value(raw)) return std::move(*value);
  return std::string(raw);
}

FlatOpcScope flat_opc_declarations_of(const XmlEvent& event) {
  FlatOpcScope scope;
  for (const XmlRawAttr& attr : event.attrs) {
    if (scope.size() >= kFlatOpcMaxScopeDeclarations) break;
    if (attr.malformed || !is_namespace_declaration(attr.name)) continue;
    if (attr.value.find('"') != std::string_view::npos) continue;
    scope.push_back({std::string(attr.name), std::string(attr.value), unescaped_attribute(attr.value)});
  }
  return scope;
}

// The namespace of a qualified element name under the open scopes (innermost
// last); the default namespace applies to unprefixed names.
std::string_view element_namespace(std::string_view qualified, const std::vector<FlatOpcScope>& scopes) {
  const std::size_t colon = qualified.find(':');
  const std::string wanted =
      colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(qualified.substr(0, colon));
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    for (const FlatOpcDeclaration& declaration : *scope) {
      if (declaration.name == wanted) return declaration.uri;
    }
  }
  return {};
}

// The first attribute whose local name is `local`, unescaped.
std::optional<std::string> flat_opc_attribute(const XmlEvent& event, std::string_view local) {
  for (const XmlRawAttr& attr : event.attrs) {
    if (attr.malformed || is_namespace_declaration(attr.name)) continue;
    if (xml_local_name(attr.name) == local) return unescaped_attribute(attr.value);
  }
  return std::nullopt;
}

std::string_view flat_opc_input_text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool is_flat_opc_space(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Skips white space, comments and processing instructions before the root of
// an inline part; none when one is not closed or no element follows.
std::optional<std::size_t> inline_root_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (is_flat_opc_space(text[pos])) {
      ++pos;
    } else if (text.substr(pos).starts_with("<!--")) {
      const std::size_t end = text.find("-->", pos + 4);
      if (end == std::string_view::npos) return std::nullopt;
      pos = end + 3;
    } else if (text.substr(pos).starts_with("<?")) {
      const std::size_t end = text.find("?>", pos + 2);
      if (end == std::string_view::npos) return std::nullopt;
      pos = end + 2;
    } else {
      break;
    }
  }
  if (pos >= text.size() || text[pos] != '<') return std::nullopt;
  return pos;
}

// Whether the start tag names the attribute (followed by a space or "=").
bool start_tag_has_attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const std::size_t after = at + name.size();
    if (after < tag.size() && (tag[after] == ' ' || tag[after] == '=')) return true;
  }
  return false;
}

// The bytes of an inline part: its document from the root's start tag on,
// with the namespace declarations of the package elements around it added to
// that tag, since the part no longer stands inside them.
PartBytes prepare_inline_part(std::string_view text, const std::vector<FlatOpcScope>& scopes) {
  const std::optional<std::size_t> root = inline_root_start(text);
  if (!root) return PartBytes(text.begin(), text.end());
  const std::string_view document = text.substr(*root);
  bool any = false;
  for (const FlatOpcScope& scope : scopes) any = any || !scope.empty();
  if (!any) return PartBytes(document.begin(), document.end());
  const std::size_t name_end = std::min(document.find_first_of("\t\n\r />", 1), document.size());
  const std::string_view tag = document.substr(0, std::min(document.find('>'), document.size()));
  std::string inserted;
  std::vector<std::string_view> done;
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    for (const FlatOpcDeclaration& declaration : *scope) {
      if (declaration.name == "xmlns:pkg") continue;
      if (std::find(done.begin(), done.end(), declaration.name) != done.end()) continue;
      if (start_tag_has_attribute(tag, declaration.name)) continue;
      done.push_back(declaration.name);
      inserted += ' ';
      inserted += declaration.name;
      inserted += "=\"";
      inserted += declaration.raw_value;
      inserted += '"';
    }
  }
  PartBytes out;
  out.reserve(document.size() + inserted.size());
  out.insert(out.end(), document.begin(), document.begin() + static_cast<std::ptrdiff_t>(name_end));
  out.insert(out.end(), inserted.begin(), inserted.end());
  out.insert(out.end(), document.begin() + static_cast<std::ptrdiff_t>(name_end), document.end());
  return out;
}

std::string flat_opc_content_types(const std::vector<std::pair<std::string, std::string>>& recorded) {
  XmlWriter writer;
  writer.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
  const std::pair<std::string_view, std::string_view> types_attrs[] = {{"xmlns", kContentTypesNamespace}};
  writer.start_tag("Types", types_attrs);
  for (const auto& [name, content_type] : recorded) {
    const std::string part_name = "/" + name;
    const std::pair<std::string_view, std::string_view> attrs[] = {{"PartName", part_name},
                                                                   {"ContentType", content_type}};
    writer.empty_tag("Override", attrs);
  }
  writer.end_tag("Types");
  return writer.take();
}

enum class FlatOpcContent { None, Inline, Base64, Done };

struct FlatOpcPendingPart {
  std::string name;  // as written
  std::string content_type;
  FlatOpcContent content = FlatOpcContent::None;
  std::size_t inline_start = 0;
  std::string base64;
};

class FlatOpcReader {
 public:
  explicit FlatOpcReader(std::string_view text) : text_(text), tokenizer_(text) {}

  std::expected<PartMap, DocxError> read();

 private:
  std::expected<void, DocxError> open_element(const XmlEvent& event, bool empty);
  std::expected<void, DocxError> close_element(std::string_view end_name);
  std::expected<void, DocxError> base64_text(std::string_view text);
  std::expected<void, DocxError> add_part(std::string_view name, std::string_view content_type, PartBytes bytes);
  std::uint64_t room_left() const { return total_ >= kPackageBudgetBytes ? 0 : kPackageBudgetBytes - total_; }

  std::string_view text_;
  XmlTokenizer tokenizer_;
  PartMap parts_;
  std::vector<std::pair<std::string, std::string>> recorded_types_;
  std::uint64_t total_ = 0;
  std::optional<FlatOpcPendingPart> pending_;
  std::size_t depth_ = 0;
  std::size_t part_count_ = 0;
  std::size_t element_count_ = 0;
  std::vector<FlatOpcScope> scopes_;  // of the open elements at depths 1 to 3
  bool finished_ = false;
};

std::expected<void, DocxError> FlatOpcReader::open_element(const XmlEvent& event, bool empty) {
  const std::size_t depth = depth_ + 1;
  if (depth > kFlatOpcMaxDepth) return std::unexpected(limit_error("XML nesting too deep"));
  if (depth == 2) {
    if (++part_count_ > kFlatOpcMaxParts) {
      return std::unexpected(limit_error("more than " + std::to_string(kFlatOpcMaxParts) + " parts"));
    }
    element_count_ = 1;
  } else if (++element_count_ > kFlatOpcMaxPartElements) {
    return std::unexpected(limit_error("too many XML elements"));
  }
  depth_ = depth;
  if (depth <= 3) scopes_.push_back(flat_opc_declarations_of(event));
  if (depth <= 3) {
    const std::string_view ns = element_namespace(event.text, scopes_);
    const std::string_view local = xml_local_name(event.text);
    const bool package_ns = ns == kFlatOpcNamespace;
    if (depth == 1 && !(package_ns && local == "package")) {
      return std::unexpected(not_word_error("the root element isn't a Flat OPC pkg:package"));
    }
    if (depth == 2 && package_ns && local == "part") {
      FlatOpcPendingPart part;
      part.name = flat_opc_attribute(event, "name").value_or("");
      part.content_type = flat_opc_attribute(event, "contentType").value_or("");
      pending_ = std::move(part);
    }
    if (depth == 3 && package_ns && pending_ && pending_->content == FlatOpcContent::None) {
      if (local == "binaryData" || (local == "xmlData" && empty)) {
        pending_->content = FlatOpcContent::Base64;
      } else if (local == "xmlData") {
        pending_->content = FlatOpcContent::Inline;
        pending_->inline_start = tokenizer_.position();
      }
    }
  }
  if (empty) return close_element({});
  return {};
}

std::expected<void, DocxError> FlatOpcReader::close_element(std::string_view end_name) {
  const std::size_t depth = depth_;
  if (depth == 0) return {};
  if (depth == 3 && pending_ && pending_->content == FlatOpcContent::Inline) {
    // The end tag's name is a view into the input, just after "</".
    std::size_t end = static_cast<std::size_t>(end_name.data() - text_.data());
    end = text_.rfind('<', end);
    const std::size_t start = pending_->inline_start;
    const std::size_t length = end >= start ? end - start : 0;
    if (length > std::min<std::uint64_t>(kMaxPartBytes, room_left())) {
      return std::unexpected(limit_error("part " + pending_->name + " is larger than the size limit"));
    }
    PartBytes prepared = prepare_inline_part(text_.substr(start, length), scopes_);
    pending_->content = FlatOpcContent::Done;
    auto added = add_part(pending_->name, pending_->content_type, std::move(prepared));
    if (!added) return added;
  }
  if (depth == 2 && pending_) {
    if (pending_->content == FlatOpcContent::Base64) {
      auto decoded = base64_decode_unpadded(pending_->base64);
      if (!decoded) return std::unexpected(xml_error("part " + pending_->name + " has invalid base64 data"));
      auto added = add_part(pending_->name, pending_->content_type, std::move(*decoded));
      if (!added) return added;
    }
    pending_.reset();
  }
  if (depth <= 3 && !scopes_.empty()) scopes_.pop_back();
  depth_ = depth - 1;
  if (depth == 1) finished_ = true;
  return {};
}

std::expected<void, DocxError> FlatOpcReader::base64_text(std::string_view text) {
  std::size_t kept = 0;
  for (char c : text) kept += is_flat_opc_space(c) ? 0 : 1;
  const std::uint64_t cap = std::min<std::uint64_t>(room_left(), kMaxPartBytes);
  const std::uint64_t allowed = cap / 3 * 4 + 4;
  if (pending_->base64.size() + kept > allowed) {
    return std::unexpected(limit_error("a binary part is larger than the size limit"));
  }
  for (char c : text) {
    if (!is_flat_opc_space(c)) pending_->base64.push_back(c);
  }
  return {};
}

std::expected<void, DocxError> FlatOpcReader::add_part(std::string_view written_name, std::string_view content_type,
                                                       PartBytes bytes) {
  std::string_view name = written_name;
  while (name.starts_with('/')) name.remove_prefix(1);
  if (bytes.size() > kMaxPartBytes) {
    return std::unexpected(limit_error("part " + std::string(name) + " is larger than the size limit"));
  }
  const std::uint64_t size = bytes.size();
  total_ = total_ > UINT64_MAX - size ? UINT64_MAX : total_ + size;
  if (total_ > kPackageBudgetBytes) return std::unexpected(limit_error("the package is larger than the size limit"));
  if (name.empty() || parts_.contains(name)) return {};
  if (!content_type.empty() && content_type.find_first_of("\r\n") == std::string_view::npos) {
    recorded_types_.emplace_back(std::string(name), std::string(content_type));
  }
  parts_.emplace(std::string(name), make_shared_bytes(std::move(bytes)));
  return {};
}

std::expected<PartMap, DocxError> FlatOpcReader::read() {
  while (!finished_) {
    auto event = tokenizer_.next();
    if (!event) return std::unexpected(xml_error(event.error()));
    const XmlEvent& e = **event;
    const bool collecting = depth_ == 3 && pending_ && pending_->content == FlatOpcContent::Base64;
    switch (e.kind) {
      case XmlEventKind::Start:
      case XmlEventKind::Empty:
        if (auto opened = open_element(e, e.kind == XmlEventKind::Empty); !opened) {
          return std::unexpected(opened.error());
        }
        break;
      case XmlEventKind::End:
        if (auto closed = close_element(e.text); !closed) return std::unexpected(closed.error());
        break;
      case XmlEventKind::Text:
      case XmlEventKind::CData:
        if (collecting) {
          if (auto fault = utf8_fault(e.text)) return std::unexpected(xml_error(*fault));
          if (auto kept = base64_text(e.text); !kept) return std::unexpected(kept.error());
        }
        break;
      case XmlEventKind::Reference:
        if (collecting) {
          const std::optional<char32_t> c = e.text.starts_with('#') ? resolve_xml_reference(e.text) : std::nullopt;
          if (!c) return std::unexpected(xml_error("part " + pending_->name + " has invalid base64 data"));
          std::string utf8;
          base::append_utf8(utf8, *c);
          if (auto kept = base64_text(utf8); !kept) return std::unexpected(kept.error());
        }
        break;
      case XmlEventKind::Eof:
        finished_ = true;
        break;
      default:
        break;
    }
  }
  if (parts_.empty()) return std::unexpected(not_word_error("the Flat OPC package has no parts"));
  if (!parts_.contains(kContentTypesPart)) {
    parts_.emplace(std::string(kContentTypesPart), make_shared_bytes(std::string_view(flat_opc_content_types(recorded_types_))));
  }
  return std::move(parts_);
}

// The text to write inline for an XML part, or none when the part must go
// in base64: not an XML content type, not UTF-8, an unclosed declaration, no
// root element or a document type declaration anywhere.
std::optional<std::string_view> inline_xml_text(std::string_view content_type, const PartBytes& bytes) {
  const std::string type = ascii_lower(content_type);
  if (!type.ends_with("+xml") && !type.ends_with("/xml")) return std::nullopt;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (utf8_fault(text)) return std::nullopt;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto skip_space = [](std::string_view rest) {
    while (!rest.empty() && is_flat_opc_space(rest.front())) rest.remove_prefix(1);
    return rest;
  };
  text = skip_space(text);
  if (text.starts_with("<?xml")) {
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    text = skip_space(text.substr(end + 2));
  }
  if (text.empty() || text.front() != '<' || text.find("<!DOCTYPE") != std::string_view::npos) return std::nullopt;
  return text;
}

void append_base64_lines(std::string& out, const PartBytes& bytes) {
  const std::string encoded = base64_encode(bytes);
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    if (at > 0) out += '\n';
    out.append(encoded, at, 76);
  }
}

}  // namespace

std::string flat_opc_bytes(const WrittenParts& parts) {
  PartMap types_part;
  for (const WrittenPart& part : parts) {
    if (part.name == kContentTypesPart) types_part.emplace(part.name, make_shared_bytes(part.bytes));
  }
  const ContentTypes types = read_content_types(types_part);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
      "<pkg:package xmlns:pkg=\"";
  out += kFlatOpcNamespace;
  out += "\">";
  for (const WrittenPart& part : parts) {
    if (part.name == kContentTypesPart) continue;
    const std::string content_type(types.content_type_of(part.name).value_or("application/octet-stream"));
    out += "<pkg:part pkg:name=\"";
    out += escape_xml("/" + part.name);
    out += "\" pkg:contentType=\"";
    out += escape_xml(content_type);
    out += '"';
    if (const std::optional<std::string_view> text = inline_xml_text(content_type, part.bytes)) {
      out += "><pkg:xmlData>";
      out += *text;
      out += "</pkg:xmlData></pkg:part>";
    } else {
      out += " pkg:compression=\"store\"><pkg:binaryData>";
      append_base64_lines(out, part.bytes);
      out += "</pkg:binaryData></pkg:part>";
    }
  }
  out += "</pkg:package>";
  return out;
}

std::string_view single_file_xml_text(std::span<const std::uint8_t> bytes, std::string& storage) {
  const std::string_view text = flat_opc_input_text(bytes);
  if (text.size() >= 2 && (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))) {
    storage = decode_utf16(text.substr(2), text[0] == '\xFF');
    return storage;
  }
  if (text.starts_with("\xEF\xBB\xBF")) return text.substr(3);
  return text;
}

XmlFlavour probe_xml_flavour(std::span<const std::uint8_t> bytes) {
  std::string storage;
  XmlTokenizer tokenizer(single_file_xml_text(bytes, storage));
  for (std::size_t skipped = 0; skipped < kProbeMaxSkippedEvents; ++skipped) {
    auto event = tokenizer.next();
    if (!event) return XmlFlavour::Unknown;
    const XmlEvent& e = **event;
    if (e.kind == XmlEventKind::Eof) return XmlFlavour::Unknown;
    if (e.kind != XmlEventKind::Start && e.kind != XmlEventKind::Empty) continue;
    const std::vector<FlatOpcScope> scopes{flat_opc_declarations_of(e)};
    const std::string_view ns = element_namespace(e.text, scopes);
    const std::string_view local = xml_local_name(e.text);
    if (local == "package" && ns == kFlatOpcNamespace) return XmlFlavour::FlatOpc;
    if (local == "wordDocument" && ns == kWordMl2003Namespace) return XmlFlavour::WordMl2003;
    return XmlFlavour::Unknown;
  }
  return XmlFlavour::Unknown;
}

std::expected<PartMap, DocxError> read_flat_opc_parts(std::span<const std::uint8_t> bytes) {
  std::string storage;
  FlatOpcReader reader(single_file_xml_text(bytes, storage));
  return reader.read();
}

}  // namespace quiltavel::docx
