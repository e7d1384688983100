#pragma once

// Document-level records outside the stories: bibliography sources kept in
// custom XML items, the page background, and the core, extended and custom
// document properties. Nothing here fails the document.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document_records.hpp"
#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::string_view kAppKeptKey = "quiltavel:app.kept";
inline constexpr std::size_t kMaxSources = 10'000;

// Sources of every custom XML item whose root is "Sources": items related
// from the package and the main part, then "customXml/itemN.xml" (N = 1..16).
void read_bibliography_sources(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels);

// The w:background of the w:document root: page colour and page picture.
void read_page_background(ReadContext& ctx, const XmlElement& document_root, const Relationships& main_rels);

// The core-properties part (the package relationship's target, else
// "docProps/core.xml") into ctx.doc.core.
void read_core_properties(ReadContext& ctx, const Relationships& package_rels);

// Keeps a few extended properties (Manager, Company, ...) under "quiltavel:app.kept".
void read_app_properties(ReadContext& ctx, std::string_view part_name);

// The custom-properties part (package relationship) into ctx.doc.custom_props.
void read_custom_properties_part(ReadContext& ctx, const Relationships& package_rels);

// ---- services of the readers above ----

// The CustomProp records of the root of a custom-properties part.
std::vector<doc::CustomProp> read_custom_properties(const XmlElement& root);

// The duplicate filter of bibliography reads: tags, and (title, names) keys.
struct SourceDedup {
  std::vector<std::string> tags;
  std::vector<std::pair<std::string, std::string>> keys;
};

struct BibliographyPart {
  std::vector<doc::Source> sources;
  std::optional<std::string> style;
};

// Up to `limit` sources of a "Sources" root, duplicates dropped through `dedup`.
BibliographyPart read_bibliography(const XmlElement& root, SourceDedup& dedup, std::size_t limit);

// The sources of a sources file (root b:Sources, either bibliography
// namespace), at most 10,000. Fails with the parser's error or, for another
// root, NotWord "root element is ...".
std::expected<BibliographyPart, DocxError> import_bibliography(std::span<const std::uint8_t> bytes);

// The `kind` of a Source for an Office "SourceType" text.
std::string source_kind_from_word_type(std::string_view text);

}  // namespace quiltavel::docx
