// Stories that Word 2003 XML writes in place (notes inside runs, headers and
// footers inside section properties, comments inside annotations) moved to
// parts of their own, with references left behind; tracked changes, ranges
// and bookmarks from annotations.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "docx/w2003/internal/wordml_context.hpp"

namespace quiltavel::docx {

namespace {

XmlNodes lone_element(std::string_view name, std::vector<XmlAttr> attrs) {
  XmlElement out;
  out.name = std::string(name);
  out.attrs = std::move(attrs);
  XmlNodes nodes;
  nodes.push_back(XmlNode{std::move(out)});
  return nodes;
}

// The annotation's id when it is a signed 64-bit decimal integer, as written;
// "0" otherwise.
std::string annotation_id(const XmlElement& annotation) {
  const auto id = annotation.attr("aml:id");
  if (!id || id->empty()) return "0";
  std::string_view digits = *id;
  if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
  if (digits.empty()) return "0";
  for (char c : digits) {
    if (c < '0' || c > '9') return "0";
  }
  std::int64_t value = 0;
  const std::string_view text = id->front() == '+' ? id->substr(1) : *id;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return "0";
  return std::string(*id);
}

std::vector<XmlAttr> annotation_attrs(const std::string& id, const XmlElement& annotation) {
  std::vector<XmlAttr> attrs{{"w:id", id}};
  if (auto author = annotation.attr("aml:author")) attrs.push_back({"w:author", std::string(*author)});
  if (auto date = annotation.attr("aml:createdate")) attrs.push_back({"w:date", std::string(*date)});
  return attrs;
}

XmlNodes annotation_content(WordmlImport& import, const XmlElement& annotation, std::size_t part_index,
                            std::size_t depth) {
  const XmlElement* content = annotation.child("aml:content");
  if (!content) return {};
  return convert_wordml_children(import, *content, part_index, depth + 1);
}

XmlNodes convert_wordml_comment(WordmlImport& import, const XmlElement& annotation, const std::string& id,
                                std::size_t depth) {
  if (!import.may_convert_story()) return {};
  ++import.story_count;
  XmlElement comment;
  comment.name = "w:comment";
  comment.attrs = annotation_attrs(id, annotation);
  if (auto initials = annotation.attr("w:initials")) comment.attrs.push_back({"w:initials", std::string(*initials)});
  comment.children = annotation_content(import, annotation, kWordmlCommentsSet, depth);
  import.comments.push_back(std::move(comment));
  return lone_element("w:commentReference", {{"w:id", id}});
}

// A w:hdr or w:ftr moved to a part of its own; the reference that replaces it,
// or none past the story limit.
std::optional<XmlElement> convert_wordml_header_footer(WordmlImport& import, const XmlElement& story,
                                                       std::size_t part_index, std::size_t depth) {
  if (!import.may_convert_story()) return std::nullopt;
  ++import.story_count;
  const bool footer = story.named("w:ftr");
  const auto type_attr = story.attr("w:type");
  const std::string type = (type_attr == "first" || type_attr == "even") ? std::string(*type_attr) : "default";
  const std::size_t n = import.header_footer_parts.size();
  import.relationship_sets.emplace_back();
  XmlElement root;
  root.name = story.name;
  root.attrs = wordml_part_root_attrs();
  root.children = convert_wordml_children(import, story, kWordmlFirstHeaderSet + n, depth);
  const std::string file_name = std::string(footer ? "footer" : "header") + std::to_string(n + 1) + ".xml";
  import.header_footer_parts.emplace_back(file_name, std::move(root));
  std::string id = import.relate(part_index, footer ? "footer" : "header", file_name, false);
  XmlElement reference;
  reference.name = footer ? "w:footerReference" : "w:headerReference";
  reference.attrs = {{"w:type", type}, {"r:id", std::move(id)}};
  return reference;
}

}  // namespace

XmlNodes convert_wordml_note(WordmlImport& import, const XmlElement& note, std::size_t depth) {
  if (note.attr("w:type") || !import.may_convert_story()) return {};
  ++import.story_count;
  const std::string id = std::to_string(import.next_note_id++);
  const bool footnote = note.named("w:footnote");
  XmlElement out;
  out.name = note.name;
  out.attrs.push_back({"w:id", id});
  out.children = convert_wordml_children(import, note, footnote ? kWordmlFootnotesSet : kWordmlEndnotesSet, depth);
  (footnote ? import.footnotes : import.endnotes).push_back(std::move(out));
  return lone_element(footnote ? "w:footnoteReference" : "w:endnoteReference", {{"w:id", id}});
}

XmlElement convert_wordml_sect_pr(WordmlImport& import, const XmlElement& sect_pr, std::size_t part_index,
                                  std::size_t depth) {
  XmlElement out;
  out.name = "w:sectPr";
  out.attrs = convert_wordml_attrs(sect_pr.attrs);
  XmlNodes other;
  for (const XmlNode& node : sect_pr.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    if (child->named("w:hdr") || child->named("w:ftr")) {
      if (auto reference = convert_wordml_header_footer(import, *child, part_index, depth + 1)) {
        out.children.push_back(XmlNode{std::move(*reference)});
      }
      continue;
    }
    for (XmlNode& converted : convert_wordml_element(import, *child, part_index, depth + 1)) {
      other.push_back(std::move(converted));
    }
  }
  for (XmlNode& node : other) out.children.push_back(std::move(node));
  return out;
}

XmlNodes convert_wordml_annotation(WordmlImport& import, const XmlElement& annotation, std::size_t part_index,
                                   std::size_t depth) {
  const std::string id = annotation_id(annotation);
  const auto type = annotation.attr("w:type");
  if (!type) return {};
  if (*type == "Word.Comment") return convert_wordml_comment(import, annotation, id, depth);
  if (*type == "Word.Insertion" || *type == "Word.Deletion") {
    XmlElement change;
    change.name = *type == "Word.Insertion" ? "w:ins" : "w:del";
    change.attrs = annotation_attrs(id, annotation);
    change.children = annotation_content(import, annotation, part_index, depth);
    XmlNodes nodes;
    nodes.push_back(XmlNode{std::move(change)});
    return nodes;
  }
  if (*type == "Word.Comment.Start") return lone_element("w:commentRangeStart", {{"w:id", id}});
  if (*type == "Word.Comment.End") return lone_element("w:commentRangeEnd", {{"w:id", id}});
  if (*type == "Word.Bookmark.Start") {
    return lone_element("w:bookmarkStart", {{"w:id", id}, {"w:name", std::string(annotation.attr("w:name").value_or(""))}});
  }
  if (*type == "Word.Bookmark.End") return lone_element("w:bookmarkEnd", {{"w:id", id}});
  return {};
}

}  // namespace quiltavel::docx
