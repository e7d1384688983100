// The start of a content control: w:sdt with its properties; the caller
// closes it with kContentControlEnd.

#include <fmt/format.h>

#include "doc/content_control.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

bool is_early_fragment(std::string_view fragment) {
  for (std::string_view name : {"<w:dataBinding", "<w:label", "<w:tabIndex"}) {
    if (fragment.starts_with(name) && fragment.size() > name.size()) {
      const char next = fragment[name.size()];
      if (next == ' ' || next == '/' || next == '>') return true;
    }
  }
  return false;
}

void write_kept(XmlWriter& writer, std::string_view markup) {
  if (markup.empty()) return;
  if (std::optional<std::string> element = kept_element_markup(markup)) writer.raw(*element);
}

void write_list_items(XmlWriter& writer, std::string_view name, const std::vector<doc::ListItem>& items,
                      const std::string& last_value) {
  std::vector<Attr> attrs;
  if (!last_value.empty()) attrs.emplace_back("w:lastValue", last_value);
  writer.start_tag(name, attrs);
  for (const doc::ListItem& item : items) {
    const Attr item_attrs[] = {{"w:displayText", item.display},
                               {"w:value", item.value.empty() ? item.display : item.value}};
    writer.empty_tag("w:listItem", item_attrs);
  }
  writer.end_tag(name);
}

void write_checkbox_state(XmlWriter& writer, std::string_view name, char32_t c, const std::string& font) {
  const std::string code = fmt::format("{:04X}", static_cast<std::uint32_t>(c));
  std::vector<Attr> attrs{{"w14:val", code}};
  if (!font.empty()) attrs.emplace_back("w14:font", font);
  writer.empty_tag(name, attrs);
}

void write_kind(XmlWriter& writer, const doc::ControlKind& kind) {
  using K = doc::ControlKind;
  if (const auto* text = kind.get_if<K::Text>()) {
    if (text->multi_line) {
      const Attr attrs[] = {{"w:multiLine", "1"}};
      writer.empty_tag("w:text", attrs);
    } else {
      writer.empty_tag("w:text");
    }
  } else if (const auto* box = kind.get_if<K::CheckBox>()) {
    writer.start_tag("w14:checkbox");
    const Attr checked[] = {{"w14:val", box->checked ? "1" : "0"}};
    writer.empty_tag("w14:checked", checked);
    write_checkbox_state(writer, "w14:checkedState", box->checked_char, box->checked_font);
    write_checkbox_state(writer, "w14:uncheckedState", box->unchecked_char, box->unchecked_font);
    writer.end_tag("w14:checkbox");
  } else if (const auto* combo = kind.get_if<K::ComboBox>()) {
    write_list_items(writer, "w:comboBox", combo->items, combo->last_value);
  } else if (const auto* drop = kind.get_if<K::DropDown>()) {
    write_list_items(writer, "w:dropDownList", drop->items, drop->last_value);
  } else if (const auto* date = kind.get_if<K::Date>()) {
    std::vector<Attr> attrs;
    if (!date->full_date.empty()) attrs.emplace_back("w:fullDate", date->full_date);
    writer.start_tag("w:date", attrs);
    if (!date->format.empty()) writer.val_element("w:dateFormat", date->format);
    if (!date->lid.empty()) writer.val_element("w:lid", date->lid);
    if (!date->store_as.empty()) writer.val_element("w:storeMappedDataAs", date->store_as);
    if (!date->calendar.empty()) writer.val_element("w:calendar", date->calendar);
    writer.end_tag("w:date");
  } else if (kind.is<K::Picture>()) {
    writer.empty_tag("w:picture");
  } else if (const auto* gallery = kind.get_if<K::Gallery>()) {
    const std::string_view name = gallery->list ? "w:docPartList" : "w:docPartObj";
    writer.start_tag(name);
    if (!gallery->gallery.empty()) writer.val_element("w:docPartGallery", gallery->gallery);
    if (!gallery->category.empty()) writer.val_element("w:docPartCategory", gallery->category);
    if (gallery->unique) writer.empty_tag("w:docPartUnique");
    writer.end_tag(name);
  } else if (const auto* section = kind.get_if<K::RepeatingSection>()) {
    writer.start_tag("w15:repeatingSection");
    if (!section->title.empty()) writer.val_element("w15:sectionTitle", section->title);
    if (section->no_insert_delete) writer.empty_tag("w15:doNotAllowInsertDeleteSection");
    writer.end_tag("w15:repeatingSection");
  } else if (kind.is<K::RepeatingSectionItem>()) {
    writer.empty_tag("w15:repeatingSectionItem");
  }
}

}  // namespace

void write_sdt_start(StoryContext& ctx, XmlWriter& writer, const doc::ContentControl& control) {
  (void)ctx;
  writer.start_tag("w:sdt");
  writer.start_tag("w:sdtPr");
  write_kept(writer, control.rpr_xml);
  if (!control.title.empty()) writer.val_element("w:alias", control.title);
  if (!control.tag.empty()) writer.val_element("w:tag", control.tag);
  if (control.id) writer.val_element("w:id", int_text(*control.id));
  switch (control.lock) {
    case doc::ControlLock::Unlocked: break;
    case doc::ControlLock::SdtLocked: writer.val_element("w:lock", "sdtLocked"); break;
    case doc::ControlLock::ContentLocked: writer.val_element("w:lock", "contentLocked"); break;
    case doc::ControlLock::SdtContentLocked: writer.val_element("w:lock", "sdtContentLocked"); break;
  }
  if (!control.placeholder.empty()) {
    writer.start_tag("w:placeholder");
    writer.val_element("w:docPart", control.placeholder);
    writer.end_tag("w:placeholder");
  }
  if (control.temporary) writer.empty_tag("w:temporary");
  if (control.showing_placeholder) writer.empty_tag("w:showingPlcHdr");
  for (const std::string& fragment : control.extra) {
    if (is_early_fragment(fragment)) write_kept(writer, fragment);
  }
  write_kind(writer, control.kind);
  for (const std::string& fragment : control.extra) {
    if (!is_early_fragment(fragment)) write_kept(writer, fragment);
  }
  writer.end_tag("w:sdtPr");
  write_kept(writer, control.end_pr_xml);
  writer.start_tag("w:sdtContent");
}

}  // namespace quiltavel::docx
