#include "docx/read/comments_part.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "docx/read/blocks.hpp"
#include "docx/xml/xml_parser.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxDurableIdChars = 8;
constexpr std::uint64_t kMaxDurableId = 2'147'483'646;
constexpr std::size_t kMaxDateUtcBytes = 40;

using CommentMap = std::map<std::uint32_t, doc::Comment>;

// The value of the first attribute whose local name is `local`, whatever its prefix.
std::optional<std::string_view> attr_by_local_name(const XmlElement& element, std::string_view local) {
  for (const XmlAttr& attr : element.attrs) {
    if (xml_local_name(attr.name) == local) return std::string_view(attr.value);
  }
  return std::nullopt;
}

unsigned hex_nibble(char c) {
  if (base::is_ascii_digit(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// An optional "+" and only ASCII digits, at most 4,294,967,295.
std::optional<std::uint32_t> parse_comment_number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), base::is_ascii_digit)) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

bool is_valid_durable_id(std::string_view text) {
  if (text.empty() || text.size() > kMaxDurableIdChars) return false;
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), base::is_ascii_hex_digit)) return false;
  std::uint64_t value = 0;
  for (char c : digits) value = value * 16 + hex_nibble(c);
  return value >= 1 && value <= kMaxDurableId;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool is_date_utc_char(char c) {
  return base::is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '-' || c == '.' ||
         c == '+';
}

bool is_valid_date_utc(std::string_view text) {
  return text.size() <= kMaxDateUtcBytes && std::all_of(text.begin(), text.end(), is_date_utc_char);
}

// The w14:paraId of the comment's last direct w:p child.
std::optional<std::string_view> last_paragraph_id(const XmlElement& comment) {
  const XmlElement* last = nullptr;
  for (const XmlNode& node : comment.children) {
    const XmlElement* child = node.element();
    if (child != nullptr && child->name == "w:p") last = child;
  }
  if (last == nullptr) return std::nullopt;
  return last->attr("w14:paraId");
}

// The companion part's root, when it was named, exists and parses.
std::optional<XmlElement> companion_root(const ReadContext& ctx, std::optional<std::string_view> name) {
  if (!name) return std::nullopt;
  auto parsed = read_part_xml(ctx.package, *name);
  if (!parsed || !*parsed) return std::nullopt;
  return std::move(**parsed);
}

// Working state of one read of the comments part.
struct CommentsRead {
  CommentMap comments;
  std::map<std::string, std::uint32_t, std::less<>> by_paragraph_id;
  std::map<std::string, std::uint32_t, std::less<>> by_durable_id;
  // Comment ids already given to some w:id text of the file.
  std::set<std::uint32_t> mapped_ids;
  std::uint32_t fallback = 0;

  doc::Comment* find_by_paragraph(std::optional<std::string_view> para_id, std::uint32_t* id_out = nullptr) {
    if (!para_id) return nullptr;
    auto it = by_paragraph_id.find(*para_id);
    if (it == by_paragraph_id.end()) return nullptr;
    auto comment = comments.find(it->second);
    if (comment == comments.end()) return nullptr;
    if (id_out != nullptr) *id_out = it->second;
    return &comment->second;
  }
};

// The document comment id for a w:id text: the number itself when free,
// otherwise the lowest free number from the fallback counter on.
std::uint32_t assign_comment_id(CommentsRead& read, std::string_view id_text) {
  if (const auto number = parse_comment_number(id_text); number && !read.comments.contains(*number)) return *number;
  auto taken = [&](std::uint32_t n) { return read.comments.contains(n) || read.mapped_ids.contains(n); };
  while (taken(read.fallback) && read.fallback < std::numeric_limits<std::uint32_t>::max()) ++read.fallback;
  return read.fallback;
}

void read_comments_extended(const XmlElement& root, CommentsRead& read) {
  for (const XmlNode& node : root.children) {
    const XmlElement* entry = node.element();
    if (entry == nullptr || entry->local_name() != "commentEx") continue;
    std::uint32_t own_id = 0;
    doc::Comment* comment = read.find_by_paragraph(entry->attr("w15:paraId"), &own_id);
    if (comment == nullptr) continue;
    std::uint32_t parent_id = 0;
    const bool has_parent = read.find_by_paragraph(entry->attr("w15:paraIdParent"), &parent_id) != nullptr;
    const auto done = entry->attr("w15:done");
    comment->parent = has_parent && parent_id != own_id ? std::optional<std::uint32_t>(parent_id) : std::nullopt;
    comment->resolved = done == "true" || done == "1";
  }
}

void read_comments_ids(const XmlElement& root, CommentsRead& read) {
  for (const XmlNode& node : root.children) {
    const XmlElement* entry = node.element();
    if (entry == nullptr || entry->local_name() != "commentId") continue;
    std::uint32_t id = 0;
    doc::Comment* comment = read.find_by_paragraph(attr_by_local_name(*entry, "paraId"), &id);
    if (comment == nullptr) continue;
    const auto durable = attr_by_local_name(*entry, "durableId");
    if (!durable || !is_valid_durable_id(*durable)) continue;
    std::string upper = ascii_upper(*durable);
    comment->durable_id = upper;
    read.by_durable_id[std::move(upper)] = id;
  }
}

void read_comments_extensible(const XmlElement& root, CommentsRead& read) {
  for (const XmlNode& node : root.children) {
    const XmlElement* entry = node.element();
    if (entry == nullptr || entry->local_name() != "commentExtensible") continue;
    const auto durable = attr_by_local_name(*entry, "durableId");
    if (!durable) continue;
    const auto id = read.by_durable_id.find(ascii_upper(*durable));
    if (id == read.by_durable_id.end()) continue;
    auto comment = read.comments.find(id->second);
    if (comment == read.comments.end()) continue;
    const auto date = attr_by_local_name(*entry, "dateUtc");
    if (date && is_valid_date_utc(*date)) comment->second.date_utc = std::string(*date);
  }
}

}  // namespace

std::expected<void, DocxError> read_comments_parts(ReadContext& ctx, std::string_view comments_part,
                                                   std::optional<std::string_view> extended_part,
                                                   std::optional<std::string_view> ids_part,
                                                   std::optional<std::string_view> extensible_part) {
  auto parsed = read_part_xml(ctx.package, comments_part);
  if (!parsed) return {};
  if (!*parsed) return std::unexpected(std::move(parsed->error()));
  const XmlElement& root = **parsed;
  const Relationships rels = read_relationships(ctx.package, comments_part);

  CommentsRead read;
  for (const auto& entry : ctx.comment_ids) read.mapped_ids.insert(entry.second);
  for (const XmlNode& node : root.children) {
    const XmlElement* element = node.element();
    if (element == nullptr || element->name != "w:comment") continue;
    if (ctx.doc.parts.size() >= kMaxStoryParts) break;

    const std::string id_text(element->attr("w:id").value_or(""));
    if (ctx.comment_ids.contains(id_text)) continue;  // the first comment of an id text wins
    const std::uint32_t id = assign_comment_id(read, id_text);

    StoryState story;
    doc::BlockList blocks;
    read_blocks(ctx, story, *element, rels, blocks, 0);
    story.flush_pending(blocks);

    doc::Comment comment;
    comment.part = ctx.doc.add_part_for_import(doc::PartKind::Comment, std::move(blocks));
    if (const auto para_id = last_paragraph_id(*element)) read.by_paragraph_id[std::string(*para_id)] = id;
    comment.author = std::string(element->attr("w:author").value_or(""));
    comment.initials = std::string(element->attr("w:initials").value_or(""));
    comment.date = std::string(element->attr("w:date").value_or(""));
    read.comments.emplace(id, std::move(comment));
    ctx.comment_ids.emplace(id_text, id);
    read.mapped_ids.insert(id);
  }

  if (const auto extended = companion_root(ctx, extended_part)) read_comments_extended(*extended, read);
  if (const auto ids = companion_root(ctx, ids_part)) read_comments_ids(*ids, read);
  if (const auto extensible = companion_root(ctx, extensible_part)) read_comments_extensible(*extensible, read);

  ctx.doc.comments = std::move(read.comments);
  return {};
}

}  // namespace quiltavel::docx
