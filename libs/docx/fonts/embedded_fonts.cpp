#include "docx/fonts/embedded_fonts.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "doc/document.hpp"
#include "docx/package/embedded_parts.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kFontTablePart = "word/fontTable.xml";

int font_key_hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The obfuscation key of a w:fontKey GUID: its 16 bytes in reverse order.
std::optional<std::array<std::uint8_t, 16>> font_obfuscation_key(std::string_view value) {
  std::string digits;
  for (char c : value) {
    if (c != '{' && c != '}' && c != '-') digits += c;
  }
  if (digits.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> key{};
  for (std::size_t i = 0; i < 16; ++i) {
    const int high = font_key_hex_digit(digits[2 * i]);
    const int low = font_key_hex_digit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[15 - i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return key;
}

// The value in double quotes, with backslashes, quotes and control characters escaped.
std::string quoted_for_log(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

bool is_embedding_element(const XmlElement& element) {
  return element.named("w:embedRegular") || element.named("w:embedBold") || element.named("w:embedItalic") ||
         element.named("w:embedBoldItalic");
}

}  // namespace

std::vector<EmbeddedFont> read_embedded_fonts(const doc::Document& document) {
  std::vector<EmbeddedFont> fonts;
  const auto table_bytes = document.passthrough.find(kFontTablePart);
  if (table_bytes == document.passthrough.end() || !table_bytes->second) return fonts;
  auto table = parse_xml_part(bytes_view(*table_bytes->second));
  if (!table) return fonts;
  const auto manifest = document.passthrough.find(kEmbeddedPartsKey);
  if (manifest == document.passthrough.end() || !manifest->second) return fonts;
  const EmbeddedParts parts = decode_embedded_parts(bytes_view(*manifest->second));
  const auto table_entry = parts.find(kFontTablePart);
  if (table_entry == parts.end()) return fonts;
  const std::vector<Relationship>& rels = table_entry->second.relationships;

  for (const XmlNode& node : table->children) {
    const XmlElement* font = node.element();
    if (!font || !font->named("w:font")) continue;
    const std::string name(font->attr("w:name").value_or(""));
    for (const XmlNode& child_node : font->children) {
      const XmlElement* embed = child_node.element();
      if (!embed || !is_embedding_element(*embed)) continue;
      if (fonts.size() >= kMaxEmbeddedFonts) {
        QLOG_WARN("quiltavel_docx::fonts", "docx: more than {} embedded fonts; the rest are not loaded",
                  kMaxEmbeddedFonts);
        return fonts;
      }
      const auto id = embed->attr("r:id");
      if (!id) continue;
      const Relationship* rel = nullptr;
      for (const Relationship& candidate : rels) {
        if (candidate.id == *id && !candidate.external) {
          rel = &candidate;
          break;
        }
      }
      if (!rel) continue;
      const auto data = document.passthrough.find(rel->target);
      if (data == document.passthrough.end() || !data->second) continue;
      std::array<std::uint8_t, 16> key{};
      if (const auto written = embed->attr("w:fontKey")) {
        const auto parsed = font_obfuscation_key(*written);
        if (!parsed) {
          QLOG_WARN("quiltavel_docx::fonts", "docx: embedded font {} has an unreadable key {}", name,
                    quoted_for_log(*written));
          continue;
        }
        key = *parsed;
      }
      EmbeddedFont entry{name, *data->second};
      const std::size_t obfuscated = std::min<std::size_t>(32, entry.data.size());
      for (std::size_t i = 0; i < obfuscated; ++i) entry.data[i] ^= key[i % 16];
      fonts.push_back(std::move(entry));
    }
  }
  return fonts;
}

}  // namespace quiltavel::docx
