// The package writer: the main document part, then every part it calls for,
// in a fixed order, then the package relationships and content types.

#include "docx/write/docx_writer.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "base/log.hpp"
#include "doc/document.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/package/part_map.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/media_parts.hpp"
#include "docx/write/part_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

constexpr std::string_view kWriteLogTarget = "quiltavel_docx::write";
constexpr std::string_view kRelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kWordprocessingType = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
constexpr std::uint32_t kEncryptionSpinCount = 100'000;

std::string rel_type(std::string_view last) { return std::string(kRelBase) + std::string(last); }
std::string wordprocessing_type(std::string_view suffix) { return std::string(kWordprocessingType) + std::string(suffix); }

std::string_view kind_display_name(DocxKind kind) {
  switch (kind) {
    case DocxKind::Document: return "Document";
    case DocxKind::MacroDocument: return "MacroDocument";
    case DocxKind::Template: return "Template";
    case DocxKind::MacroTemplate: return "MacroTemplate";
  }
  return "Document";
}

std::string_view main_content_type(DocxKind kind) {
  switch (kind) {
    case DocxKind::Document: return "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    case DocxKind::MacroDocument: return "application/vnd.ms-word.document.macroEnabled.main+xml";
    case DocxKind::Template: return "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    case DocxKind::MacroTemplate: return "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
  }
  return {};
}

PartBytes to_bytes(std::string_view text) { return PartBytes(text.begin(), text.end()); }

std::string write_relationships_part(const RelationshipSet& set) {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {{"xmlns", "http://schemas.openxmlformats.org/package/2006/relationships"}};
  writer.start_tag("Relationships", root);
  for (const Relationship& rel : set.relationships()) {
    if (rel.external) {
      const Attr attrs[] = {{"Id", rel.id}, {"Type", rel.type}, {"Target", rel.target}, {"TargetMode", "External"}};
      writer.empty_tag("Relationship", attrs);
    } else {
      const Attr attrs[] = {{"Id", rel.id}, {"Type", rel.type}, {"Target", rel.target}};
      writer.empty_tag("Relationship", attrs);
    }
  }
  writer.end_tag("Relationships");
  return writer.take();
}

// The part list under construction with its content-type registrations.
struct PackageBuild {
  WrittenParts parts;
  std::vector<std::pair<std::string, std::string>> overrides;
  std::map<std::string, std::string> defaults;

  void finish_part(std::string_view name, std::string bytes, std::string_view content_type,
                   const RelationshipSet& relationships) {
    finish_part_bytes(name, to_bytes(bytes), content_type, relationships);
  }
  void finish_part_bytes(std::string_view name, PartBytes bytes, std::string_view content_type,
                         const RelationshipSet& relationships) {
    if (!relationships.empty()) {
      const std::size_t slash = name.rfind('/');
      const std::string_view folder = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
      const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
      parts.push_back(WrittenPart{fmt::format("{}/_rels/{}.rels", folder, file),
                                  to_bytes(write_relationships_part(relationships))});
    }
    parts.push_back(WrittenPart{std::string(name), std::move(bytes)});
    std::string part_name = "/";
    part_name.append(name);
    overrides.emplace_back(std::move(part_name), std::string(content_type));
  }
};

std::vector<Attr> root_attrs(const std::vector<std::pair<std::string, std::string>>& root) {
  return std::vector<Attr>(root.begin(), root.end());
}

std::uint32_t find_watermark_header_id(const doc::Document& document) {
  std::uint32_t id = UINT32_MAX;
  while (id > 0 && document.parts.contains(id)) --id;
  return id;
}

const doc::BlockList* part_blocks(const doc::Document& document, std::uint32_t id) {
  auto it = document.parts.find(id);
  return it == document.parts.end() ? nullptr : &it->second.blocks;
}

void write_main_document(StoryContext& ctx, const doc::Document& document, XmlWriter& writer,
                         RelationshipSet& document_rels) {
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  writer.start_tag("w:document", root_attrs(root));
  const doc::Settings& settings = document.settings;
  const doc::PagePicture* picture = nullptr;
  if (settings.page_picture && ctx.media_names.contains(settings.page_picture->media) &&
      document.media.contains(settings.page_picture->media)) {
    picture = &*settings.page_picture;
  }
  if (settings.page_color || picture) {
    const std::string color = settings.page_color ? rgb_hex(*settings.page_color) : std::string();
    std::vector<Attr> attrs;
    if (settings.page_color) attrs.emplace_back("w:color", color);
    writer.start_tag("w:background", attrs);
    if (picture) {
      const std::string id =
          document_rels.add(rel_type("image"), "media/" + ctx.media_names.find(picture->media)->second, false);
      ctx.used_media.insert(picture->media);
      const Attr bg[] = {{"id", "_x0000_s1025"}, {"o:bwmode", "white"}};
      writer.start_tag("v:background", bg);
      std::vector<Attr> fill{{"r:id", id}};
      if (!picture->fill_type.empty()) fill.emplace_back("type", picture->fill_type);
      if (!picture->title.empty()) fill.emplace_back("o:title", picture->title);
      writer.empty_tag("v:fill", fill);
      writer.end_tag("v:background");
    }
    writer.end_tag("w:background");
  }
  writer.start_tag("w:body");
  write_blocks(ctx, writer, document.body, document_rels, true, 0);
  write_sect_pr(ctx, writer, document.last_section, document_rels);
  writer.end_tag("w:body");
  writer.end_tag("w:document");
}

void write_headers_footers(StoryContext& ctx, PackageBuild& build) {
  for (std::size_t i = 0; i < ctx.header_footer_refs.size(); ++i) {
    const HeaderFooterEntry entry = ctx.header_footer_refs[i];
    XmlWriter writer;
    writer.raw(kXmlDeclaration);
    const auto root = part_root_namespaces();
    const std::string_view root_name = entry.footer ? "w:ftr" : "w:hdr";
    writer.start_tag(root_name, root_attrs(root));
    RelationshipSet relationships;
    const doc::BlockList* blocks = part_blocks(*ctx.document, entry.part_id);
    const doc::BlockList empty;
    const doc::Document& document = *ctx.document;
    if (!entry.footer && document.settings.watermark) {
      ctx.pending_run_markup = write_vml_watermark(*document.settings.watermark, i + 1, document.last_section.page_w,
                                                   document.last_section.page_h);
    }
    write_blocks(ctx, writer, blocks ? *blocks : empty, relationships, false, 0);
    ctx.pending_run_markup.reset();
    writer.end_tag(root_name);
    build.finish_part("word/" + entry.file_name, writer.take(),
                      wordprocessing_type(entry.footer ? "footer+xml" : "header+xml"), relationships);
  }
}

// The glossary document from the model's building blocks, with its own copies
// of the styles and numbering parts.
void write_glossary(StoryContext& ctx, PackageBuild& build, RelationshipSet& document_rels) {
  const doc::Document& document = *ctx.document;
  if (document.glossary.empty()) return;
  PartRegistry& registry = *ctx.registry;
  registry.glossary_written = true;
  const std::vector<std::string> names =
      unique_part_names(registry, {"word/glossary", "word/glossaryStyles", "word/glossaryNumbering"}, ".xml");
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  writer.start_tag("w:glossaryDocument", root_attrs(root));
  writer.start_tag("w:docParts");
  RelationshipSet relationships;
  static const std::string kTypes[] = {"none", "normal", "autoExp", "toolbar", "speller", "formFld", "bbPlcHdr"};
  static const std::string kBehaviors[] = {"content", "p", "pg"};
  const std::vector<std::string_view> types(std::begin(kTypes), std::end(kTypes));
  const std::vector<std::string_view> behaviors(std::begin(kBehaviors), std::end(kBehaviors));
  for (const doc::BuildingBlock& block : document.glossary) {
    writer.start_tag("w:docPart");
    writer.start_tag("w:docPartPr");
    writer.val_element("w:name", block.name);
    if (!block.style.empty()) writer.val_element("w:style", block.style);
    writer.start_tag("w:category");
    writer.val_element("w:name", block.category.empty() ? std::string_view("General") : std::string_view(block.category));
    writer.val_element("w:gallery", block.gallery.empty() ? std::string_view("docParts") : std::string_view(block.gallery));
    writer.end_tag("w:category");
    writer.val_list("w:types", "w:type", block.types, types);
    writer.val_list("w:behaviors", "w:behavior", block.behaviors, behaviors);
    if (!block.description.empty()) writer.val_element("w:description", block.description);
    if (!block.guid.empty()) writer.val_element("w:guid", block.guid);
    writer.end_tag("w:docPartPr");
    writer.start_tag("w:docPartBody");
    if (block.blocks.empty()) {
      writer.empty_tag("w:p");
    } else {
      write_blocks(ctx, writer, block.blocks, relationships, false, 0);
    }
    writer.end_tag("w:docPartBody");
    writer.end_tag("w:docPart");
  }
  writer.end_tag("w:docParts");
  writer.end_tag("w:glossaryDocument");
  auto without_folder = [](const std::string& name) { return name.substr(std::string_view("word/").size()); };
  relationships.add(rel_type("styles"), without_folder(names[1]), false);
  const bool numbering = numbering_part_needed(document.numbering);
  if (numbering) relationships.add(rel_type("numbering"), without_folder(names[2]), false);
  document_rels.add(rel_type("glossaryDocument"), without_folder(names[0]), false);
  build.finish_part(names[0], writer.take(), wordprocessing_type("document.glossary+xml"), relationships);
  build.finish_part(names[1], write_styles_part(document.styles), wordprocessing_type("styles+xml"),
                    RelationshipSet{});
  if (numbering) {
    build.finish_part(names[2], write_numbering_part(document.numbering), wordprocessing_type("numbering+xml"),
                      RelationshipSet{});
  }
}

void write_separator_note(StoryContext& ctx, XmlWriter& writer, std::string_view element, std::string_view type,
                          std::string_view id, const std::optional<doc::BlockList>& content,
                          RelationshipSet& relationships) {
  if (!content && type == "continuationNotice") return;
  const Attr attrs[] = {{"w:type", type}, {"w:id", id}};
  writer.start_tag(element, attrs);
  if (content && !content->empty()) {
    write_blocks(ctx, writer, *content, relationships, false, 0);
  } else if (content) {
    writer.empty_tag("w:p");
  } else {
    writer.raw("<w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r>");
    writer.empty_tag(type == "separator" ? "w:separator" : "w:continuationSeparator");
    writer.raw("</w:r></w:p>");
  }
  writer.end_tag(element);
}

// Returns whether the part was written.
bool write_notes_part(StoryContext& ctx, PackageBuild& build, RelationshipSet& document_rels, bool footnotes) {
  const doc::Document& document = *ctx.document;
  const std::vector<std::uint32_t>& refs = footnotes ? ctx.footnote_refs : ctx.endnote_refs;
  const doc::NoteSeparators& separators = footnotes ? document.footnote_separators : document.endnote_separators;
  if (refs.empty() && separators.is_empty()) return false;
  const std::string_view root_name = footnotes ? "w:footnotes" : "w:endnotes";
  const std::string_view element = footnotes ? "w:footnote" : "w:endnote";
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  writer.start_tag(root_name, root_attrs(root));
  RelationshipSet relationships;
  write_separator_note(ctx, writer, element, "separator", "-1", separators.separator, relationships);
  write_separator_note(ctx, writer, element, "continuationSeparator", "0", separators.continuation_separator,
                       relationships);
  write_separator_note(ctx, writer, element, "continuationNotice", "1", separators.continuation_notice,
                       relationships);
  const std::uint32_t first_id = separators.continuation_notice ? 2 : 1;
  // Notes may reference further notes while they are written; the list can grow.
  for (std::size_t k = 0; k < refs.size(); ++k) {
    const std::uint32_t part_id = refs[k];
    const std::string id = int_text(first_id + static_cast<std::int64_t>(k));
    const Attr attrs[] = {{"w:id", id}};
    writer.start_tag(element, attrs);
    ctx.note_story = std::pair{footnotes ? doc::NoteKind::Footnote : doc::NoteKind::Endnote, part_id};
    ctx.pending_note_mark = std::string(footnotes ? "w:footnoteRef" : "w:endnoteRef");
    const doc::BlockList* blocks = part_blocks(document, part_id);
    const doc::BlockList empty;
    write_blocks(ctx, writer, blocks ? *blocks : empty, relationships, false, 0);
    ctx.note_story.reset();
    ctx.pending_note_mark.reset();
    writer.end_tag(element);
  }
  writer.end_tag(root_name);
  const std::string file = footnotes ? "footnotes.xml" : "endnotes.xml";
  document_rels.add(rel_type(footnotes ? "footnotes" : "endnotes"), file, false);
  build.finish_part("word/" + file, writer.take(), wordprocessing_type(footnotes ? "footnotes+xml" : "endnotes+xml"),
                    relationships);
  return true;
}

std::vector<std::pair<std::uint32_t, std::string>> assign_comment_para_ids(StoryContext& ctx) {
  std::vector<std::pair<std::uint32_t, std::string>> ids;
  std::uint32_t n = 0;
  for (const auto& [comment_id, comment] : ctx.document->comments) {
    const std::string para_id = fmt::format("{:08X}", 0x10000001u + n++);
    const doc::BlockList* blocks = part_blocks(*ctx.document, comment.part);
    if (!blocks) continue;
    for (std::size_t i = blocks->size(); i-- > 0;) {
      if (const doc::Paragraph* p = (*blocks)[i]->para()) {
        ctx.para_ids.emplace(p, para_id);
        ids.emplace_back(comment_id, para_id);
        break;
      }
    }
  }
  return ids;
}

std::optional<std::uint32_t> stored_durable_id(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 8) return std::nullopt;
  std::string_view digits = *text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
  }
  if (value < 1 || value > 0x7FFFFFFE) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

void write_comments_parts(StoryContext& ctx, PackageBuild& build, RelationshipSet& document_rels,
                          const std::vector<std::pair<std::uint32_t, std::string>>& para_ids) {
  const doc::Document& document = *ctx.document;
  if (document.comments.empty()) return;
  const doc::Settings& settings = document.settings;
  {
    XmlWriter writer;
    writer.raw(kXmlDeclaration);
    const auto root = part_root_namespaces();
    writer.start_tag("w:comments", root_attrs(root));
    RelationshipSet relationships;
    for (const auto& [id, comment] : document.comments) {
      const std::string id_text = int_text(id);
      const std::string author =
          settings.remove_personal_info ? "Author" : (comment.author.empty() ? "Unknown" : comment.author);
      std::vector<Attr> attrs{{"w:id", id_text}, {"w:author", author}};
      if (!comment.date.empty() && !settings.remove_date_time) attrs.emplace_back("w:date", comment.date);
      if (settings.remove_personal_info) {
        attrs.emplace_back("w:initials", "A");
      } else if (!comment.initials.empty()) {
        attrs.emplace_back("w:initials", comment.initials);
      }
      writer.start_tag("w:comment", attrs);
      const doc::BlockList* blocks = part_blocks(document, comment.part);
      const doc::BlockList empty;
      write_blocks(ctx, writer, blocks ? *blocks : empty, relationships, false, 0);
      writer.end_tag("w:comment");
    }
    writer.end_tag("w:comments");
    document_rels.add(rel_type("comments"), "comments.xml", false);
    build.finish_part("word/comments.xml", writer.take(), wordprocessing_type("comments+xml"), relationships);
  }
  auto para_id_of = [&](std::uint32_t comment_id) -> const std::string* {
    for (const auto& [id, para] : para_ids) {
      if (id == comment_id) return &para;
    }
    return nullptr;
  };
  {
    XmlWriter writer;
    writer.raw(kXmlDeclaration);
    const Attr root[] = {{"xmlns:w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
                         {"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"}};
    writer.start_tag("w15:commentsEx", root);
    for (const auto& [id, comment] : document.comments) {
      const std::string* para = para_id_of(id);
      if (!para) continue;
      std::vector<Attr> attrs{{"w15:paraId", *para}};
      if (comment.parent) {
        if (const std::string* parent = para_id_of(*comment.parent)) attrs.emplace_back("w15:paraIdParent", *parent);
      }
      attrs.emplace_back("w15:done", comment.resolved ? "1" : "0");
      writer.empty_tag("w15:commentEx", attrs);
    }
    writer.end_tag("w15:commentsEx");
    document_rels.add("http://schemas.microsoft.com/office/2011/relationships/commentsExtended",
                      "commentsExtended.xml", false);
    build.finish_part("word/commentsExtended.xml", writer.take(), wordprocessing_type("commentsExtended+xml"),
                      RelationshipSet{});
  }
  if (para_ids.empty()) return;
  struct DurableRecord {
    std::string para_id;
    std::string durable_id;
    std::optional<std::string> date_utc;
  };
  std::vector<DurableRecord> records;
  std::set<std::string, std::less<>> given;
  std::uint32_t counter = 0x10000000;
  for (const auto& [comment_id, para_id] : para_ids) {
    auto found = document.comments.find(comment_id);
    if (found == document.comments.end()) continue;
    const doc::Comment& comment = found->second;
    std::string durable;
    if (std::optional<std::uint32_t> stored = stored_durable_id(comment.durable_id)) {
      std::string candidate = fmt::format("{:08X}", *stored);
      if (!given.contains(candidate)) durable = std::move(candidate);
    }
    while (durable.empty()) {
      if (counter < UINT32_MAX) ++counter;
      std::string candidate = fmt::format("{:08X}", counter);
      const bool stored_elsewhere = std::any_of(document.comments.begin(), document.comments.end(), [&](const auto& c) {
        return c.second.durable_id && *c.second.durable_id == candidate;
      });
      if (!given.contains(candidate) && !stored_elsewhere) durable = std::move(candidate);
      if (counter == UINT32_MAX && durable.empty()) durable = std::move(candidate);
    }
    given.insert(durable);
    std::optional<std::string> utc;
    if (!settings.remove_date_time) {
      if (comment.date_utc) {
        utc = comment.date_utc;
      } else if (!comment.date.empty() && comment.date.back() == 'Z') {
        utc = comment.date;
      }
    }
    records.push_back(DurableRecord{para_id, durable, utc});
  }
  {
    XmlWriter writer;
    writer.raw(kXmlDeclaration);
    const Attr root[] = {{"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
                         {"xmlns:w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
                         {"mc:Ignorable", "w16cid"}};
    writer.start_tag("w16cid:commentsIds", root);
    for (const DurableRecord& record : records) {
      const Attr attrs[] = {{"w16cid:paraId", record.para_id}, {"w16cid:durableId", record.durable_id}};
      writer.empty_tag("w16cid:commentId", attrs);
    }
    writer.end_tag("w16cid:commentsIds");
    document_rels.add("http://schemas.microsoft.com/office/2016/09/relationships/commentsIds", "commentsIds.xml",
                      false);
    build.finish_part("word/commentsIds.xml", writer.take(), wordprocessing_type("commentsIds+xml"),
                      RelationshipSet{});
  }
  {
    XmlWriter writer;
    writer.raw(kXmlDeclaration);
    const Attr root[] = {{"xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
                         {"xmlns:w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
                         {"mc:Ignorable", "w16cex"}};
    writer.start_tag("w16cex:commentsExtensible", root);
    for (const DurableRecord& record : records) {
      std::vector<Attr> attrs{{"w16cex:durableId", record.durable_id}};
      if (record.date_utc) attrs.emplace_back("w16cex:dateUtc", *record.date_utc);
      writer.empty_tag("w16cex:commentExtensible", attrs);
    }
    writer.end_tag("w16cex:commentsExtensible");
    document_rels.add("http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible",
                      "commentsExtensible.xml", false);
    build.finish_part("word/commentsExtensible.xml", writer.take(), wordprocessing_type("commentsExtensible+xml"),
                      RelationshipSet{});
  }
}

void write_kept_parts(StoryContext& ctx, PackageBuild& build, RelationshipSet& document_rels,
                      RelationshipSet& package_rels, DocxKind kind) {
  const doc::Document& document = *ctx.document;
  PartRegistry& registry = *ctx.registry;
  carry_font_table(registry, document_rels);
  carry_custom_xml_roots(registry, "D", document_rels);
  carry_custom_xml_roots(registry, "P", package_rels);
  carry_unmodelled_roots(registry, "D", document_rels);
  carry_unmodelled_roots(registry, "P", package_rels);
  for (PendingPart& part : registry.carried) {
    if (is_unsafe_part_name(part.name)) {
      QLOG_WARN(kWriteLogTarget, "docx: kept part {} has a name a package can't hold; it is left out", part.name);
      continue;
    }
    build.finish_part_bytes(part.name, std::move(part.data), part.content_type, part.relationships);
  }
  registry.carried.clear();

  auto vba = document.passthrough.find("word/vbaProject.bin");
  if (vba == document.passthrough.end() || !vba->second || vba->second->empty()) return;
  if ((static_cast<std::uint8_t>(kind) & 1u) == 0) {
    QLOG_WARN(kWriteLogTarget, "docx: {} can't hold macros; the VBA project is left out", kind_display_name(kind));
    return;
  }
  RelationshipSet vba_rels;
  std::vector<std::string> added;
  auto added_before = [&](std::string_view name) {
    return std::any_of(added.begin(), added.end(), [&](const std::string& a) { return ascii_iequals(a, name); });
  };
  if (auto related = document.passthrough.find(kVbaRelatedKey);
      related != document.passthrough.end() && related->second) {
    const std::string text = utf8_lossy(std::span<const std::uint8_t>(*related->second));
    for (std::string_view line : split_lines(text, 64)) {
      const std::vector<std::string_view> fields = split_all(line, '\t');
      if (fields.size() != 3) continue;
      const std::string_view name = fields[1];
      if (name.size() <= 5 || !name.starts_with("word/")) continue;
      auto bytes = document.passthrough.find(name);
      if (bytes == document.passthrough.end() || !bytes->second) continue;
      std::string target(name.substr(5));
      if (target.find(':') != std::string::npos) target = "./" + target;
      const bool in_list = std::any_of(build.parts.begin(), build.parts.end(),
                                       [&](const WrittenPart& p) { return ascii_iequals(p.name, name); });
      const bool reserved = ascii_iequals(name, "word/vbaProject.bin") || ascii_iequals(name, "word/document.xml") ||
                            ascii_lower(name).ends_with(".rels") || in_list;
      if (reserved) {
        if (added_before(name)) vba_rels.add(fields[0], target, false);
        continue;
      }
      if (is_unsafe_part_name(name)) {
        QLOG_WARN(kWriteLogTarget, "docx: kept part {} has a name a package can't hold; it is left out", name);
        continue;
      }
      vba_rels.add(fields[0], target, false);
      if (added_before(name)) continue;
      build.finish_part_bytes(name, PartBytes(*bytes->second), fields[2], RelationshipSet{});
      added.emplace_back(name);
    }
  }
  document_rels.add("http://schemas.microsoft.com/office/2006/relationships/vbaProject", "vbaProject.bin", false);
  build.finish_part_bytes("word/vbaProject.bin", PartBytes(*vba->second), "application/vnd.ms-office.vbaProject",
                          vba_rels);
}

std::string write_content_types(const PackageBuild& build) {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const Attr root[] = {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}};
  writer.start_tag("Types", root);
  const Attr rels[] = {{"Extension", "rels"}, {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}};
  writer.empty_tag("Default", rels);
  const Attr xml[] = {{"Extension", "xml"}, {"ContentType", "application/xml"}};
  writer.empty_tag("Default", xml);
  for (const auto& [extension, type] : build.defaults) {
    if (extension == "xml" || extension == "rels") continue;
    const Attr attrs[] = {{"Extension", extension}, {"ContentType", type}};
    writer.empty_tag("Default", attrs);
  }
  for (const auto& [name, type] : build.overrides) {
    const Attr attrs[] = {{"PartName", name}, {"ContentType", type}};
    writer.empty_tag("Override", attrs);
  }
  writer.end_tag("Types");
  return writer.take();
}

std::string comment_reference_style(const doc::Document& document) {
  for (const doc::Style& style : document.styles.styles) {
    if (style.kind == doc::StyleKind::Character && ascii_iequals(style.name, "annotation reference")) return style.id;
  }
  return "CommentReference";
}

}  // namespace

std::optional<DocxKind> docx_kind_for_extension(std::string_view extension) {
  if (ascii_iequals(extension, "docx")) return DocxKind::Document;
  if (ascii_iequals(extension, "docm")) return DocxKind::MacroDocument;
  if (ascii_iequals(extension, "dotx")) return DocxKind::Template;
  if (ascii_iequals(extension, "dotm")) return DocxKind::MacroTemplate;
  return std::nullopt;
}

WrittenParts write_docx_parts(const doc::Document& original, DocxKind kind) {
  // 1. Unpaired field marks are removed from a copy; the caller's document stays as it is.
  std::optional<doc::Document> cleaned;
  if (original.has_unmatched_field_marks()) {
    cleaned.emplace(original);
    cleaned->remove_unmatched_field_marks();
  }
  const doc::Document& document = cleaned ? *cleaned : original;

  // 2. Shared state.
  PartRegistry registry = PartRegistry::create(document.passthrough, !document.sources.empty());
  StoryContext ctx;
  ctx.document = &document;
  ctx.registry = &registry;
  ctx.watermark_header_id = find_watermark_header_id(document);
  ctx.comment_reference_style = comment_reference_style(document);
  PackageBuild build;
  RelationshipSet document_rels;
  RelationshipSet package_rels;

  // 3. Media names (pictures are written by the drawing writer; the page background uses them here).
  ctx.media_names = media_file_names(document.media);
  {
    std::vector<std::string> files;
    for (const auto& [name, file] : ctx.media_names) files.push_back(file);
    reserve_media_names(registry, files);
  }

  // 4. Comment paragraph ids, fixed before any story is written.
  const auto comment_para_ids = assign_comment_para_ids(ctx);

  // 5. The main document part, held back.
  XmlWriter main_writer;
  write_main_document(ctx, document, main_writer, document_rels);

  // 6 to 8. Headers and footers, notes.
  write_headers_footers(ctx, build);
  write_glossary(ctx, build, document_rels);
  const bool footnotes = write_notes_part(ctx, build, document_rels, true);
  const bool endnotes = write_notes_part(ctx, build, document_rels, false);

  // 9. Comments, styles, numbering, settings, theme, kept parts and media.
  write_comments_parts(ctx, build, document_rels, comment_para_ids);
  document_rels.add(rel_type("styles"), "styles.xml", false);
  build.finish_part("word/styles.xml", write_styles_part(document.styles), wordprocessing_type("styles+xml"),
                    RelationshipSet{});
  if (numbering_part_needed(document.numbering)) {
    document_rels.add(rel_type("numbering"), "numbering.xml", false);
    build.finish_part("word/numbering.xml", write_numbering_part(document.numbering),
                      wordprocessing_type("numbering+xml"), RelationshipSet{});
  }
  {
    document_rels.add(rel_type("settings"), "settings.xml", false);
    RelationshipSet settings_rels;
    std::string settings = write_settings_part(document, footnotes, endnotes, settings_rels);
    build.finish_part("word/settings.xml", std::move(settings), wordprocessing_type("settings+xml"), settings_rels);
  }
  document_rels.add(rel_type("theme"), "theme/theme1.xml", false);
  build.finish_part("word/theme/theme1.xml", write_theme_part(document),
                    "application/vnd.openxmlformats-officedocument.theme+xml", RelationshipSet{});
  write_kept_parts(ctx, build, document_rels, package_rels, kind);
  for (const std::string& name : ctx.used_media) {
    auto bytes = document.media.find(name);
    if (bytes == document.media.end() || !bytes->second) continue;
    const std::string file = ctx.media_names.find(name)->second;
    const std::size_t dot = file.rfind('.');
    build.defaults.insert_or_assign(ascii_lower(dot == std::string::npos ? file : file.substr(dot + 1)),
                                    media_content_type(file));
    build.parts.push_back(WrittenPart{"word/media/" + file, PartBytes(*bytes->second)});
  }

  // The main document and its relationships at the head of the list.
  build.parts.insert(build.parts.begin(), WrittenPart{"word/document.xml", to_bytes(main_writer.text())});
  build.overrides.insert(build.overrides.begin(), {"/word/document.xml", std::string(main_content_type(kind))});
  build.parts.insert(build.parts.begin() + 1,
                     WrittenPart{"word/_rels/document.xml.rels", to_bytes(write_relationships_part(document_rels))});

  // Document properties and the package relationships.
  package_rels.add(rel_type("officeDocument"), "word/document.xml", false);
  package_rels.add("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                   "docProps/core.xml", false);
  package_rels.add(rel_type("extended-properties"), "docProps/app.xml", false);
  build.parts.push_back(WrittenPart{"docProps/core.xml", to_bytes(write_core_props_part(document))});
  build.overrides.emplace_back("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  build.parts.push_back(WrittenPart{"docProps/app.xml", to_bytes(write_app_props_part(document))});
  build.overrides.emplace_back("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  if (std::string custom = write_custom_props_part(document); !custom.empty()) {
    package_rels.add(rel_type("custom-properties"), "docProps/custom.xml", false);
    build.parts.push_back(WrittenPart{"docProps/custom.xml", to_bytes(custom)});
    build.overrides.emplace_back("/docProps/custom.xml",
                                 "application/vnd.openxmlformats-officedocument.custom-properties+xml");
  }
  if (!document.sources.empty()) {
    package_rels.add(rel_type("customXml"), "customXml/item1.xml", false);
    RelationshipSet item_rels;
    item_rels.add(rel_type("customXmlProps"), "itemProps1.xml", false);
    build.finish_part("customXml/item1.xml", write_bibliography_item(document),
                      "application/vnd.openxmlformats-officedocument.customXml+xml", item_rels);
    build.finish_part("customXml/itemProps1.xml", write_bibliography_item_props(),
                      "application/vnd.openxmlformats-officedocument.customXmlProperties+xml", RelationshipSet{});
  }
  build.parts.insert(build.parts.begin(), WrittenPart{"_rels/.rels", to_bytes(write_relationships_part(package_rels))});
  build.parts.insert(build.parts.begin(), WrittenPart{"[Content_Types].xml", to_bytes(write_content_types(build))});
  return std::move(build.parts);
}

std::expected<PartBytes, DocxError> write_docx_file(const doc::Document& document, DocxKind kind) {
  return zip_parts(write_docx_parts(document, kind));
}

std::expected<PartBytes, DocxError> write_encrypted_docx_file(const doc::Document& document, DocxKind kind,
                                                              std::string_view password) {
  if (auto checked = check_password(password); !checked) return std::unexpected(std::move(checked.error()));
  auto package = write_docx_file(document, kind);
  if (!package) return package;
  return encrypt_agile_package(*package, password, kEncryptionSpinCount);
}

}  // namespace quiltavel::docx
