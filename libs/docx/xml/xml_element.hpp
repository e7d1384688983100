#pragma once

// The in-memory tree of one parsed XML part. Names carry the normalised
// prefixes of the part parser ("w:p", "r:id"), so readers compare exact
// qualified names whatever prefixes the part used.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quiltavel::docx {

// Recursive walks over a tree never go deeper than this.
inline constexpr std::size_t kXmlMaxWalkDepth = 256;

struct XmlAttr {
  std::string name;
  std::string value;
  bool operator==(const XmlAttr&) const = default;
};

struct XmlNode;

struct XmlElement {
  std::string name;
  std::vector<XmlAttr> attrs;
  std::vector<XmlNode> children;

  // Whether the element's qualified name is `qualified`. Compared as views:
  // inlined where it is called with a literal, the length is known and the
  // bytes are compared in place, where comparing std::string with a literal
  // calls memcmp (libstdc++ 12) on every element it passes.
  bool named(std::string_view qualified) const noexcept { return std::string_view(name) == qualified; }
  // First attribute named exactly `name`; failing that, when `name` has a
  // prefix, the first attribute named by its local part.
  std::optional<std::string_view> attr(std::string_view name) const;
  // First direct child element named exactly `name`.
  const XmlElement* child(std::string_view name) const;
  XmlElement* child(std::string_view name);
  // The "w:val" attribute of child(name).
  std::optional<std::string_view> child_val(std::string_view name) const;
  // First descendant element named `name`, in pre-order, at most 257 levels down.
  const XmlElement* find(std::string_view name) const;
  // Concatenated direct text children.
  std::string direct_text() const;
  // All text of the subtree in document order.
  std::string all_text() const;
  void collect_text(std::string& out, std::size_t depth) const;
  // The name after its last ':'.
  std::string_view local_name() const;
  // Appends text to the last child when it is a text node, else adds a text child.
  void push_text(std::string_view text);
  // Serialises the subtree as markup (no namespace declarations).
  std::string to_markup() const;
  void write_markup(std::string& out, std::size_t depth) const;

  bool operator==(const XmlElement&) const;
};

struct XmlNode {
  using Element = XmlElement;
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };

  std::variant<Element, Text> value;

  const XmlElement* element() const { return std::get_if<Element>(&value); }
  XmlElement* element() { return std::get_if<Element>(&value); }
  const std::string* text() const {
    const Text* t = std::get_if<Text>(&value);
    return t ? &t->text : nullptr;
  }
  bool operator==(const XmlNode&) const = default;
};

inline bool XmlElement::operator==(const XmlElement& other) const {
  return name == other.name && attrs == other.attrs && children == other.children;
}

// The local part of a qualified name: after the last ':', or the whole name.
std::string_view xml_local_name(std::string_view qualified);

}  // namespace quiltavel::docx
