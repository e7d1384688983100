#include "docx/xml/xml_element.hpp"

#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

std::string_view xml_local_name(std::string_view qualified) {
  const std::size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::optional<std::string_view> XmlElement::attr(std::string_view wanted) const {
  for (const XmlAttr& a : attrs) {
    if (a.name == wanted) return std::string_view(a.value);
  }
  const std::size_t colon = wanted.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view local = wanted.substr(colon + 1);
  for (const XmlAttr& a : attrs) {
    if (a.name == local) return std::string_view(a.value);
  }
  return std::nullopt;
}

const XmlElement* XmlElement::child(std::string_view wanted) const {
  for (const XmlNode& node : children) {
    const XmlElement* e = node.element();
    if (e && e->name == wanted) return e;
  }
  return nullptr;
}

XmlElement* XmlElement::child(std::string_view wanted) {
  for (XmlNode& node : children) {
    XmlElement* e = node.element();
    if (e && e->name == wanted) return e;
  }
  return nullptr;
}

std::optional<std::string_view> XmlElement::child_val(std::string_view wanted) const {
  const XmlElement* c = child(wanted);
  if (!c) return std::nullopt;
  return c->attr("w:val");
}

namespace {

const XmlElement* find_below(const XmlElement& element, std::string_view wanted, std::size_t depth) {
  if (depth > kXmlMaxWalkDepth) return nullptr;
  for (const XmlNode& node : element.children) {
    const XmlElement* e = node.element();
    if (!e) continue;
    if (e->name == wanted) return e;
    if (const XmlElement* found = find_below(*e, wanted, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

const XmlElement* XmlElement::find(std::string_view wanted) const { return find_below(*this, wanted, 0); }

std::string XmlElement::direct_text() const {
  std::string out;
  for (const XmlNode& node : children) {
    if (const std::string* t = node.text()) out += *t;
  }
  return out;
}

void XmlElement::collect_text(std::string& out, std::size_t depth) const {
  if (depth > kXmlMaxWalkDepth) return;
  for (const XmlNode& node : children) {
    if (const std::string* t = node.text()) {
      out += *t;
    } else if (const XmlElement* e = node.element()) {
      e->collect_text(out, depth + 1);
    }
  }
}

std::string XmlElement::all_text() const {
  std::string out;
  collect_text(out, 0);
  return out;
}

std::string_view XmlElement::local_name() const { return xml_local_name(name); }

void XmlElement::push_text(std::string_view text) {
  if (!children.empty()) {
    if (auto* t = std::get_if<XmlNode::Text>(&children.back().value)) {
      t->text.append(text);
      return;
    }
  }
  children.push_back(XmlNode{XmlNode::Text{std::string(text)}});
}

void XmlElement::write_markup(std::string& out, std::size_t depth) const {
  if (depth > kXmlMaxWalkDepth) return;
  // Elements of namespaces the parser did not know cannot be declared anywhere.
  if (name.starts_with("?:")) return;
  out += '<';
  out += name;
  for (const XmlAttr& a : attrs) {
    if (a.name.starts_with("?:")) continue;
    out += ' ';
    out += a.name;
    out += "=\"";
    out += escape_xml(a.value);
    out += '"';
  }
  if (children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const XmlNode& node : children) {
    if (const std::string* t = node.text()) {
      out += escape_xml(*t);
    } else if (const XmlElement* e = node.element()) {
      e->write_markup(out, depth + 1);
    }
  }
  out += "</";
  out += name;
  out += '>';
}

std::string XmlElement::to_markup() const {
  std::string out;
  write_markup(out, 0);
  return out;
}

}  // namespace quiltavel::docx
