#include "docx/w2003/wordml_import.hpp"

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/package/flat_opc.hpp"
#include "docx/w2003/internal/wordml_context.hpp"
#include "docx/xml/xml_parser.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kWordmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kWordmlRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view kWordmlContentTypesNamespace =
    "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view kWordmlCorePropertiesType =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::string_view kWordmlPartContentTypePrefix = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// The namespaces of the 2003 vocabulary, given fixed prefixes whatever the
// document calls them.
constexpr std::array<NamespacePrefix, 3> kWordmlNamespaces{{
    {"w", kWordMl2003Namespace},
    {"wx", "http://schemas.microsoft.com/office/word/2003/auxHint"},
    {"aml", "http://schemas.microsoft.com/aml/2001/core"},
}};

struct CorePropertyRow {
  std::string_view source;
  std::string_view target;
};
constexpr std::array<CorePropertyRow, 10> kWordmlCoreProperties{{
    {"o:Title", "dc:title"},
    {"o:Subject", "dc:subject"},
    {"o:Author", "dc:creator"},
    {"o:Keywords", "cp:keywords"},
    {"o:Description", "dc:description"},
    {"o:LastAuthor", "cp:lastModifiedBy"},
    {"o:Revision", "cp:revision"},
    {"o:Category", "cp:category"},
    {"o:Created", "dcterms:created"},
    {"o:LastSaved", "dcterms:modified"},
}};

using WordmlAttrPair = std::pair<std::string_view, std::string_view>;

void insert_wordml_text_part(WordmlImport& import, std::string name, std::string text) {
  import.parts.insert_or_assign(std::move(name), make_shared_bytes(std::string_view(text)));
}

void write_xml_part(WordmlImport& import, std::string name, const XmlElement& root) {
  std::string text(kWordmlDeclaration);
  root.write_markup(text, 0);
  insert_wordml_text_part(import, std::move(name), std::move(text));
}

std::string relationships_xml(const RelationshipSet& set) {
  XmlWriter writer;
  writer.raw(kWordmlDeclaration);
  const WordmlAttrPair root_attrs[] = {{"xmlns", kWordmlRelationshipsNamespace}};
  writer.start_tag("Relationships", root_attrs);
  for (const Relationship& rel : set.relationships()) {
    if (rel.external) {
      const WordmlAttrPair attrs[] = {{"Id", rel.id}, {"Type", rel.type}, {"Target", rel.target}, {"TargetMode", "External"}};
      writer.empty_tag("Relationship", attrs);
    } else {
      const WordmlAttrPair attrs[] = {{"Id", rel.id}, {"Type", rel.type}, {"Target", rel.target}};
      writer.empty_tag("Relationship", attrs);
    }
  }
  writer.end_tag("Relationships");
  return writer.take();
}

void write_part_relationships(WordmlImport& import, std::string_view file_name, std::size_t set) {
  if (set >= import.relationship_sets.size() || import.relationship_sets[set].empty()) return;
  insert_wordml_text_part(import, "word/_rels/" + std::string(file_name) + ".rels",
                   relationships_xml(import.relationship_sets[set]));
}

XmlElement wordml_part_root(std::string_view name) {
  XmlElement root;
  root.name = std::string(name);
  root.attrs = wordml_part_root_attrs();
  return root;
}

const XmlElement* wordml_first_child(const XmlElement& element, std::string_view name) { return element.child(name); }

XmlElement convert_body(WordmlImport& import, const XmlElement& source_root) {
  XmlElement body;
  body.name = "w:body";
  if (const XmlElement* source_body = wordml_first_child(source_root, "w:body")) {
    body.children = convert_wordml_children(import, *source_body, kWordmlMainSet, 1);
  }
  // The body's section properties close it, whatever followed them.
  for (auto it = body.children.rbegin(); it != body.children.rend(); ++it) {
    const XmlElement* element = it->element();
    if (element && element->named("w:sectPr")) {
      XmlNode last = std::move(*it);
      body.children.erase(std::next(it).base());
      body.children.push_back(std::move(last));
      break;
    }
  }
  XmlElement document = wordml_part_root("w:document");
  document.children.push_back(XmlNode{std::move(body)});
  return document;
}

XmlElement convert_styles(WordmlImport& import, const XmlElement& source_root) {
  XmlElement styles = wordml_part_root("w:styles");
  const XmlElement* fonts = wordml_first_child(source_root, "w:fonts");
  if (const XmlElement* defaults = fonts ? fonts->child("w:defaultFonts") : nullptr) {
    XmlElement r_fonts;
    r_fonts.name = "w:rFonts";
    r_fonts.attrs = convert_wordml_attrs(defaults->attrs);
    XmlElement rpr;
    rpr.name = "w:rPr";
    rpr.children.push_back(XmlNode{std::move(r_fonts)});
    XmlElement rpr_default;
    rpr_default.name = "w:rPrDefault";
    rpr_default.children.push_back(XmlNode{std::move(rpr)});
    XmlElement doc_defaults;
    doc_defaults.name = "w:docDefaults";
    doc_defaults.children.push_back(XmlNode{std::move(rpr_default)});
    styles.children.push_back(XmlNode{std::move(doc_defaults)});
  }
  if (const XmlElement* source = wordml_first_child(source_root, "w:styles")) {
    for (const XmlNode& node : source->children) {
      const XmlElement* style = node.element();
      if (!style || !style->named("w:style")) continue;
      for (XmlNode& converted : convert_wordml_element(import, *style, kWordmlMainSet, 2)) {
        styles.children.push_back(std::move(converted));
      }
    }
  }
  return styles;
}

// docProps/core.xml from o:DocumentProperties; false when the source has none.
bool write_core_properties(WordmlImport& import, const XmlElement& source_root) {
  const XmlElement* props = wordml_first_child(source_root, "o:DocumentProperties");
  if (!props) return false;
  XmlWriter writer;
  writer.raw(kWordmlDeclaration);
  const WordmlAttrPair root_attrs[] = {
      {"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
      {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
      {"xmlns:dcterms", "http://purl.org/dc/terms/"},
  };
  writer.start_tag("cp:coreProperties", root_attrs);
  for (const CorePropertyRow& row : kWordmlCoreProperties) {
    const XmlElement* source = props->child(row.source);
    if (!source) continue;
    const std::string text = source->direct_text();
    constexpr std::string_view kSpace = " \t\n\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) continue;
    const std::string_view trimmed =
        std::string_view(text).substr(first, text.find_last_not_of(kSpace) - first + 1);
    writer.text_element(row.target, {}, trimmed);
  }
  writer.end_tag("cp:coreProperties");
  insert_wordml_text_part(import, "docProps/core.xml", writer.take());
  return true;
}

std::string_view picture_content_type(std::string_view extension) {
  if (extension == "png") return "image/png";
  if (extension == "jpeg" || extension == "jpg") return "image/jpeg";
  if (extension == "gif") return "image/gif";
  if (extension == "bmp") return "image/bmp";
  if (extension == "emf") return "image/x-emf";
  if (extension == "wmf") return "image/x-wmf";
  return "application/octet-stream";
}

std::string content_types_xml(const WordmlImport& import, const std::vector<std::pair<std::string, std::string>>& entries) {
  XmlWriter writer;
  writer.raw(kWordmlDeclaration);
  const WordmlAttrPair root_attrs[] = {{"xmlns", kWordmlContentTypesNamespace}};
  writer.start_tag("Types", root_attrs);
  auto write_default = [&](std::string_view extension, std::string_view type) {
    const WordmlAttrPair attrs[] = {{"Extension", extension}, {"ContentType", type}};
    writer.empty_tag("Default", attrs);
  };
  write_default("rels", "application/vnd.openxmlformats-package.relationships+xml");
  write_default("xml", "application/xml");
  std::set<std::string> extensions;
  for (const auto& [name, target] : import.pictures) extensions.insert(target.substr(target.rfind('.') + 1));
  for (const std::string& extension : extensions) write_default(extension, picture_content_type(extension));
  auto write_override = [&](std::string_view part_name, std::string_view type) {
    const WordmlAttrPair attrs[] = {{"PartName", part_name}, {"ContentType", type}};
    writer.empty_tag("Override", attrs);
  };
  write_override("/word/document.xml", std::string(kWordmlPartContentTypePrefix) + "document.main+xml");
  for (const auto& [part_name, kind] : entries) {
    write_override(part_name, std::string(kWordmlPartContentTypePrefix) + kind + "+xml");
  }
  if (import.parts.contains("docProps/core.xml")) {
    write_override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  }
  writer.end_tag("Types");
  return writer.take();
}

}  // namespace

std::expected<PartMap, DocxError> read_wordml2003(std::span<const std::uint8_t> bytes) {
  auto parsed = parse_xml_part(bytes, kWordmlNamespaces);
  if (!parsed) return std::unexpected(parsed.error());
  const XmlElement& root = *parsed;
  if (!root.named("w:wordDocument")) return std::unexpected(not_word_error("root element is " + root.name));

  WordmlImport import;
  std::uint64_t picture_bytes = 0;
  if (auto pictures = collect_wordml_pictures(import, root, 0, picture_bytes); !pictures) {
    return std::unexpected(pictures.error());
  }
  const XmlElement document = convert_body(import, root);

  std::vector<std::pair<std::string, std::string>> content_types;  // ("/word/x.xml", kind)
  write_xml_part(import, "word/styles.xml", convert_styles(import, root));
  import.relate(kWordmlMainSet, "styles", "styles.xml", false);
  content_types.emplace_back("/word/styles.xml", "styles");

  if (const XmlElement* lists = wordml_first_child(root, "w:lists")) {
    write_xml_part(import, "word/numbering.xml", build_wordml_numbering(import, *lists));
    import.relate(kWordmlMainSet, "numbering", "numbering.xml", false);
    content_types.emplace_back("/word/numbering.xml", "numbering");
  }

  struct StoryPart {
    std::vector<XmlElement>* list;
    std::string_view kind;
    std::size_t set;
  };
  const StoryPart story_parts[] = {{&import.footnotes, "footnotes", kWordmlFootnotesSet},
                                   {&import.endnotes, "endnotes", kWordmlEndnotesSet},
                                   {&import.comments, "comments", kWordmlCommentsSet}};
  for (const StoryPart& story : story_parts) {
    if (story.list->empty()) continue;
    XmlElement part = wordml_part_root("w:" + std::string(story.kind));
    for (XmlElement& element : *story.list) part.children.push_back(XmlNode{std::move(element)});
    const std::string file_name = std::string(story.kind) + ".xml";
    write_xml_part(import, "word/" + file_name, part);
    write_part_relationships(import, file_name, story.set);
    import.relate(kWordmlMainSet, story.kind, file_name, false);
    content_types.emplace_back("/word/" + file_name, std::string(story.kind));
  }

  for (std::size_t i = 0; i < import.header_footer_parts.size(); ++i) {
    const auto& [file_name, part] = import.header_footer_parts[i];
    write_xml_part(import, "word/" + file_name, part);
    write_part_relationships(import, file_name, kWordmlFirstHeaderSet + i);
    content_types.emplace_back("/word/" + file_name, part.named("w:ftr") ? "footer" : "header");
  }

  write_xml_part(import, "word/document.xml", document);
  write_part_relationships(import, "document.xml", kWordmlMainSet);

  RelationshipSet package_rels;
  package_rels.add(wordml_relationship_type("officeDocument"), "word/document.xml", false);
  if (write_core_properties(import, root)) package_rels.add(kWordmlCorePropertiesType, "docProps/core.xml", false);
  insert_wordml_text_part(import, "_rels/.rels", relationships_xml(package_rels));
  insert_wordml_text_part(import, "[Content_Types].xml", content_types_xml(import, content_types));
  return std::move(import.parts);
}

}  // namespace quiltavel::docx
