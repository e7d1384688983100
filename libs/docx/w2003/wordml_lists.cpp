// Word 2003 list definitions (w:lists, w:listPr, w:nfc) to the numbering part
// and the numbering properties of the package vocabulary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "docx/w2003/internal/wordml_context.hpp"
#include "docx/read/attr_values.hpp"

namespace quiltavel::docx {

namespace {

std::string_view wordml_multi_level_type(const XmlElement& plt) {
  const auto val = plt.attr("w:val");
  if (val == "HybridMultilevel") return "hybridMultilevel";
  if (val == "SingleLevel") return "singleLevel";
  return "multilevel";
}

std::string_view trim_wordml_space(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}


std::string_view number_format_name(std::optional<std::uint32_t> code) {
  if (!code) return "decimal";
  switch (*code) {
    case 1: return "upperRoman";
    case 2: return "lowerRoman";
    case 3: return "upperLetter";
    case 4: return "lowerLetter";
    case 5: return "ordinal";
    case 6: return "cardinalText";
    case 7: return "ordinalText";
    case 9: return "chicago";
    case 14: return "decimalFullWidth";
    case 15: return "decimalHalfWidth";
    case 18: return "decimalEnclosedCircle";
    case 19: return "decimalFullWidth";
    case 22: return "decimalZero";
    case 23: return "bullet";
    case 24: return "ganada";
    case 25: return "chosung";
    case 26: return "decimalEnclosedFullstop";
    case 27: return "decimalEnclosedParen";
    case 255: return "none";
    default: return "decimal";
  }
}

void append_converted(WordmlImport& import, XmlElement& parent, const XmlElement& child) {
  for (XmlNode& node : convert_wordml_element(import, child, kWordmlMainSet, 2)) {
    parent.children.push_back(std::move(node));
  }
}

std::optional<XmlElement> abstract_numbering(WordmlImport& import, const XmlElement& list_def) {
  const auto id = list_def.attr("w:listDefId");
  if (!id) return std::nullopt;
  XmlElement out;
  out.name = "w:abstractNum";
  out.attrs.push_back({"w:abstractNumId", std::string(*id)});
  for (const XmlNode& node : list_def.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    if (child->named("w:plt")) {
      out.children.push_back(XmlNode{element_with_val("w:multiLevelType", wordml_multi_level_type(*child))});
    } else if (child->named("w:lsid")) {
      out.children.push_back(XmlNode{element_with_val("w:nsid", child->attr("w:val").value_or(""))});
    } else if (child->named("w:listStyleLink")) {
      out.children.push_back(XmlNode{element_with_val("w:numStyleLink", child->attr("w:val").value_or(""))});
    } else {
      append_converted(import, out, *child);
    }
  }
  return out;
}

std::optional<XmlElement> numbering_instance(WordmlImport& import, const XmlElement& list) {
  const auto ilfo = list.attr("w:ilfo");
  if (!ilfo) return std::nullopt;
  const XmlElement* ilst = list.child("w:ilst");
  const auto abstract_id = ilst ? ilst->attr("w:val") : std::nullopt;
  if (!abstract_id) return std::nullopt;
  XmlElement out;
  out.name = "w:num";
  out.attrs.push_back({"w:numId", std::string(*ilfo)});
  out.children.push_back(XmlNode{element_with_val("w:abstractNumId", *abstract_id)});
  for (const XmlNode& node : list.children) {
    const XmlElement* child = node.element();
    if (child && child->named("w:lvlOverride")) append_converted(import, out, *child);
  }
  return out;
}

}  // namespace

XmlElement build_wordml_numbering(WordmlImport& import, const XmlElement& lists) {
  XmlElement numbering;
  numbering.name = "w:numbering";
  numbering.attrs = wordml_part_root_attrs();
  for (const XmlNode& node : lists.children) {
    const XmlElement* child = node.element();
    if (!child || !child->named("w:listDef")) continue;
    if (auto abstract = abstract_numbering(import, *child)) numbering.children.push_back(XmlNode{std::move(*abstract)});
  }
  for (const XmlNode& node : lists.children) {
    const XmlElement* child = node.element();
    if (!child || !child->named("w:list")) continue;
    if (auto instance = numbering_instance(import, *child)) numbering.children.push_back(XmlNode{std::move(*instance)});
  }
  return numbering;
}

XmlElement convert_wordml_list_pr(const XmlElement& list_pr) {
  XmlElement out;
  out.name = "w:numPr";
  if (const XmlElement* ilvl = list_pr.child("w:ilvl")) {
    if (auto val = ilvl->attr("w:val")) out.children.push_back(XmlNode{element_with_val("w:ilvl", *val)});
  }
  if (const XmlElement* ilfo = list_pr.child("w:ilfo")) {
    if (auto val = ilfo->attr("w:val")) out.children.push_back(XmlNode{element_with_val("w:numId", *val)});
  }
  return out;
}

XmlElement convert_wordml_nfc(const XmlElement& nfc) {
  const auto val = nfc.attr("w:val");
  const std::optional<std::uint32_t> code = val ? parse_plain_u32(trim_wordml_space(*val)) : std::nullopt;
  return element_with_val("w:numFmt", number_format_name(code));
}

}  // namespace quiltavel::docx
