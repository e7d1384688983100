#pragma once

// Builds small WordprocessingML packages for the reader's tests: the markup of
// w:body plus optional extra parts (styles, numbering, notes, media ...), each
// related from the main part when it names a relationship type.
//
//   auto bytes = build_docx("<w:p><w:r><w:t>Hi</w:t></w:r></w:p>",
//                           {styles_part("<w:style .../>")});
//   auto parts = build_docx_parts(...);   // the same package as a PartMap

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx/package/part_map.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/xml/xml_namespaces.hpp"

namespace quiltavel::docx::testing {

inline constexpr std::string_view kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr std::string_view kPackageRelTypeBase =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/";

// The transitional relationship type whose last segment is `last`
// ("styles" -> ".../relationships/styles").
inline std::string rel_type(std::string_view last) { return std::string(kRelTypeBase) + std::string(last); }

// One extra part of the package.
struct ExtraPart {
  std::string name;          // part name, e.g. "word/styles.xml"
  std::string content;       // the bytes
  std::string content_type;  // an Override in [Content_Types].xml; empty: none
  std::string rel_type;      // relationship type from the main part; empty: not related
  std::string rel_id;        // empty: "rIdN" by position
  bool external = false;     // the relationship's target mode is External (name is the target)
};

// Every namespace of the transitional table declared with its fixed prefix.
inline std::string all_namespace_declarations() {
  std::string out;
  for (const NamespacePrefix& ns : transitional_namespaces()) {
    out += " xmlns:";
    out += ns.prefix;
    out += "=\"";
    out += ns.uri;
    out += "\"";
  }
  return out;
}

// An XML part whose root `root` ("w:styles") declares every namespace.
inline std::string xml_part(std::string_view root, std::string_view inner, std::string_view root_attrs = {}) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<";
  out += root;
  out += all_namespace_declarations();
  if (!root_attrs.empty()) {
    out += " ";
    out += root_attrs;
  }
  out += ">";
  out += inner;
  out += "</";
  out += root;
  out += ">";
  return out;
}

// word/document.xml holding `body_xml` inside w:body.
inline std::string document_xml(std::string_view body_xml) {
  return xml_part("w:document", "<w:body>" + std::string(body_xml) + "</w:body>");
}

// Extra parts of the usual kinds, related from the main part.
// word/<kind>.xml with root w:<kind>, its content type and relationship.
inline ExtraPart word_part(std::string_view kind, std::string_view inner) {
  const std::string name(kind);
  return {"word/" + name + ".xml", xml_part("w:" + name, inner),
          "application/vnd.openxmlformats-officedocument.wordprocessingml." + name + "+xml", rel_type(name), "", false};
}
inline ExtraPart styles_part(std::string_view inner) { return word_part("styles", inner); }
inline ExtraPart numbering_part(std::string_view inner) { return word_part("numbering", inner); }
inline ExtraPart settings_part(std::string_view inner) { return word_part("settings", inner); }
inline ExtraPart footnotes_part(std::string_view inner) { return word_part("footnotes", inner); }
inline ExtraPart endnotes_part(std::string_view inner) { return word_part("endnotes", inner); }
inline ExtraPart comments_part(std::string_view inner) { return word_part("comments", inner); }
// A part related from the main part under an explicit id (pictures, headers, links).
inline ExtraPart related_part(std::string name, std::string content, std::string type_last_segment,
                              std::string rel_id, std::string content_type = {}) {
  return {std::move(name), std::move(content), std::move(content_type), rel_type(type_last_segment),
          std::move(rel_id), false};
}
// An external relationship of the main part (hyperlinks): only a relationship, no part.
inline ExtraPart external_relationship(std::string target, std::string type_last_segment, std::string rel_id) {
  return {std::move(target), {}, {}, rel_type(type_last_segment), std::move(rel_id), true};
}

struct DocxBuildOptions {
  // Written as word/document.xml unless `main_part` says otherwise.
  std::string main_part = "word/document.xml";
  // Write the package relationship to the main part.
  bool office_document_rel = true;
  // The package relationship is marked External.
  bool office_document_external = false;
  // Overrides the whole main part (otherwise document_xml(body)).
  std::string main_part_xml;
};

namespace detail {

inline std::string xml_escape_attr(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

inline std::string folder_of(std::string_view part) {
  const auto slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

inline std::string relative_target(std::string_view source, std::string_view target) {
  const std::string folder = folder_of(source);
  if (!folder.empty() && target.starts_with(folder + "/")) return std::string(target.substr(folder.size() + 1));
  return "/" + std::string(target);
}

}  // namespace detail

// The package as (name, bytes) entries in writing order.
inline std::vector<std::pair<std::string, std::string>> build_docx_entries(std::string_view body_xml,
                                                                           const std::vector<ExtraPart>& extra = {},
                                                                           const DocxBuildOptions& options = {}) {
  std::vector<std::pair<std::string, std::string>> entries;

  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
      "<Override PartName=\"/" +
      detail::xml_escape_attr(options.main_part) +
      "\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
  for (const ExtraPart& part : extra) {
    if (part.external || part.content_type.empty()) continue;
    types += "<Override PartName=\"/" + detail::xml_escape_attr(part.name) + "\" ContentType=\"" +
             detail::xml_escape_attr(part.content_type) + "\"/>";
  }
  types += "</Types>";
  entries.emplace_back("[Content_Types].xml", types);

  std::string root_rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  if (options.office_document_rel) {
    root_rels += "<Relationship Id=\"rId1\" Type=\"" + rel_type("officeDocument") + "\" Target=\"" +
                 detail::xml_escape_attr(options.main_part) + "\"" +
                 (options.office_document_external ? " TargetMode=\"External\"" : "") + "/>";
  }
  root_rels += "</Relationships>";
  entries.emplace_back("_rels/.rels", root_rels);

  entries.emplace_back(options.main_part,
                       options.main_part_xml.empty() ? document_xml(body_xml) : options.main_part_xml);

  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  bool any_rel = false;
  for (std::size_t i = 0; i < extra.size(); ++i) {
    const ExtraPart& part = extra[i];
    if (part.rel_type.empty()) continue;
    const std::string id = part.rel_id.empty() ? "rId" + std::to_string(100 + i) : part.rel_id;
    const std::string target =
        part.external ? part.name : detail::relative_target(options.main_part, part.name);
    rels += "<Relationship Id=\"" + detail::xml_escape_attr(id) + "\" Type=\"" +
            detail::xml_escape_attr(part.rel_type) + "\" Target=\"" + detail::xml_escape_attr(target) + "\"" +
            (part.external ? " TargetMode=\"External\"" : "") + "/>";
    any_rel = true;
  }
  rels += "</Relationships>";
  if (any_rel) {
    const std::string folder = detail::folder_of(options.main_part);
    const std::string file = options.main_part.substr(folder.empty() ? 0 : folder.size() + 1);
    entries.emplace_back((folder.empty() ? "" : folder + "/") + "_rels/" + file + ".rels", rels);
  }

  for (const ExtraPart& part : extra) {
    if (!part.external) entries.emplace_back(part.name, part.content);
  }
  return entries;
}

// The package as zip bytes (empty when the writer refuses the entries).
inline PartBytes build_docx(std::string_view body_xml, const std::vector<ExtraPart>& extra = {},
                            const DocxBuildOptions& options = {}) {
  WrittenParts written;
  for (auto& [name, content] : build_docx_entries(body_xml, extra, options)) {
    written.push_back(WrittenPart{name, PartBytes(content.begin(), content.end())});
  }
  auto zipped = zip_parts(written);
  return zipped ? std::move(*zipped) : PartBytes{};
}

// The same package as an in-memory part map (no zip step).
inline PartMap build_docx_parts(std::string_view body_xml, const std::vector<ExtraPart>& extra = {},
                                const DocxBuildOptions& options = {}) {
  PartMap parts;
  for (auto& [name, content] : build_docx_entries(body_xml, extra, options)) {
    parts[name] = make_shared_bytes(std::string_view(content));
  }
  return parts;
}

}  // namespace quiltavel::docx::testing
