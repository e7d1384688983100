// The theme part and the document-properties parts (core, extended, custom).

#include "doc/document.hpp"
#include "doc/settings.hpp"
#include "docx/read/doc_props.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/part_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

void write_scheme_fill(XmlWriter& writer) {
  writer.start_tag("a:solidFill");
  const Attr ph[] = {{"val", "phClr"}};
  writer.empty_tag("a:schemeClr", ph);
  writer.end_tag("a:solidFill");
}

}  // namespace

std::string write_theme_part(const doc::Document& document) {
  const doc::Settings& s = document.settings;
  const std::string name = s.theme_name.empty() ? std::string("Tavel") : s.theme_name;
  const std::vector<doc::Rgb> defaults = doc::default_theme_colors();
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {{"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"}, {"name", name}};
  writer.start_tag("a:theme", root);
  writer.start_tag("a:themeElements");
  const Attr named[] = {{"name", name}};
  writer.start_tag("a:clrScheme", named);
  constexpr std::string_view kSlots[] = {"a:dk1",     "a:lt1",     "a:dk2",     "a:lt2",     "a:accent1", "a:accent2",
                                         "a:accent3", "a:accent4", "a:accent5", "a:accent6", "a:hlink",   "a:folHlink"};
  for (std::size_t i = 0; i < 12; ++i) {
    const doc::Rgb color = i < s.theme_colors.size() ? s.theme_colors[i] : (i < defaults.size() ? defaults[i] : doc::Rgb{});
    writer.start_tag(kSlots[i]);
    const std::string hex = rgb_hex(color);
    const Attr val[] = {{"val", hex}};
    writer.empty_tag("a:srgbClr", val);
    writer.end_tag(kSlots[i]);
  }
  writer.end_tag("a:clrScheme");
  writer.start_tag("a:fontScheme", named);
  for (const auto& [element, face] : {std::pair<std::string_view, const std::string*>{"a:majorFont", &s.major_font},
                                      std::pair<std::string_view, const std::string*>{"a:minorFont", &s.minor_font}}) {
    writer.start_tag(element);
    const Attr latin[] = {{"typeface", *face}};
    writer.empty_tag("a:latin", latin);
    const Attr empty_face[] = {{"typeface", ""}};
    writer.empty_tag("a:ea", empty_face);
    writer.empty_tag("a:cs", empty_face);
    writer.end_tag(element);
  }
  writer.end_tag("a:fontScheme");
  writer.start_tag("a:fmtScheme", named);
  writer.start_tag("a:fillStyleLst");
  for (int i = 0; i < 3; ++i) write_scheme_fill(writer);
  writer.end_tag("a:fillStyleLst");
  writer.start_tag("a:lnStyleLst");
  for (std::string_view width : {"6350", "12700", "19050"}) {
    const Attr ln[] = {{"w", width}, {"cap", "flat"}, {"cmpd", "sng"}, {"algn", "ctr"}};
    writer.start_tag("a:ln", ln);
    write_scheme_fill(writer);
    const Attr dash[] = {{"val", "solid"}};
    writer.empty_tag("a:prstDash", dash);
    const Attr miter[] = {{"lim", "800000"}};
    writer.empty_tag("a:miter", miter);
    writer.end_tag("a:ln");
  }
  writer.end_tag("a:lnStyleLst");
  writer.start_tag("a:effectStyleLst");
  for (int i = 0; i < 3; ++i) {
    writer.start_tag("a:effectStyle");
    writer.empty_tag("a:effectLst");
    writer.end_tag("a:effectStyle");
  }
  writer.end_tag("a:effectStyleLst");
  writer.start_tag("a:bgFillStyleLst");
  for (int i = 0; i < 3; ++i) write_scheme_fill(writer);
  writer.end_tag("a:bgFillStyleLst");
  writer.end_tag("a:fmtScheme");
  writer.end_tag("a:themeElements");
  writer.empty_tag("a:objectDefaults");
  writer.empty_tag("a:extraClrSchemeLst");
  writer.end_tag("a:theme");
  return writer.take();
}

std::string write_core_props_part(const doc::Document& document) {
  const doc::CoreProps& core = document.core;
  const bool anonymous = document.settings.remove_personal_info;
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {
      {"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
      {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
      {"xmlns:dcterms", "http://purl.org/dc/terms/"},
      {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
      {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}};
  writer.start_tag("cp:coreProperties", root);
  auto text = [&](std::string_view name, std::string_view value) {
    if (!value.empty()) writer.text_element(name, {}, value);
  };
  text("dc:title", core.title);
  text("dc:subject", core.subject);
  text("dc:creator", anonymous ? std::string_view() : std::string_view(core.creator));
  text("cp:keywords", core.keywords);
  text("dc:description", core.description);
  text("cp:lastModifiedBy", anonymous ? std::string_view() : std::string_view(core.last_modified_by));
  text("cp:category", core.category);
  if (core.revision != 0) writer.text_element("cp:revision", {}, int_text(core.revision));
  const Attr w3c[] = {{"xsi:type", "dcterms:W3CDTF"}};
  if (!core.created.empty()) writer.text_element("dcterms:created", w3c, core.created);
  if (!core.modified.empty()) writer.text_element("dcterms:modified", w3c, core.modified);
  writer.end_tag("cp:coreProperties");
  return writer.take();
}

std::string write_app_props_part(const doc::Document& document) {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {
      {"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
      {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}};
  writer.start_tag("Properties", root);
  writer.text_element("Application", {}, "Quiltavel");
  writer.text_element("Words", {}, int_text(static_cast<std::int64_t>(document.word_count(doc::StoryRef{}))));
  writer.text_element("Paragraphs", {}, int_text(static_cast<std::int64_t>(document.paragraph_count())));
  writer.text_element("DocSecurity", {}, "0");
  if (auto kept = document.passthrough.find(kAppKeptKey); kept != document.passthrough.end() && kept->second) {
    const std::string text = utf8_lossy(std::span<const std::uint8_t>(*kept->second));
    constexpr std::string_view kNames[] = {"Template",      "Manager",   "Company",   "HyperlinkBase",
                                           "ScaleCrop",     "LinksUpToDate", "SharedDoc", "HyperlinksChanged"};
    for (std::string_view line : split_lines(text, 8)) {
      const std::size_t tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      const std::string_view name = line.substr(0, tab);
      if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) continue;
      if (document.settings.remove_personal_info && (name == "Manager" || name == "Company")) continue;
      writer.text_element(name, {}, line.substr(tab + 1));
    }
  }
  writer.end_tag("Properties");
  return writer.take();
}

std::string write_custom_props_part(const doc::Document& document) {
  if (document.custom_props.empty()) return {};
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {
      {"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
      {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}};
  writer.start_tag("Properties", root);
  constexpr std::string_view kTypes[] = {"i1",  "i2",   "i4",   "i8",   "r4",    "r8",    "cy",      "int",
                                         "ui1", "ui2",  "ui4",  "ui8",  "bstr",  "uint",  "bool",    "date",
                                         "lpstr", "error", "clsid", "lpwstr", "decimal", "filetime"};
  std::uint32_t number = 2;
  for (const doc::CustomProp& prop : document.custom_props) {
    if (prop.name.empty()) continue;
    const std::string pid = int_text(number++);
    const Attr attrs[] = {{"fmtid", "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}"}, {"pid", pid}, {"name", prop.name}};
    if (prop.kind == "raw") {
      // A kept value goes in only as one well-formed element of our own serialisation.
      std::optional<std::string> value = kept_element_markup(prop.value);
      if (!value) continue;
      writer.start_tag("property", attrs);
      writer.raw(*value);
      writer.end_tag("property");
      continue;
    }
    const bool known = std::find(std::begin(kTypes), std::end(kTypes), prop.kind) != std::end(kTypes);
    writer.start_tag("property", attrs);
    std::string element = "vt:";
    element.append(known ? std::string_view(prop.kind) : std::string_view("lpwstr"));
    writer.text_element(element, {}, prop.value);
    writer.end_tag("property");
  }
  writer.end_tag("Properties");
  return writer.take();
}

}  // namespace quiltavel::docx
