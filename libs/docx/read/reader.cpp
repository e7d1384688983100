#include "docx/read/reader.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/log.hpp"
#include "docx/package/package_helpers.hpp"
#include "docx/package/relationships.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/comments_part.hpp"
#include "docx/read/doc_props.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/read/fixups.hpp"
#include "docx/read/main_part_stream.hpp"
#include "docx/read/element_helpers.hpp"
#include "docx/read/tracked_changes.hpp"
#include "docx/text_util.hpp"
#include "docx/read/notes_part.hpp"
#include "docx/read/numbering_part.hpp"
#include "docx/read/passthrough.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/sections.hpp"
#include "docx/read/settings_part.hpp"
#include "docx/read/styles_part.hpp"
#include "docx/read/theme_part.hpp"
#include "docx/read/toc_fields.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kDefaultMainPart = "word/document.xml";

// The first relationship of the list whose type has that last segment.
const Relationship* first_of_type(const Relationships& rels, std::string_view segment) {
  for (const Relationship& rel : rels) {
    if (same_part_file_name(rel.type, segment)) return &rel;
  }
  return nullptr;
}

// The internal target of the first relationship of that type, or none.
std::optional<std::string> internal_target(const Relationships& rels, std::string_view segment) {
  const Relationship* rel = first_of_type(rels, segment);
  if (!rel || rel->external) return std::nullopt;
  return rel->target;
}

void warn_unreadable(std::string_view label, const std::expected<void, DocxError>& result) {
  if (!result) {
    QLOG_WARN("quiltavel_docx::read", "docx: ignoring unreadable {}: {}", label, result.error().message());
  }
}

void read_related_parts(ReadContext& ctx, const Relationships& main_rels) {
  if (auto font_table = internal_target(main_rels, "fontTable")) {
    carry_part(ctx, *font_table);
    ctx.read_roman_fonts(*font_table);
  }
  if (auto theme = internal_target(main_rels, "theme")) read_theme_part(ctx, *theme);
  const std::optional<std::string> settings = internal_target(main_rels, "settings");
  if (settings) ctx.read_color_scheme_mapping(*settings);
  if (auto styles = internal_target(main_rels, "styles")) warn_unreadable("styles", read_styles_part(ctx, *styles));
  if (auto numbering = internal_target(main_rels, "numbering")) {
    warn_unreadable("numbering", read_numbering_part(ctx, *numbering));
  }
  ctx.doc.settings.compat_mode = 12;
  if (settings) warn_unreadable("settings", read_settings_part(ctx, *settings));
  if (auto footnotes = internal_target(main_rels, "footnotes")) {
    warn_unreadable("footnotes", read_notes_part(ctx, *footnotes, doc::NoteKind::Footnote));
  }
  if (auto endnotes = internal_target(main_rels, "endnotes")) {
    warn_unreadable("endnotes", read_notes_part(ctx, *endnotes, doc::NoteKind::Endnote));
  }
  if (auto comments = internal_target(main_rels, "comments")) {
    const std::optional<std::string> extended = internal_target(main_rels, "commentsExtended");
    const std::optional<std::string> ids = internal_target(main_rels, "commentsIds");
    const std::optional<std::string> extensible = internal_target(main_rels, "commentsExtensible");
    auto view = [](const std::optional<std::string>& name) -> std::optional<std::string_view> {
      return name ? std::optional<std::string_view>(*name) : std::nullopt;
    };
    warn_unreadable("comments", read_comments_parts(ctx, *comments, view(extended), view(ids), view(extensible)));
  }
}

// The blocks read from the body into the document, then the steps that need
// the whole body: TOC clean-up and the body's own section properties.
void finish_body(ReadContext& ctx, StoryState& story, doc::BlockList blocks, const XmlElement* sect_pr,
                 const Relationships& main_rels) {
  story.flush_pending(blocks);
  ctx.doc.body = std::move(blocks);
  if (ctx.saw_toc_field) {
    strip_toc_hyperlink_style(ctx.doc);
    if (ctx.saw_toc_heading) place_toc_fields(ctx.doc.body);
  }
  if (sect_pr) ctx.doc.last_section = read_section(ctx, *sect_pr, main_rels);
}

void read_body(ReadContext& ctx, const XmlElement& root, const Relationships& main_rels) {
  const XmlElement* body = root.child("w:body");
  if (!body) return;
  StoryState story(0, false);
  doc::BlockList blocks;
  read_blocks(ctx, story, *body, main_rels, blocks, 0);
  finish_body(ctx, story, std::move(blocks), body->child("w:sectPr"), main_rels);
}

// The main document's reading state, made once its root is known.
struct MainReader {
  MainReader(const PartMap& package, const std::string& main_part)
      : main_rels(read_relationships(package, main_part)), ctx(package, main_part) {}

  const Relationships main_rels;
  ReadContext ctx;
  StoryState story{0, false};
  doc::BlockList blocks;
  std::optional<XmlElement> body_sect_pr;  // the body's first w:sectPr
};

// Everything read before the body: the related parts, the bibliography and
// the page background (a child of the root).
void read_before_body(MainReader& reader, const Relationships& package_rels, const XmlElement& root) {
  read_related_parts(reader.ctx, reader.main_rels);
  read_bibliography_sources(reader.ctx, package_rels, reader.main_rels);
  read_page_background(reader.ctx, root, reader.main_rels);
}

constexpr std::size_t kMaxGlossaryEntries = 10'000;
constexpr std::size_t kMaxGlossaryTextChars = 1024;
constexpr std::string_view kGlossaryContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml";
constexpr std::array<std::string_view, 7> kBuildingBlockTypes = {"none",    "normal",  "autoExp", "toolbar",
                                                                 "speller", "formFld", "bbPlcHdr"};
constexpr std::array<std::string_view, 3> kBuildingBlockBehaviors = {"content", "p", "pg"};

std::string glossary_text(const XmlElement* element) {
  if (!element) return {};
  return take_chars(element->attr("w:val").value_or(""), kMaxGlossaryTextChars);
}

// The story-level maps and move-range state of the context, set aside while
// the glossary's own stories are read.
struct StoryMaps {
  std::map<std::string, std::uint32_t, std::less<>> comment_ids;
  std::set<std::uint32_t> ended_comments;
  std::map<std::int64_t, std::uint32_t> footnote_ids;
  std::map<std::int64_t, std::uint32_t> endnote_ids;
  std::map<std::string, std::string, std::less<>> bookmark_names;
  std::map<std::string, std::uint32_t, std::less<>> permission_ids;
  std::array<std::vector<MoveRange>, 2> open_move_ranges;
  std::array<std::optional<std::string>, 2> last_closed_move;
  std::map<std::string, std::uint8_t, std::less<>> move_range_marks;

  void swap_with(ReadContext& ctx) {
    std::swap(comment_ids, ctx.comment_ids);
    std::swap(ended_comments, ctx.ended_comments);
    std::swap(footnote_ids, ctx.footnote_ids);
    std::swap(endnote_ids, ctx.endnote_ids);
    std::swap(bookmark_names, ctx.bookmark_names);
    std::swap(permission_ids, ctx.permission_ids);
    std::swap(open_move_ranges, ctx.open_move_ranges);
    std::swap(last_closed_move, ctx.last_closed_move);
    std::swap(move_range_marks, ctx.move_range_marks);
  }
};

std::vector<doc::BuildingBlock> read_doc_parts(ReadContext& ctx, const XmlElement& root, const Relationships& rels) {
  std::vector<doc::BuildingBlock> entries;
  const XmlElement* doc_parts = root.child("w:docParts");
  if (!doc_parts) return entries;
  for (const XmlNode& node : doc_parts->children) {
    const XmlElement* part = node.element();
    if (!part || part->name != "w:docPart") continue;
    if (entries.size() >= kMaxGlossaryEntries) {
      QLOG_WARN("quiltavel_docx::read::glossary", "docx: glossary has more than {} entries; the rest are dropped",
                kMaxGlossaryEntries);
      break;
    }
    const XmlElement* props = part->child("w:docPartPr");
    const XmlElement* body = part->child("w:docPartBody");
    std::string name = glossary_text(props ? props->child("w:name") : nullptr);
    if (!body || name.empty()) continue;
    StoryState story(0, false);
    doc::BlockList blocks;
    read_blocks(ctx, story, *body, rels, blocks, 0);
    story.flush_pending(blocks);
    if (blocks.empty()) continue;
    doc::BuildingBlock entry;
    entry.name = std::move(name);
    const XmlElement* category = props ? props->child("w:category") : nullptr;
    entry.gallery = glossary_text(category ? category->child("w:gallery") : nullptr);
    entry.category = glossary_text(category ? category->child("w:name") : nullptr);
    entry.description = glossary_text(props ? props->child("w:description") : nullptr);
    entry.guid = glossary_text(props ? props->child("w:guid") : nullptr);
    entry.style = glossary_text(props ? props->child("w:style") : nullptr);
    entry.types = distinct_allowed_vals(props ? props->child("w:types") : nullptr, "w:type", kBuildingBlockTypes);
    entry.behaviors =
        distinct_allowed_vals(props ? props->child("w:behaviors") : nullptr, "w:behavior", kBuildingBlockBehaviors);
    entry.blocks = std::move(blocks);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The glossary document: building blocks into the document's glossary.
void read_glossary_document(ReadContext& ctx, const Relationships& main_rels) {
  const Relationship* rel = nullptr;
  for (const Relationship& candidate : main_rels) {
    if (!candidate.external && same_part_file_name(candidate.type, "glossaryDocument")) {
      rel = &candidate;
      break;
    }
  }
  if (!rel) return;
  std::vector<doc::BuildingBlock> entries;
  if (!ascii_iequals(rel->target, ctx.main_part)) {
    const auto content_type = ctx.content_types_table().content_type_of(rel->target);
    auto parsed = read_part_xml(ctx.package, rel->target);
    if (parsed && !*parsed) {
      QLOG_WARN("quiltavel_docx::read::glossary", "docx: ignoring unreadable glossary {}: {}", rel->target,
                parsed->error().message());
    } else if (parsed && (*parsed)->name == "w:glossaryDocument" &&
               (!content_type || *content_type == kGlossaryContentType)) {
      const Relationships rels = read_relationships(ctx.package, rel->target);
      StoryMaps outer;
      outer.swap_with(ctx);
      entries = read_doc_parts(ctx, **parsed, rels);
      outer.swap_with(ctx);
    }
  }
  ctx.doc.glossary = std::move(entries);
}

}  // namespace

namespace {

std::string main_part_name(const Relationships& package_rels) {
  if (auto target = internal_target(package_rels, "officeDocument")) return std::string(*target);
  return std::string(kDefaultMainPart);
}

// Reads the package. With `stream_body`, the body's blocks are read while the
// main part is parsed, each as soon as its element is complete, so the body's
// element tree is never held whole; the result is the same as reading from
// the complete tree, which is what happens without it.
std::expected<doc::Document, DocxError> read_package(const PartMap& package, bool stream_body,
                                                     ArrivingText* arriving = nullptr) {
  if (auto checked = check_package_parts(package); !checked) return std::unexpected(checked.error());

  const Relationships package_rels = read_relationships(package, "");
  const std::string main_part = main_part_name(package_rels);

  const SharedBytes main_bytes = find_part(package, main_part);
  if (!main_bytes) return std::unexpected(missing_part_error(main_part));
  if (arriving && arriving->buffer().data() != reinterpret_cast<const char*>(main_bytes->data())) arriving = nullptr;

  std::optional<MainReader> reader;
  bool background_before_body = false;
  XmlChildStream stream;
  stream.root_name = "w:document";
  stream.parent_name = "w:body";
  stream.on_open = [&](const XmlElement& root) {
    reader.emplace(package, main_part);
    read_before_body(*reader, package_rels, root);
    background_before_body = root.child("w:background") != nullptr;
  };
  stream.on_child = [&](XmlElement&& child) {
    if (child.named("w:sectPr")) {
      if (!reader->body_sect_pr) reader->body_sect_pr = std::move(child);
      return;
    }
    read_block(reader->ctx, reader->story, child, reader->main_rels, reader->blocks, 0);
  };
  stream.arriving = stream_body ? arriving : nullptr;
  auto root = stream_body ? parse_main_part(bytes_view(*main_bytes), stream)
                          : parse_xml_part(bytes_view(*main_bytes));
  // The parse ends with the root element: what follows it arrives now, so
  // that whatever reads the part from here on reads it whole.
  if (arriving) arrive_all(*arriving);
  if (!root) return std::unexpected(root.error());
  if (root->name != "w:document") return std::unexpected(not_word_error("root element is " + root->name));

  if (reader && !background_before_body && root->child("w:background")) {
    // A background after the body: it must be read before the body, so the
    // package is read again from the whole tree.
    return read_package(package, false);
  }
  if (reader) {
    const XmlElement* sect_pr = reader->body_sect_pr ? &*reader->body_sect_pr : nullptr;
    finish_body(reader->ctx, reader->story, std::move(reader->blocks), sect_pr, reader->main_rels);
  } else {
    reader.emplace(package, main_part);
    read_before_body(*reader, package_rels, *root);
    read_body(reader->ctx, *root, reader->main_rels);
  }
  ReadContext& ctx = reader->ctx;
  const Relationships& main_rels = reader->main_rels;

  read_core_properties(ctx, package_rels);
  if (auto app = internal_target(package_rels, "extended-properties")) read_app_properties(ctx, *app);
  read_custom_properties_part(ctx, package_rels);

  carry_vba_project(ctx, main_rels);
  read_glossary_document(ctx, main_rels);
  record_custom_xml_roots(ctx, package_rels, main_rels);
  record_unmodelled_roots(ctx, package_rels, main_rels);
  record_carried_parts(ctx);
  run_end_fixups(ctx);

  doc::normalize_blocks(ctx.doc);
  return std::move(ctx.doc);
}

}  // namespace

std::expected<doc::Document, DocxError> read_docx_package(const PartMap& package) {
  return read_package(package, true);
}

std::expected<doc::Document, DocxError> read_docx_package(const PartMap& package, ArrivingText* main_part) {
  if (!main_part) return read_package(package, true);
  // A failed package check returns before the part is parsed: it still
  // arrives whole, as promised.
  auto document = read_package(package, true, main_part);
  arrive_all(*main_part);
  return document;
}

std::string main_part_name(const PartMap& package) { return main_part_name(read_relationships(package, "")); }

}  // namespace quiltavel::docx
