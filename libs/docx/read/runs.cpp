#include "docx/read/runs.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "base/utf8.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/complex_fields.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/read/ink.hpp"
#include "docx/read/run_props.hpp"
#include "docx/read/tracked_changes.hpp"
#include "docx/read/vml_shapes.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint64_t kMaxRunDepth = 256;
constexpr std::size_t kMaxFormMarkupBytes = 65'536;
constexpr std::size_t kMaxRubyTextBytes = 4'095;
constexpr float kMaxRubyPoints = 1'584.0f;

using Object = doc::InlineObject;

void push_object(StoryState& story, ParagraphContent& para, Object object, const doc::CharProps& props) {
  FieldStack::push_object(story, para, std::move(object), props);
}

doc::TabLeader ptab_leader(std::string_view value) {
  if (value == "dot") return doc::TabLeader::Dot;
  if (value == "hyphen") return doc::TabLeader::Hyphen;
  if (value == "underscore" || value == "heavy") return doc::TabLeader::Underscore;
  if (value == "middleDot") return doc::TabLeader::MiddleDot;
  return doc::TabLeader::None;
}

void read_positional_tab(StoryState& story, ParagraphContent& para, const XmlElement& element,
                         const doc::CharProps& props) {
  const auto align = doc::parse_ptab_alignment(element.attr("w:alignment").value_or(""));
  const auto relative = doc::parse_ptab_relative_to(element.attr("w:relativeTo").value_or(""));
  if (!align || !relative) {
    FieldStack::push_text(story, para, "\t", props);
    return;
  }
  Object::PositionalTab tab;
  tab.align = *align;
  tab.relative_to = *relative;
  tab.leader = ptab_leader(element.attr("w:leader").value_or("none"));
  push_object(story, para, tab, props);
}

void read_symbol(StoryState& story, ParagraphContent& para, const XmlElement& element, const doc::CharProps& props) {
  const auto code = parse_hex_u32(element.attr("w:char").value_or(""));
  if (!code || *code < 0x20 || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return;
  doc::CharProps sym_props = props;
  if (const auto font = element.attr("w:font"); font && !trim_unicode_white_space(*font).empty()) {
    sym_props.sym_font = std::string(*font);
  }
  std::string text;
  base::append_utf8(text, static_cast<char32_t>(*code));
  FieldStack::push_text(story, para, text, sym_props);
}

void read_note_reference(ReadContext& ctx, const XmlElement& element, bool endnote,
                         std::optional<PendingNoteMark>& pending) {
  const auto file_id = parse_int_attr(element.attr("w:id").value_or(""));
  if (!file_id) return;
  const auto& ids = endnote ? ctx.endnote_ids : ctx.footnote_ids;
  const auto it = ids.find(*file_id);
  if (it == ids.end()) return;
  PendingNoteMark mark{it->second, endnote, std::nullopt};
  if (attr_flag(element, "w:customMarkFollows")) mark.custom = std::string();
  pending = std::move(mark);
}

void read_comment_reference(ReadContext& ctx, ParagraphContent& para, const XmlElement& element,
                            const doc::CharProps& props) {
  const auto id = ctx.comment_id(element.attr("w:id").value_or(""));
  if (!id || ctx.ended_comments.contains(*id)) return;
  ctx.ended_comments.insert(*id);
  para.push_object(Object::CommentEnd{*id}, props);
}

void read_field_char(StoryState& story, ParagraphContent& para, const XmlElement& element,
                     const doc::CharProps& props) {
  const std::string_view type = element.attr("w:fldCharType").value_or("");
  if (type == "begin") {
    std::string form;
    if (const XmlElement* data = element.child("w:ffData")) {
      form = data->to_markup();
      if (form.size() > kMaxFormMarkupBytes) form.clear();
    }
    FieldStack::begin(story, props, std::string(), attr_flag(element, "w:fldLock"), attr_flag(element, "w:dirty"),
                      std::move(form));
  } else if (type == "separate") {
    FieldStack::separate(story, para);
  } else if (type == "end") {
    FieldStack::end(story, para);
  }
}

// The runs of a w:rubyBase or w:rt: the first run's properties and the text.
std::pair<doc::CharProps, std::string> read_ruby_runs(const ReadContext& ctx, const XmlElement* container) {
  doc::CharProps props;
  std::string text;
  if (!container) return {props, text};
  bool first = true;
  for (const XmlNode& node : container->children) {
    const XmlElement* run = node.element();
    if (!run || run->name != "w:r") continue;
    if (first) {
      if (const XmlElement* rpr = run->child("w:rPr")) props = read_run_props(ctx, *rpr);
      first = false;
    }
    for (const XmlNode& child_node : run->children) {
      const XmlElement* child = child_node.element();
      if (!child || (child->name != "w:t" && child->name != "w:delText")) continue;
      if (text.size() > kMaxRubyTextBytes) continue;
      std::string piece = clean_run_text(child->direct_text());
      std::replace(piece.begin(), piece.end(), '\t', ' ');
      text += piece;
    }
  }
  return {props, text};
}

std::optional<float> ruby_setting(const XmlElement* ruby_pr, std::string_view name) {
  if (!ruby_pr) return std::nullopt;
  const XmlElement* element = ruby_pr->child(name);
  if (!element) return std::nullopt;
  const auto val = element->attr("w:val");
  if (!val) return std::nullopt;
  return parse_measure(*val, 2.0f);
}

}  // namespace

namespace {

// Bytes that clean_run_text copies as they are: printable ASCII.
bool is_plain_text_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80;
}

std::size_t plain_prefix(std::string_view text, std::size_t from) {
  // Eight bytes at a time while none has its top bit set (word) and none is
  // below 0x20 (the subtraction then sets the top bit of the first such byte).
  constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
  constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
  while (text.size() - from >= sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + from, sizeof word);
    if (((word | (word - kSpaces)) & kTopBits) != 0) break;
    from += sizeof word;
  }
  while (from < text.size() && is_plain_text_byte(text[from])) ++from;
  return from;
}

// The cleaned text of a w:t: the text itself when cleaning changes nothing,
// else the cleaned copy in `scratch`.
std::string_view cleaned_text_of(const XmlElement& element, std::string& scratch) {
  std::string_view text;
  if (element.children.size() == 1 && element.children.front().text()) {
    text = *element.children.front().text();
  } else {
    scratch = element.direct_text();
    text = scratch;
  }
  if (plain_prefix(text, 0) == text.size()) return text;
  scratch = clean_run_text(text);
  return scratch;
}

}  // namespace

std::string clean_run_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t plain_end = plain_prefix(text, pos);
    out.append(text.substr(pos, plain_end - pos));
    pos = plain_end;
    if (pos >= text.size()) break;
    const std::size_t start = pos;
    const char32_t c = base::decode_utf8(text, pos);
    if (c == U'\t') {
      out.push_back('\t');
    } else if (c == U'\n' || c == U'\r') {
      out.push_back(' ');
    } else if (c < 0x20 || c == 0xFFFC) {
      continue;
    } else if (c == 0xFFFD) {
      base::append_utf8(out, c);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
  return out;
}

std::optional<std::uint32_t> parse_hex_u32(std::string_view text) {
  text = trim_unicode_white_space(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

doc::InlineObject note_ref_of(const PendingNoteMark& mark) {
  return Object::NoteRef{mark.endnote ? doc::NoteKind::Endnote : doc::NoteKind::Footnote, mark.id,
                         mark.custom.value_or(std::string())};
}

void read_run_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& child,
                      const doc::CharProps& props, const Relationships& rels, std::optional<PendingNoteMark>& pending,
                      std::uint64_t depth) {
  if (depth > kMaxRunDepth) return;
  const std::string_view name = child.name;

  if (pending && pending->custom && name == "w:t") {
    *pending->custom += clean_run_text(child.direct_text());
    return;
  }
  if (name == "w:rPr") return;
  if (pending) {
    push_object(story, para, note_ref_of(*pending), props);
    pending.reset();
  }

  if (name == "w:t" || name == "w:delText") {
    std::string scratch;
    FieldStack::push_text(story, para, cleaned_text_of(child, scratch), props);
  } else if (name == "w:tab") {
    FieldStack::push_text(story, para, "\t", props);
  } else if (name == "w:sym") {
    read_symbol(story, para, child, props);
  } else if (name == "w:br") {
    if (FieldStack::in_instruction(story)) return;
    const std::string_view type = child.attr("w:type").value_or("");
    FieldStack::push_text(story, para, type == "page" ? "\f" : type == "column" ? "\x0E" : "\n", props);
  } else if (name == "w:cr") {
    if (FieldStack::in_instruction(story)) return;
    FieldStack::push_text(story, para, "\n", props);
  } else if (name == "w:softHyphen") {
    FieldStack::push_text(story, para, "\xC2\xAD", props);
  } else if (name == "w:noBreakHyphen") {
    FieldStack::push_text(story, para, "\xE2\x80\x91", props);
  } else if (name == "w:ptab") {
    read_positional_tab(story, para, child, props);
  } else if (name == "w:pgNum") {
    push_object(story, para, Object::Field{"PAGE", "", false, false, false, ""}, props);
  } else if (name == "w:fldChar") {
    read_field_char(story, para, child, props);
  } else if (name == "w:instrText" || name == "w:delInstrText") {
    FieldStack::instr_text(story, child.direct_text(), props.size);
  } else if (name == "w:footnoteReference" || name == "w:endnoteReference") {
    read_note_reference(ctx, child, name == "w:endnoteReference", pending);
  } else if (name == "w:footnoteRef" || name == "w:endnoteRef") {
    const std::uint8_t kind = name == "w:endnoteRef" ? kNoteKindEndnote : kNoteKindFootnote;
    if (ctx.note_kind == kind) pending = PendingNoteMark{ctx.note_part, kind == kNoteKindEndnote, std::nullopt};
  } else if (name == "w:commentReference") {
    read_comment_reference(ctx, para, child, props);
  } else if (name == "w:separator" || name == "w:continuationSeparator") {
    if (ctx.in_separator) push_object(story, para, doc::note_separator_object(name == "w:continuationSeparator"), props);
  } else if (name == "w:object") {
    if (auto object = read_object_element(ctx, story.depth, story.in_header, child, rels)) {
      push_object(story, para, std::move(*object), props);
    }
  } else if (name == "w:pict") {
    for (Object& object : read_vml_objects(ctx, story.depth, story.in_header, child, rels)) {
      push_object(story, para, std::move(object), props);
    }
  } else if (name == "w:drawing") {
    if (auto object = read_drawing(ctx, story.depth, child, rels)) push_object(story, para, std::move(*object), props);
  } else if (name == "w:contentPart") {
    if (auto object = read_content_part(ctx, child, rels)) push_object(story, para, std::move(*object), props);
  } else if (name == "mc:AlternateContent") {
    auto object = read_ink_alternate_content(ctx, story.depth, story.in_header, child, rels);
    if (!object) object = read_chartex_alternate_content(ctx, story.depth, child, rels);
    if (object) {
      push_object(story, para, std::move(*object), props);
      return;
    }
    if (const XmlElement* branch = choose_alternate(child)) {
      for (const XmlNode& node : branch->children) {
        if (const XmlElement* inner = node.element()) {
          read_run_content(ctx, story, para, *inner, props, rels, pending, depth + 1);
        }
      }
    }
  } else if (name == "w:ruby") {
    read_ruby(ctx, story, para, child, props);
  }
}

void read_ruby(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& ruby,
               const doc::CharProps& props) {
  auto [base_props, base_text] = read_ruby_runs(ctx, ruby.child("w:rubyBase"));
  auto [ruby_props, ruby_text] = read_ruby_runs(ctx, ruby.child("w:rt"));
  base_props.link = props.link;
  base_props.ins = props.ins;
  base_props.del = props.del;
  if (base_text.empty()) return;
  if (ruby_text.empty()) {
    FieldStack::push_text(story, para, base_text, base_props);
    return;
  }
  const XmlElement* ruby_pr = ruby.child("w:rubyPr");
  Object::Ruby object;
  const auto hps_base = ruby_setting(ruby_pr, "w:hpsBaseText");
  if (hps_base && *hps_base > 0) {
    object.base_size = std::min(*hps_base, kMaxRubyPoints);
  } else if (base_props.size) {
    object.base_size = std::min(*base_props.size, kMaxRubyPoints);
  }
  const auto hps = ruby_setting(ruby_pr, "w:hps");
  float size = 5.0f;
  if (hps && *hps > 0) {
    size = *hps;
  } else if (ruby_props.size) {
    size = *ruby_props.size;
  } else if (object.base_size > 0) {
    size = object.base_size / 2.0f;
  }
  object.size = std::clamp(size, 1.0f, kMaxRubyPoints);
  const auto raise = ruby_setting(ruby_pr, "w:hpsRaise");
  if (raise && *raise >= 0) {
    object.raise = std::min(*raise, kMaxRubyPoints);
  } else {
    object.raise = std::min(0.8f * std::max(object.base_size, object.size) + 0.2f * object.size, kMaxRubyPoints);
  }
  const XmlElement* align = ruby_pr ? ruby_pr->child("w:rubyAlign") : nullptr;
  object.align = align ? doc::parse_ruby_align(align->attr("w:val").value_or("")).value_or(doc::RubyAlign::Center)
                       : doc::RubyAlign::Center;
  const XmlElement* lid = ruby_pr ? ruby_pr->child("w:lid") : nullptr;
  if (lid) object.lang = take_chars(lid->attr("w:val").value_or(""), 32);
  object.base = std::move(base_text);
  object.ruby = std::move(ruby_text);
  doc::CharProps inline_props = ruby_props;
  inline_props.size.reset();
  inline_props.size_cs.reset();
  object.props = inline_props.without_matching(base_props);
  push_object(story, para, std::move(object), base_props);
}

std::optional<doc::InlineObject> read_object_element(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                     const XmlElement& object, const Relationships& rels) {
  std::optional<Object> found;
  std::vector<Object> vml = read_vml_objects(ctx, depth, in_header, object, rels);
  if (!vml.empty()) {
    found = std::move(vml.front());
  } else if (const XmlElement* drawing = object.child("w:drawing")) {
    found = read_drawing(ctx, depth, *drawing, rels);
  }
  if (!found) return std::nullopt;
  if (auto* image = found->get_if<Object::Image>()) image->ole = capture_embedded(ctx, object, rels);
  return found;
}

}  // namespace quiltavel::docx
