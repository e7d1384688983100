#include "docx/read/reader_helpers.hpp"

#include <array>
#include <charconv>

#include "base/utf8.hpp"
#include "doc/block.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {
using doc::kObjectChar;

// The Requires prefixes this reader understands.
constexpr std::array<std::string_view, 15> kUnderstoodPrefixes = {
    "v", "m", "wps", "wpg", "wpc", "wpi", "w14", "w15", "w16", "a14", "wp14", "w16se", "w16cid", "w16cex", "w16sdtdh"};

bool understood_prefix(std::string_view prefix) {
  for (std::string_view known : kUnderstoodPrefixes) {
    if (known == prefix) return true;
  }
  return false;
}

void append_run(std::vector<doc::Run>& runs, std::uint64_t len, const doc::CharProps& props) {
  if (!runs.empty() && runs.back().props == props) {
    runs.back().len += len;
  } else {
    runs.emplace_back(len, props);  // built in place: one copy of the properties
  }
}

constexpr std::size_t kMaxAttrTextChars = 1024;
constexpr std::size_t kMaxListItems = 1000;
constexpr std::size_t kMaxKeptMarkupBytes = 65'536;

// An attribute text without C0 and C1 controls and U+FFFC, cut after 1,024 characters.
std::string clean_text(std::optional<std::string_view> value) {
  std::string out;
  if (!value) return out;
  std::size_t pos = 0;
  std::size_t kept = 0;
  while (pos < value->size() && kept < kMaxAttrTextChars) {
    const char32_t c = base::decode_utf8(*value, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFC) continue;
    base::append_utf8(out, c);
    ++kept;
  }
  return out;
}

std::optional<std::int64_t> parse_strict_i64(std::string_view text) {
  text = trim_unicode_white_space(text);
  if (text.empty()) return std::nullopt;
  std::size_t start = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    start = 1;
  }
  std::string_view digits = text.substr(start);
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  if (negative) {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<std::uint32_t> parse_hex_scalar(std::string_view text) {
  text = trim_unicode_white_space(text);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::pair<char32_t, std::string> read_checkbox_state(const XmlElement* state, char32_t fallback) {
  if (!state) return {fallback, {}};
  char32_t c = fallback;
  if (auto val = state->attr("w14:val")) {
    if (auto code = parse_hex_scalar(*val)) {
      const bool scalar = *code <= 0x10FFFF && !(*code >= 0xD800 && *code <= 0xDFFF);
      if (scalar && *code >= 0x20 && *code != 0xFFFC) c = static_cast<char32_t>(*code);
    }
  }
  return {c, clean_text(state->attr("w14:font"))};
}

std::vector<doc::ListItem> collect_list_items(const XmlElement& list) {
  std::vector<doc::ListItem> items;
  for (const XmlNode& node : list.children) {
    const XmlElement* item = node.element();
    if (!item || item->name != "w:listItem") continue;
    if (items.size() >= kMaxListItems) break;
    items.push_back(doc::ListItem{clean_text(item->attr("w:displayText")), clean_text(item->attr("w:value"))});
  }
  return items;
}

doc::ControlKind::Gallery read_gallery(const XmlElement& element, bool list) {
  doc::ControlKind::Gallery gallery;
  gallery.list = list;
  gallery.gallery = clean_text(element.child("w:docPartGallery") ? element.child("w:docPartGallery")->attr("w:val")
                                                                  : std::nullopt);
  gallery.category = clean_text(element.child("w:docPartCategory")
                                    ? element.child("w:docPartCategory")->attr("w:val")
                                    : std::nullopt);
  const XmlElement* unique = element.child("w:docPartUnique");
  gallery.unique = unique && on_off_any_val(*unique);
  return gallery;
}

}  // namespace

// ---- paragraph assembly ----

void ParagraphContent::push_text(std::string_view piece, const doc::CharProps& props) {
  if (piece.empty()) return;
  text.append(piece);
  append_run(runs, piece.size(), props);
}

void ParagraphContent::push_object(doc::InlineObject object, const doc::CharProps& props) {
  text.append(kObjectChar);
  objects.push_back(std::move(object));
  append_run(runs, kObjectChar.size(), props);
}

const doc::CharProps* ParagraphContent::last_run_props() const { return runs.empty() ? nullptr : &runs.back().props; }

void push_text(doc::Paragraph& paragraph, std::string_view text, const doc::CharProps& props) {
  if (text.empty()) return;
  paragraph.text.append(text);
  append_run(paragraph.runs, text.size(), props);
}

void push_inline_object(doc::Paragraph& paragraph, doc::InlineObject object, const doc::CharProps& props) {
  paragraph.text.append(kObjectChar);
  paragraph.objects.push_back(std::move(object));
  append_run(paragraph.runs, kObjectChar.size(), props);
}

// ---- markup compatibility and small readers ----

const XmlElement* choose_alternate_content(const XmlElement& alternate) {
  const XmlElement* first_choice = nullptr;
  const XmlElement* first_fallback = nullptr;
  for (const XmlNode& node : alternate.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    if (child->name == "mc:Choice") {
      if (!first_choice) first_choice = child;
      const std::string_view requires_text = child->attr("Requires").value_or("");
      bool satisfied = true;
      for (std::string_view prefix : split_unicode_white_space(requires_text)) {
        if (!understood_prefix(prefix)) {
          satisfied = false;
          break;
        }
      }
      if (satisfied) return child;
    } else if (child->name == "mc:Fallback" && !first_fallback) {
      first_fallback = child;
    }
  }
  return first_fallback ? first_fallback : first_choice;
}

bool attr_flag(const XmlElement& element, std::string_view name) {
  const auto value = element.attr(name);
  if (!value) return false;
  return !(*value == "0" || *value == "off" || *value == "false");
}

std::string clip_trimmed_text(std::string_view text) {
  std::size_t pos = 0;
  std::size_t count = 0;
  while (pos < text.size() && count < 1024) {
    base::decode_utf8(text, pos);
    ++count;
  }
  return std::string(trim_unicode_white_space(text.substr(0, pos)));
}

std::string placeholder_text_of(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  std::size_t count = 0;
  while (pos < text.size() && count < 1024) {
    char32_t c = base::decode_utf8(text, pos);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = U' ';
    base::append_utf8(out, c);
    ++count;
  }
  return std::string(trim_unicode_white_space(out));
}

bool is_toc_or_addin_instr(std::string_view instr) {
  const auto words = split_unicode_white_space(instr);
  if (!words.empty() && ascii_iequals(words.front(), "toc")) return true;
  std::size_t pos = 0;
  while (pos < instr.size()) {
    std::size_t next = pos;
    if (!is_unicode_white_space(base::decode_utf8(instr, next))) break;
    pos = next;
  }
  const std::string_view body = instr.substr(pos);
  if (body.size() >= 5 && base::is_char_boundary(body, 5) && ascii_iequals(body.substr(0, 5), "addin")) return true;
  return false;
}

doc::Paragraph* last_paragraph_mut(doc::BlockList& blocks, unsigned depth) {
  doc::BlockList* list = &blocks;
  for (unsigned level = depth;; ++level) {
    if (list->empty()) return nullptr;
    doc::Block& last = list->make_unique(list->size() - 1);
    if (doc::Paragraph* para = last.para()) return para;
    if (level >= 24) return nullptr;
    doc::Table* table = last.table();
    if (!table || table->rows.empty() || table->rows.back().cells.empty()) return nullptr;
    list = &table->rows.back().cells.back().blocks;
  }
}

// ---- content controls ----

doc::ContentControl read_control_props(const XmlElement* sdt_pr, bool block) {
  doc::ContentControl control;
  control.kind = doc::ControlKind::RichText{};
  control.block = block;
  if (!sdt_pr) return control;
  std::size_t kept_markup = 0;
  for (const XmlNode& node : sdt_pr->children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const std::string& name = child->name;
    if (name == "w:id") {
      const auto val = child->attr("w:val");
      control.id = val ? parse_strict_i64(*val) : std::nullopt;
    } else if (name == "w:tag") {
      control.tag = clean_text(child->attr("w:val"));
    } else if (name == "w:alias") {
      control.title = clean_text(child->attr("w:val"));
    } else if (name == "w:rPr") {
      control.rpr_xml = child->to_markup();
    } else if (name == "w:lock") {
      const std::string_view val = child->attr("w:val").value_or("");
      control.lock = val == "sdtContentLocked" ? doc::ControlLock::SdtContentLocked
                     : val == "contentLocked"  ? doc::ControlLock::ContentLocked
                     : val == "sdtLocked"      ? doc::ControlLock::SdtLocked
                                               : doc::ControlLock::Unlocked;
    } else if (name == "w:placeholder") {
      const XmlElement* part = child->child("w:docPart");
      control.placeholder = clean_text(part ? part->attr("w:val") : std::nullopt);
    } else if (name == "w:showingPlcHdr") {
      control.showing_placeholder = on_off_any_val(*child);
    } else if (name == "w:temporary") {
      control.temporary = on_off_any_val(*child);
    } else if (name == "w:richText") {
      control.kind = doc::ControlKind::RichText{};
    } else if (name == "w:text") {
      doc::ControlKind::Text text;
      const auto multi = child->attr("w:multiLine");
      text.multi_line = multi && !(*multi == "false" || *multi == "off" || *multi == "0");
      control.kind = text;
    } else if (name == "w:date") {
      doc::ControlKind::Date date;
      date.full_date = clean_text(child->attr("w:fullDate"));
      date.format = clean_text(child->child_val("w:dateFormat"));
      date.lid = clean_text(child->child_val("w:lid"));
      date.calendar = clean_text(child->child_val("w:calendar"));
      date.store_as = clean_text(child->child_val("w:storeMappedDataAs"));
      control.kind = date;
    } else if (name == "w:comboBox") {
      control.kind = doc::ControlKind::ComboBox{collect_list_items(*child), clean_text(child->attr("w:lastValue"))};
    } else if (name == "w:dropDownList") {
      control.kind = doc::ControlKind::DropDown{collect_list_items(*child), clean_text(child->attr("w:lastValue"))};
    } else if (name == "w14:checkbox") {
      doc::ControlKind::CheckBox box;
      const XmlElement* checked = child->child("w14:checked");
      box.checked = checked && on_off_any_val(*checked);
      std::tie(box.checked_char, box.checked_font) = read_checkbox_state(child->child("w14:checkedState"), U'\u2612');
      std::tie(box.unchecked_char, box.unchecked_font) =
          read_checkbox_state(child->child("w14:uncheckedState"), U'\u2610');
      control.kind = box;
    } else if (name == "w:docPartObj") {
      control.kind = read_gallery(*child, false);
    } else if (name == "w:docPartList") {
      control.kind = read_gallery(*child, true);
    } else if (name == "w:picture") {
      control.kind = doc::ControlKind::Picture{};
    } else if (name == "w15:repeatingSection") {
      doc::ControlKind::RepeatingSection section;
      if (const XmlElement* title = child->child("w15:sectionTitle")) {
        auto val = title->attr("w:val");
        // attr() falls back to the local name, so ask for the exact w:val first.
        bool exact_w = false;
        for (const XmlAttr& a : title->attrs) exact_w = exact_w || a.name == "w:val";
        section.title = clean_text(exact_w ? val : title->attr("w15:val"));
      }
      const XmlElement* no_insert = child->child("w15:doNotAllowInsertDeleteSection");
      section.no_insert_delete = no_insert && on_off_any_val(*no_insert);
      control.kind = section;
    } else if (name == "w15:repeatingSectionItem") {
      control.kind = doc::ControlKind::RepeatingSectionItem{};
    } else {
      std::string markup;
      child->write_markup(markup, 0);
      if (!markup.empty() && kept_markup + markup.size() <= kMaxKeptMarkupBytes) {
        kept_markup += markup.size();
        control.extra.push_back(std::move(markup));
      }
    }
  }
  return control;
}

std::string read_end_props_markup(const XmlElement* sdt_end_pr) {
  if (!sdt_end_pr) return {};
  std::string markup;
  sdt_end_pr->write_markup(markup, 0);
  if (markup.size() > kMaxKeptMarkupBytes) return {};
  return markup;
}

}  // namespace quiltavel::docx
