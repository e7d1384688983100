// Element-by-element conversion of a Word 2003 XML tree into the package
// vocabulary: most elements are copied under their new names, a few change
// structure and go to the routines of the other importer files.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "docx/w2003/internal/wordml_context.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

namespace {

// The prefixes of the transitional WordprocessingML namespace set, plus "xml".
constexpr std::array<std::string_view, 30> kWordmlWritablePrefixes = {
    "xml", "w",   "r",   "wp",  "a",   "c",   "pic", "mc",  "w14", "wpi", "w15", "wp14", "wps", "wpg", "wpc",
    "dgm", "dsp", "m",   "v",   "o",   "w10", "cx",  "cx1", "cx2", "cx3", "cx4", "cx5",  "cx6", "cx7", "cx8"};

char ascii_upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// w:hlink to w:hyperlink: the destination becomes an external relationship of
// the current part; the bookmark, tip and frame keep their values.
XmlNodes convert_wordml_hyperlink(WordmlImport& import, const XmlElement& link, std::size_t part_index,
                                  std::size_t depth) {
  XmlElement out;
  out.name = "w:hyperlink";
  if (auto dest = link.attr("w:dest"); dest && !dest->empty()) {
    std::string id = import.relate(part_index, "hyperlink", *dest, true);
    if (!id.empty()) out.attrs.push_back({"r:id", std::move(id)});
  }
  if (auto anchor = link.attr("w:bookmark")) out.attrs.push_back({"w:anchor", std::string(*anchor)});
  if (auto tip = link.attr("w:screenTip")) out.attrs.push_back({"w:tooltip", std::string(*tip)});
  if (auto frame = link.attr("w:target")) out.attrs.push_back({"w:tgtFrame", std::string(*frame)});
  out.children = convert_wordml_children(import, link, part_index, depth);
  XmlNodes nodes;
  nodes.push_back(XmlNode{std::move(out)});
  return nodes;
}

// A VML picture that names a decoded picture is related to its media part.
void relate_wordml_image(WordmlImport& import, const XmlElement& source, XmlElement& out, std::size_t part_index) {
  const auto src = source.attr("src");
  if (!src) return;
  const auto picture = import.pictures.find(*src);
  if (picture == import.pictures.end() || part_index >= import.relationship_sets.size()) return;
  std::string id = import.relate(part_index, "image", picture->second, false);
  std::erase_if(out.attrs, [](const XmlAttr& attr) { return attr.name == "r:id"; });
  out.attrs.push_back({"r:id", std::move(id)});
}

XmlNodes convert_plain_element(WordmlImport& import, const XmlElement& element, std::size_t part_index,
                               std::size_t depth) {
  if (!has_writable_prefix(element.name)) return {};
  XmlElement out;
  out.name = wordml2003_name_to_2006(element.name);
  out.attrs = convert_wordml_attrs(element.attrs);
  out.children = convert_wordml_children(import, element, part_index, depth);
  if (out.name == "v:imagedata") relate_wordml_image(import, element, out, part_index);
  if (out.name == "w:style") {
    for (XmlAttr& attr : out.attrs) {
      if (attr.name == "w:default" && attr.value == "on") attr.value = "1";
    }
  }
  XmlNodes nodes;
  nodes.push_back(XmlNode{std::move(out)});
  return nodes;
}

XmlNodes single_node(XmlElement element) {
  XmlNodes nodes;
  nodes.push_back(XmlNode{std::move(element)});
  return nodes;
}

}  // namespace

std::string WordmlImport::relate(std::size_t set, std::string_view type_last_segment, std::string_view target,
                                 bool external) {
  if (set >= relationship_sets.size()) return {};
  return relationship_sets[set].add(wordml_relationship_type(type_last_segment), target, external);
}

std::string wordml_relationship_type(std::string_view last_segment) {
  return "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + std::string(last_segment);
}

bool has_writable_prefix(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return true;
  const std::string_view prefix = name.substr(0, colon);
  return std::find(kWordmlWritablePrefixes.begin(), kWordmlWritablePrefixes.end(), prefix) !=
         kWordmlWritablePrefixes.end();
}

std::string wordml2003_name_to_2006(std::string_view name) {
  if (!name.starts_with("w:")) return std::string(name);
  if (name == "w:vmerge") return "w:vMerge";
  if (name == "w:hmerge") return "w:hMerge";
  if (name == "w:fareast") return "w:eastAsia";
  std::string out;
  out.reserve(name.size());
  bool upper_next = false;
  for (char c : name) {
    if (c == '-') {
      upper_next = true;
      continue;
    }
    out += upper_next ? ascii_upper_char(c) : c;
    upper_next = false;
  }
  return out;
}

std::vector<XmlAttr> convert_wordml_attrs(const std::vector<XmlAttr>& attrs) {
  std::vector<XmlAttr> out;
  out.reserve(attrs.size());
  for (const XmlAttr& attr : attrs) {
    if (has_writable_prefix(attr.name)) out.push_back({wordml2003_name_to_2006(attr.name), attr.value});
  }
  return out;
}

XmlElement element_with_val(std::string_view name, std::string_view value) {
  XmlElement out;
  out.name = std::string(name);
  out.attrs.push_back({"w:val", std::string(value)});
  return out;
}

std::vector<XmlAttr> wordml_part_root_attrs() {
  std::vector<XmlAttr> attrs;
  for (auto& [name, value] : part_root_namespaces()) attrs.push_back({std::move(name), std::move(value)});
  return attrs;
}

XmlNodes convert_wordml_children(WordmlImport& import, const XmlElement& element, std::size_t part_index,
                                 std::size_t depth) {
  XmlNodes out;
  out.reserve(element.children.size());
  for (const XmlNode& node : element.children) {
    if (const std::string* text = node.text()) {
      out.push_back(XmlNode{XmlNode::Text{*text}});
    } else if (const XmlElement* child = node.element()) {
      XmlNodes converted = convert_wordml_element(import, *child, part_index, depth + 1);
      std::move(converted.begin(), converted.end(), std::back_inserter(out));
    }
  }
  return out;
}

XmlNodes convert_wordml_element(WordmlImport& import, const XmlElement& element, std::size_t part_index,
                                std::size_t depth) {
  if (depth > kWordmlMaxDepth) return {};
  const std::string_view name = element.name;
  if (name == "w:nfc") return single_node(convert_wordml_nfc(element));
  if (name == "wx:sect" || name == "wx:sub-section" || name == "wx:pBdrGroup") {
    return convert_wordml_children(import, element, part_index, depth);
  }
  if (name == "w:fonts" || name == "w:docPr" || name == "w:lists" || name == "w:styles" || name == "w:binData" ||
      name == "w:latentStyles" || name == "w:versionOfBuiltInStyleNames") {
    return {};
  }
  if (name == "w:hlink") return convert_wordml_hyperlink(import, element, part_index, depth);
  if (name == "w:listPr") return single_node(convert_wordml_list_pr(element));
  if (name == "w:sectPr") return single_node(convert_wordml_sect_pr(import, element, part_index, depth));
  if (name == "w:footnote" || name == "w:endnote") return convert_wordml_note(import, element, depth);
  if (name == "aml:annotation") return convert_wordml_annotation(import, element, part_index, depth);
  return convert_plain_element(import, element, part_index, depth);
}

}  // namespace quiltavel::docx
