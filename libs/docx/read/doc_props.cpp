#include "docx/read/doc_props.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "doc/color.hpp"
#include "doc/text_helpers.hpp"
#include "docx/package/package_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/media.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr const char* kReadTarget = "quiltavel_docx::read";
constexpr const char* kBibliographyTarget = "quiltavel_docx::bibliography";
constexpr std::size_t kMaxCustomXmlCandidates = 64;
constexpr unsigned kFallbackCustomXmlItems = 16;
constexpr std::size_t kMaxBibStyleChars = 64;
constexpr std::size_t kMaxFillTypeChars = 32;
constexpr std::size_t kMaxPictureTitleChars = 255;
constexpr std::size_t kMaxAppValueBytes = 2'048;
constexpr std::size_t kMaxCustomProperties = 10'000;
constexpr std::string_view kDefaultCorePart = "docProps/core.xml";

constexpr std::array<std::string_view, 8> kKeptAppProperties = {
    "Manager",       "Company",       "Template",          "ScaleCrop",
    "SharedDoc",     "HyperlinkBase", "LinksUpToDate",     "HyperlinksChanged",
};

constexpr std::array<std::string_view, 22> kSimpleCustomKinds = {
    "i1",   "i2",   "i4",   "i8",    "r4",    "r8",    "cy",     "int",    "ui1",     "ui2",   "ui4",
    "ui8",  "bstr", "uint", "bool",  "date",  "lpstr", "error",  "clsid",  "lpwstr",  "decimal", "filetime",
};

// The first relationship of that type (by last URI segment) that is internal.
const Relationship* internal_relationship(const Relationships& rels, std::string_view type) {
  for (const Relationship& rel : rels) {
    if (same_part_file_name(rel.type, type)) return rel.external ? nullptr : &rel;
  }
  return nullptr;
}

// The attribute named exactly `name` (no local-name fallback).
std::optional<std::string_view> exact_attr(const XmlElement& element, std::string_view name) {
  for (const XmlAttr& attr : element.attrs) {
    if (attr.name == name) return std::string_view(attr.value);
  }
  return std::nullopt;
}

// ---- bibliography ----

const XmlElement* child_by_local_name(const XmlElement& element, std::string_view name) {
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (child != nullptr && child->local_name() == name) return child;
  }
  return nullptr;
}

std::string child_text_by_local_name(const XmlElement& element, std::string_view name) {
  const XmlElement* child = child_by_local_name(element, name);
  return child == nullptr ? std::string() : child->direct_text();
}

std::string person_name(const XmlElement& person) {
  const std::string last = child_text_by_local_name(person, "Last");
  const std::string first = child_text_by_local_name(person, "First");
  const std::string middle = child_text_by_local_name(person, "Middle");
  if (first.empty()) return last;
  if (middle.empty()) return last + ", " + first;
  return last + ", " + first + " " + middle;
}

std::string format_person_names(const XmlElement& element) {
  std::vector<const XmlElement*> persons;
  for (const XmlNode& node : element.children) {
    const XmlElement* list = node.element();
    if (list == nullptr || list->local_name() != "NameList") continue;
    for (const XmlNode& inner : list->children) {
      const XmlElement* person = inner.element();
      if (person != nullptr && person->local_name() == "Person") persons.push_back(person);
    }
  }
  if (persons.empty()) {
    for (const XmlNode& node : element.children) {
      const XmlElement* person = node.element();
      if (person != nullptr && person->local_name() == "Person") persons.push_back(person);
    }
  }
  std::string out;
  for (const XmlElement* person : persons) {
    const std::string name = person_name(*person);
    if (name.empty()) continue;
    if (!out.empty()) out += "; ";
    out += name;
  }
  return out;
}

std::string accessed_date(const XmlElement& source) {
  std::string accessed = child_text_by_local_name(source, "Accessed");
  if (!accessed.empty()) return accessed;
  const std::string year = child_text_by_local_name(source, "YearAccessed");
  const std::string month = child_text_by_local_name(source, "MonthAccessed");
  if (year.empty() || month.empty()) return year;
  const std::string day = child_text_by_local_name(source, "DayAccessed");
  return day.empty() ? year + "-" + month : year + "-" + month + "-" + day;
}

void read_source_names(const XmlElement& source, doc::Source& out) {
  const XmlElement* roles = child_by_local_name(source, "Author");
  if (roles != nullptr) {
    if (const XmlElement* author = child_by_local_name(*roles, "Author")) out.author = format_person_names(*author);
    if (out.author.empty()) out.author = format_person_names(*roles);
    if (const XmlElement* editor = child_by_local_name(*roles, "Editor")) out.editor = format_person_names(*editor);
  }
  if (out.editor.empty()) {
    if (const XmlElement* editor = child_by_local_name(source, "Editor")) out.editor = format_person_names(*editor);
  }
}

doc::Source read_source(const XmlElement& element) {
  doc::Source source;
  source.tag = child_text_by_local_name(element, "Tag");
  source.kind = source_kind_from_word_type(child_text_by_local_name(element, "SourceType"));
  source.title = child_text_by_local_name(element, "Title");
  source.year = child_text_by_local_name(element, "Year");
  source.publisher = child_text_by_local_name(element, "Publisher");
  source.city = child_text_by_local_name(element, "City");
  source.journal = child_text_by_local_name(element, "JournalName");
  source.volume = child_text_by_local_name(element, "Volume");
  source.pages = child_text_by_local_name(element, "Pages");
  source.url = child_text_by_local_name(element, "URL");
  source.edition = child_text_by_local_name(element, "Edition");
  source.issue = child_text_by_local_name(element, "Issue");
  source.month = child_text_by_local_name(element, "Month");
  source.day = child_text_by_local_name(element, "Day");
  source.accessed = accessed_date(element);
  source.doi = child_text_by_local_name(element, "DOI");
  if (source.doi.empty()) source.doi = child_text_by_local_name(element, "StandardNumber");
  read_source_names(element, source);
  return source;
}

// True when the source is new to the filter (and records it there).
bool admit_source(const doc::Source& source, SourceDedup& dedup) {
  if (!source.tag.empty()) {
    if (std::find(dedup.tags.begin(), dedup.tags.end(), source.tag) != dedup.tags.end()) return false;
    dedup.tags.push_back(source.tag);
    return true;
  }
  if (source.title.empty() && source.author.empty() && source.editor.empty()) return false;
  std::pair<std::string, std::string> key{source.title, source.author.empty() ? source.editor : source.author};
  if (std::find(dedup.keys.begin(), dedup.keys.end(), key) != dedup.keys.end()) return false;
  dedup.keys.push_back(std::move(key));
  return true;
}

std::vector<std::string> custom_xml_candidates(const ReadContext& ctx, const Relationships& package_rels,
                                               const Relationships& main_rels) {
  std::vector<std::string> names;
  auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const Relationships* rels : {&package_rels, &main_rels}) {
    for (const Relationship& rel : *rels) {
      if (names.size() >= kMaxCustomXmlCandidates) break;
      if (!rel.external && same_part_file_name(rel.type, "customXml")) add(rel.target);
    }
  }
  for (unsigned n = 1; n <= kFallbackCustomXmlItems; ++n) {
    if (names.size() >= kMaxCustomXmlCandidates) break;
    const std::string name = "customXml/item" + std::to_string(n) + ".xml";
    if (find_part(ctx.package, name)) add(name);
  }
  return names;
}

// ---- custom properties ----

bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void append_escaped(std::string& out, std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = base::decode_utf8(text, pos);
    switch (c) {
      case U'\t': out += "&#9;"; break;
      case U'\n': out += "&#10;"; break;
      case U'\r': out += "&#13;"; break;
      case U'"': out += "&quot;"; break;
      case U'&': out += "&amp;"; break;
      case U'\'': out += "&apos;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      default:
        if (is_xml_char(c)) out.append(text.substr(start, pos - start));
    }
  }
}

void write_raw_value(std::string& out, const XmlElement& element, std::size_t depth) {
  out += '<';
  out += element.name;
  for (const XmlAttr& attr : element.attrs) {
    if (attr.name.starts_with("xmlns")) continue;
    out += ' ';
    out += attr.name;
    out += "=\"";
    append_escaped(out, attr.value);
    out += '"';
  }
  if (element.children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const XmlNode& node : element.children) {
    if (const std::string* text = node.text()) {
      append_escaped(out, *text);
    } else if (const XmlElement* child = node.element(); child != nullptr && depth < kXmlMaxWalkDepth) {
      write_raw_value(out, *child, depth + 1);
    }
  }
  out += "</";
  out += element.name;
  out += '>';
}

}  // namespace

std::string source_kind_from_word_type(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kKinds = {{
      {"Book", "book"},
      {"Case", "case"},
      {"Film", "film"},
      {"Misc", "other"},
      {"Report", "report"},
      {"Patent", "patent"},
      {"Thesis", "thesis"},
      {"Standard", "standard"},
      {"Interview", "interview"},
      {"BookSection", "bookSection"},
      {"Performance", "performance"},
      {"InternetSite", "website"},
      {"DocumentFromInternetSite", "website"},
      {"JournalArticle", "article"},
      {"ElectronicSource", "electronicsource"},
      {"ArticleInAPeriodical", "periodical"},
      {"ConferenceProceedings", "conference"},
  }};
  const std::string_view trimmed = trim_unicode_white_space(text);
  if (trimmed.empty()) return "book";
  for (const auto& [word, kind] : kKinds) {
    if (trimmed == word || trimmed == ascii_lower(word)) return std::string(kind);
  }
  return ascii_lower(trimmed);
}

BibliographyPart read_bibliography(const XmlElement& root, SourceDedup& dedup, std::size_t limit) {
  BibliographyPart part;
  for (const XmlAttr& attr : root.attrs) {
    if (xml_local_name(attr.name) != "StyleName") continue;
    const std::string_view style = trim_unicode_white_space(attr.value);
    if (!style.empty()) part.style = doc::take_chars(style, kMaxBibStyleChars);
    break;
  }
  for (const XmlNode& node : root.children) {
    const XmlElement* element = node.element();
    if (element == nullptr || element->local_name() != "Source") continue;
    if (part.sources.size() >= limit) {
      QLOG_WARN(kBibliographyTarget, "docx: more than {} bibliography sources; the rest are dropped", kMaxSources);
      break;
    }
    doc::Source source = read_source(*element);
    if (admit_source(source, dedup)) part.sources.push_back(std::move(source));
  }
  return part;
}

std::expected<BibliographyPart, DocxError> import_bibliography(std::span<const std::uint8_t> bytes) {
  static constexpr std::array<NamespacePrefix, 1> kWordBibliography{
      {{"b", "http://schemas.microsoft.com/office/word/2004/10/bibliography"}}};
  auto root = parse_xml_part(bytes, kWordBibliography);
  if (!root) return std::unexpected(root.error());
  if (!root->named("b:Sources")) return std::unexpected(not_word_error("root element is " + root->name));
  SourceDedup dedup;
  return read_bibliography(*root, dedup, kMaxSources);
}

void read_bibliography_sources(ReadContext& ctx, const Relationships& package_rels, const Relationships& main_rels) {
  SourceDedup dedup;
  for (const std::string& name : custom_xml_candidates(ctx, package_rels, main_rels)) {
    if (ctx.doc.sources.size() >= kMaxSources) break;
    auto parsed = read_part_xml(ctx.package, name);
    if (!parsed) continue;
    if (!*parsed) {
      QLOG_WARN(kReadTarget, "docx: ignoring unreadable customXml bibliography: {}", parsed->error().message());
      continue;
    }
    const XmlElement& root = **parsed;
    if (root.local_name() != "Sources") continue;
    BibliographyPart part = read_bibliography(root, dedup, kMaxSources - ctx.doc.sources.size());
    for (doc::Source& source : part.sources) ctx.doc.sources.push_back(std::move(source));
    if (!ctx.doc.settings.bib_style && part.style) ctx.doc.settings.bib_style = std::move(part.style);
  }
}

void read_page_background(ReadContext& ctx, const XmlElement& document_root, const Relationships& main_rels) {
  const XmlElement* background = document_root.child("w:background");
  if (background == nullptr) return;
  if (const auto color = background->attr("w:color")) {
    if (const auto rgb = doc::parse_hex_color(*color)) ctx.doc.settings.page_color = *rgb;
  }

  const XmlElement* vml_background = background->child("v:background");
  const XmlElement* fill = vml_background == nullptr ? nullptr : vml_background->child("v:fill");
  if (fill == nullptr) return;
  std::optional<std::string_view> id = exact_attr(*fill, "r:id");
  if (!id) id = exact_attr(*fill, "r:embed");
  if (!id) id = exact_attr(*fill, "o:relid");
  if (!id) return;
  auto media = read_media(ctx, main_rels, *id);
  if (!media) return;
  ctx.doc.settings.page_picture = doc::PagePicture{
      std::move(*media),
      doc::take_chars(exact_attr(*fill, "type").value_or(""), kMaxFillTypeChars),
      doc::take_chars(exact_attr(*fill, "o:title").value_or(""), kMaxPictureTitleChars),
  };
}

void read_core_properties(ReadContext& ctx, const Relationships& package_rels) {
  const Relationship* rel = internal_relationship(package_rels, "core-properties");
  const std::string name = rel != nullptr ? rel->target : std::string(kDefaultCorePart);
  auto parsed = read_part_xml(ctx.package, name);
  if (!parsed || !*parsed) return;

  doc::CoreProps& core = ctx.doc.core;
  for (const XmlNode& node : (*parsed)->children) {
    const XmlElement* element = node.element();
    if (element == nullptr) continue;
    const std::string full_text = element->direct_text();
    std::string text(trim_unicode_white_space(full_text));
    const std::string_view tag = element->name;
    if (tag == "dc:title") {
      core.title = std::move(text);
    } else if (tag == "dc:subject") {
      core.subject = std::move(text);
    } else if (tag == "dc:creator") {
      core.creator = std::move(text);
    } else if (tag == "cp:keywords") {
      core.keywords = std::move(text);
    } else if (tag == "dc:description") {
      core.description = std::move(text);
    } else if (tag == "cp:lastModifiedBy") {
      core.last_modified_by = std::move(text);
    } else if (tag == "cp:category") {
      core.category = std::move(text);
    } else if (tag == "dcterms:created") {
      core.created = std::move(text);
    } else if (tag == "dcterms:modified") {
      core.modified = std::move(text);
    } else if (tag == "cp:revision") {
      const auto value = parse_int_attr(text);
      core.revision = value ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                                  *value, 0, std::numeric_limits<std::uint32_t>::max()))
                            : 0;
    }
  }
}

void read_app_properties(ReadContext& ctx, std::string_view part_name) {
  auto parsed = read_part_xml(ctx.package, part_name);
  if (!parsed || !*parsed) return;
  std::string lines;
  for (const XmlNode& node : (*parsed)->children) {
    const XmlElement* element = node.element();
    if (element == nullptr) continue;
    const std::string_view local = element->local_name();
    if (std::find(kKeptAppProperties.begin(), kKeptAppProperties.end(), local) == kKeptAppProperties.end()) continue;
    const std::string text = element->direct_text();
    if (text.size() > kMaxAppValueBytes || text.find_first_of("\t\n") != std::string::npos) continue;
    lines.append(local);
    lines.push_back('\t');
    lines.append(text);
    lines.push_back('\n');
  }
  if (!lines.empty()) ctx.doc.passthrough.insert_or_assign(std::string(kAppKeptKey), make_shared_bytes(lines));
}

void read_custom_properties_part(ReadContext& ctx, const Relationships& package_rels) {
  const Relationship* rel = internal_relationship(package_rels, "custom-properties");
  if (rel == nullptr) return;
  auto parsed = read_part_xml(ctx.package, rel->target);
  if (!parsed || !*parsed) return;
  ctx.doc.custom_props = read_custom_properties(**parsed);
}

std::vector<doc::CustomProp> read_custom_properties(const XmlElement& root) {
  std::vector<doc::CustomProp> props;
  std::size_t seen = 0;
  for (const XmlNode& node : root.children) {
    const XmlElement* property = node.element();
    if (property == nullptr || property->local_name() != "property") continue;
    if (++seen > kMaxCustomProperties) break;
    const auto name = property->attr("name");
    if (!name || name->empty()) continue;
    const XmlElement* value = nullptr;
    for (const XmlNode& child : property->children) {
      if ((value = child.element()) != nullptr) break;
    }
    if (value == nullptr) continue;

    const std::string_view kind = value->local_name();
    if (std::find(kSimpleCustomKinds.begin(), kSimpleCustomKinds.end(), kind) != kSimpleCustomKinds.end()) {
      props.push_back(doc::CustomProp{std::string(*name), std::string(kind), value->direct_text()});
    } else {
      std::string markup;
      write_raw_value(markup, *value, 0);
      props.push_back(doc::CustomProp{std::string(*name), "raw", std::move(markup)});
    }
  }
  return props;
}

}  // namespace quiltavel::docx
