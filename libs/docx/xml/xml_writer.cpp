#include "docx/xml/xml_writer.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "docx/xml/xml_namespaces.hpp"

namespace quiltavel::docx {

void XmlWriter::attrs(XmlAttrList list) {
  for (const auto& [name, value] : list) {
    out_ += ' ';
    out_.append(name);
    out_ += "=\"";
    append_escaped_xml(out_, value);
    out_ += '"';
  }
}

void XmlWriter::start_tag(std::string_view name, XmlAttrList list) {
  out_ += '<';
  out_.append(name);
  attrs(list);
  out_ += '>';
}

void XmlWriter::end_tag(std::string_view name) {
  out_ += "</";
  out_.append(name);
  out_ += '>';
}

void XmlWriter::empty_tag(std::string_view name, XmlAttrList list) {
  out_ += '<';
  out_.append(name);
  attrs(list);
  out_ += "/>";
}

void XmlWriter::text_element(std::string_view name, XmlAttrList list, std::string_view text) {
  start_tag(name, list);
  append_escaped_xml(out_, text);
  end_tag(name);
}

void XmlWriter::val_element(std::string_view name, std::string_view value) {
  const std::pair<std::string_view, std::string_view> val[] = {{"w:val", value}};
  empty_tag(name, val);
}

void XmlWriter::val_list(std::string_view wrapper, std::string_view item, std::span<const std::string> values,
                         std::span<const std::string_view> allowed) {
  auto is_allowed = [&](const std::string& v) {
    return std::find(allowed.begin(), allowed.end(), std::string_view(v)) != allowed.end();
  };
  if (values.empty() || allowed.empty() || std::none_of(values.begin(), values.end(), is_allowed)) return;
  start_tag(wrapper);
  for (const std::string& v : values) {
    if (is_allowed(v)) val_element(item, v);
  }
  end_tag(wrapper);
}

void append_escaped_xml(std::string& out, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Plain ASCII that needs no escaping is copied a stretch at a time.
    std::size_t plain = pos;
    while (plain < text.size()) {
      const auto b = static_cast<unsigned char>(text[plain]);
      if (b < 0x20 || b >= 0x80 || b == '"' || b == '&' || b == '\'' || b == '<' || b == '>') break;
      ++plain;
    }
    out.append(text, pos, plain - pos);
    pos = plain;
    if (pos >= text.size()) break;
    const std::size_t start = pos;
    const char32_t c = base::decode_utf8(text, pos);
    switch (c) {
      case U'\t': out += "&#9;"; continue;
      case U'\n': out += "&#10;"; continue;
      case U'\r': out += "&#13;"; continue;
      case U'"': out += "&quot;"; continue;
      case U'&': out += "&amp;"; continue;
      case U'\'': out += "&apos;"; continue;
      case U'<': out += "&lt;"; continue;
      case U'>': out += "&gt;"; continue;
      default: break;
    }
    const bool allowed = (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
    if (!allowed) continue;
    if (c == 0xFFFD && !(pos - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD")) {
      base::append_utf8(out, c);  // a malformed byte becomes a replacement character
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
}

std::string escape_xml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped_xml(out, text);
  return out;
}

std::vector<std::pair<std::string, std::string>> part_root_namespaces() {
  std::vector<std::pair<std::string, std::string>> list;
  list.reserve(30);
  for (const NamespacePrefix& ns : transitional_namespaces()) {
    list.emplace_back("xmlns:" + std::string(ns.prefix), std::string(ns.uri));
  }
  list.emplace_back("mc:Ignorable", "w14 w15 wp14");
  return list;
}

}  // namespace quiltavel::docx
