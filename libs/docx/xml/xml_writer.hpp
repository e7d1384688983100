#pragma once

// The text writer of every DOCX-family part: plain appends of tags to one
// growing buffer, with one escaping rule for text and attribute values.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiltavel::docx {

using XmlAttrList = std::span<const std::pair<std::string_view, std::string_view>>;

class XmlWriter {
 public:
  void start_tag(std::string_view name, XmlAttrList attrs = {});
  void end_tag(std::string_view name);
  void empty_tag(std::string_view name, XmlAttrList attrs = {});
  // Start tag, escaped text, end tag; an empty text still gives both tags.
  void text_element(std::string_view name, XmlAttrList attrs, std::string_view text);
  // <name w:val="value"/>
  void val_element(std::string_view name, std::string_view value);
  // Writes " name=\"value\"" for each pair; names are written unchanged.
  void attrs(XmlAttrList attrs);
  // A wrapper holding one val_element per listed value that `allowed` holds;
  // nothing at all when none is allowed.
  void val_list(std::string_view wrapper, std::string_view item, std::span<const std::string> values,
                std::span<const std::string_view> allowed);
  // Appends raw text (already markup).
  void raw(std::string_view text) { out_.append(text); }

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Escapes text for content and attribute values alike; characters XML cannot
// carry are dropped.
std::string escape_xml(std::string_view text);
// The same, appended to `out`.
void append_escaped_xml(std::string& out, std::string_view text);

// The namespace declarations (and mc:Ignorable) of every WordprocessingML part root.
std::vector<std::pair<std::string, std::string>> part_root_namespaces();

}  // namespace quiltavel::docx
