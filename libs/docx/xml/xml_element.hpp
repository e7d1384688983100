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

// Storage of finished trees kept for building new ones: a streamed parse takes
// each handed-over tree apart into the pool and builds the next elements and
// text nodes on it, so that it allocates and frees little per element. The
// pool keeps the child lists, attribute lists and text strings of the trees,
// emptied but with their capacity, up to about kMaxBytes; what does not fit
// is freed. Not thread-safe.
class XmlElementPool {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  // Takes `tree` and everything below it apart; the tree is left empty.
  void recycle(XmlElement&& tree);
  // An empty child list, with the capacity of a pooled one when there is one.
  std::vector<XmlNode> child_list() { return take(child_lists_, sizeof(XmlNode)); }
  // An empty attribute list, likewise.
  std::vector<XmlAttr> attr_list() { return take(attr_lists_, sizeof(XmlAttr)); }
  // A text string holding `text`, on pooled storage when there is some.
  std::string text(std::string_view text) {
    if (texts_.empty() || text.size() <= inline_capacity()) return std::string(text);
    std::string out = std::move(texts_.back());
    texts_.pop_back();
    bytes_ -= out.capacity() + 1;
    out.assign(text);
    return out;
  }

  std::size_t child_list_count() const { return child_lists_.size(); }
  std::size_t attr_list_count() const { return attr_lists_.size(); }
  std::size_t text_count() const { return texts_.size(); }
  // The storage the pool holds, as counted against kMaxBytes.
  std::size_t bytes() const { return bytes_; }

 private:
  // Strings up to this length live inside the string object (not a constant
  // expression for every compiler the tree builds with).
  static std::size_t inline_capacity() noexcept { return std::string().capacity(); }
  // Longer lists and texts are freed rather than kept, so that a rare huge
  // element does not hold its storage for the rest of the parse.
  static constexpr std::size_t kMaxKeptList = 256;
  static constexpr std::size_t kMaxKeptText = 16 * 1024;

  template <class T>
  std::vector<T> take(std::vector<std::vector<T>>& lists, std::size_t item_bytes) {
    if (lists.empty()) return {};
    std::vector<T> out = std::move(lists.back());
    lists.pop_back();
    bytes_ -= out.capacity() * item_bytes;
    return out;
  }
  // Empties `list` and keeps it when it fits.
  template <class T>
  void keep(std::vector<std::vector<T>>& lists, std::vector<T>& list) {
    list.clear();
    const std::size_t bytes = list.capacity() * sizeof(T);
    if (bytes == 0 || list.capacity() > kMaxKeptList || bytes_ + bytes > kMaxBytes) return;
    bytes_ += bytes;
    lists.push_back(std::move(list));
  }
  void keep_text(std::string& text);
  void take_apart(XmlElement& element, std::size_t depth);

  std::vector<std::vector<XmlNode>> child_lists_;
  std::vector<std::vector<XmlAttr>> attr_lists_;
  std::vector<std::string> texts_;
  std::size_t bytes_ = 0;
};

}  // namespace quiltavel::docx
