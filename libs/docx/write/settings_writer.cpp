#include <algorithm>
#include <cmath>

#include "doc/document.hpp"
#include "doc/number_format.hpp"
#include "docx/read/settings_part.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/part_writers.hpp"
#include "docx/write/settings_merge.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

void write_settings_note_props(XmlWriter& writer, const doc::NoteProps& props) {
  if (props.pos) {
    constexpr std::string_view kNames[] = {"pageBottom", "beneathText", "sectEnd", "docEnd"};
    writer.val_element("w:pos", kNames[static_cast<int>(*props.pos)]);
  }
  if (props.num_fmt) writer.val_element("w:numFmt", doc::num_format_name(*props.num_fmt));
  if (props.num_start) writer.val_element("w:numStart", int_text(std::clamp<std::uint32_t>(*props.num_start, 1, 32767)));
  if (props.num_restart) {
    constexpr std::string_view kNames[] = {"continuous", "eachSect", "eachPage"};
    writer.val_element("w:numRestart", kNames[static_cast<int>(*props.num_restart)]);
  }
}

void write_note_settings(XmlWriter& writer, std::string_view name, std::string_view item, doc::NoteProps props,
                         doc::NumFormat format, bool flag, const doc::NoteSeparators& separators) {
  props.num_fmt = format;
  writer.start_tag(name);
  write_settings_note_props(writer, props);
  if (flag) {
    const Attr minus_one[] = {{"w:id", "-1"}};
    const Attr zero[] = {{"w:id", "0"}};
    writer.empty_tag(item, minus_one);
    writer.empty_tag(item, zero);
    if (separators.continuation_notice) {
      const Attr one[] = {{"w:id", "1"}};
      writer.empty_tag(item, one);
    }
  }
  writer.end_tag(name);
}

bool differs_from(float value, float default_value) {
  return std::isfinite(value) && std::fabs(value - default_value) > 0.01f;
}

}  // namespace

void write_math_props(XmlWriter& writer, const doc::MathProps& props) {
  writer.start_tag("m:mathPr");
  const std::string_view brk = props.brk_bin == doc::BrkBin::After    ? "after"
                               : props.brk_bin == doc::BrkBin::Repeat ? "repeat"
                                                                      : "before";
  const Attr brk_attr[] = {{"m:val", brk}};
  writer.empty_tag("m:brkBin", brk_attr);
  const std::string_view sub = props.brk_bin_sub == doc::BrkBinSub::MinusPlus   ? "-+"
                               : props.brk_bin_sub == doc::BrkBinSub::PlusMinus ? "+-"
                                                                                : "--";
  const Attr sub_attr[] = {{"m:val", sub}};
  writer.empty_tag("m:brkBinSub", sub_attr);
  if (props.wrap_right) {
    writer.empty_tag("m:wrapRight");
  } else {
    const float indent = std::isfinite(props.wrap_indent) ? props.wrap_indent : 72.0f;
    const std::string value = twips_text(indent, 0.0f, 1584.0f);
    const Attr indent_attr[] = {{"m:val", value}};
    writer.empty_tag("m:wrapIndent", indent_attr);
  }
  writer.end_tag("m:mathPr");
}

std::string write_settings_part(const doc::Document& document, bool footnotes_written, bool endnotes_written,
                                RelationshipSet& relationships) {
  const doc::Settings& s = document.settings;
  std::string template_id;
  if (s.attached_template) {
    const std::string_view target = trim_unicode_white_space(*s.attached_template);
    if (!target.empty()) {
      template_id = relationships.add(
          "http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate", target, true);
    }
  }
  const auto& fn = document.footnote_separators;
  const auto& en = document.endnote_separators;
  const bool footnote_flag = footnotes_written || !fn.is_empty();
  const bool endnote_flag = endnotes_written || !en.is_empty();

  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  std::vector<Attr> root_attrs(root.begin(), root.end());
  writer.start_tag("w:settings", root_attrs);

  const std::uint32_t percent = s.zoom ? std::clamp<std::uint32_t>(s.zoom->percent, 10, 500) : 100;
  const std::string percent_text = int_text(percent);
  std::vector<Attr> zoom;
  if (s.zoom && s.zoom->fit) {
    zoom.emplace_back("w:val", *s.zoom->fit == doc::ZoomFit::OnePage     ? "fullPage"
                               : *s.zoom->fit == doc::ZoomFit::PageWidth ? "bestFit"
                                                                         : "textFit");
  }
  zoom.emplace_back("w:percent", percent_text);
  writer.empty_tag("w:zoom", zoom);
  if (s.remove_personal_info) writer.empty_tag("w:removePersonalInformation");
  if (s.remove_date_time) writer.empty_tag("w:removeDateAndTime");
  if (s.page_color || s.page_picture) writer.empty_tag("w:displayBackgroundShape");
  if (s.mirror_margins) writer.empty_tag("w:mirrorMargins");
  if (!template_id.empty()) {
    const Attr attrs[] = {{"r:id", template_id}};
    writer.empty_tag("w:attachedTemplate", attrs);
  }
  if (s.link_styles) writer.empty_tag("w:linkStyles");
  if (s.track_changes) writer.empty_tag("w:trackRevisions");
  if (!s.track_moves) writer.empty_tag("w:doNotTrackMoves");
  if (s.protection) {
    std::vector<Attr> attrs;
    if (*s.protection != "none") attrs.emplace_back("w:edit", *s.protection);
    if (s.protect_formatting) attrs.emplace_back("w:formatting", "1");
    attrs.emplace_back("w:enforcement", "1");
    constexpr std::string_view kHashNames[] = {
        "w:algorithmName",      "w:hashValue",       "w:saltValue",       "w:spinCount",
        "w:cryptProviderType",  "w:cryptAlgorithmClass", "w:cryptAlgorithmType", "w:cryptAlgorithmSid",
        "w:cryptSpinCount",     "w:cryptProvider",   "w:algIdExt",        "w:algIdExtSource",
        "w:cryptProviderTypeExt", "w:cryptProviderTypeExtSource", "w:hash", "w:salt"};
    for (std::string_view name : kHashNames) {
      for (const auto& [key, value] : s.protect_hash) {
        if (key == name) {
          attrs.emplace_back(name, value);
          break;
        }
      }
    }
    writer.empty_tag("w:documentProtection", attrs);
  }
  writer.val_element("w:defaultTabStop", twips_text(s.default_tab, 1.0f, 1584.0f));
  if (s.auto_hyphenation) writer.empty_tag("w:autoHyphenation");
  if (s.consecutive_hyphen_limit != 0) {
    writer.val_element("w:consecutiveHyphenLimit", int_text(std::min<std::uint32_t>(s.consecutive_hyphen_limit, 32767)));
  }
  if (differs_from(s.hyphenation_zone, 18.0f)) {
    writer.val_element("w:hyphenationZone", twips_text(s.hyphenation_zone, 0.0f, 1584.0f));
  }
  if (!s.hyphenate_caps) writer.empty_tag("w:doNotHyphenateCaps");
  if (s.even_odd_headers) writer.empty_tag("w:evenAndOddHeaders");
  if (differs_from(s.grid_h, 9.0f)) {
    writer.val_element("w:drawingGridHorizontalSpacing", twips_text(s.grid_h, 0.5f, 1584.0f));
  }
  if (differs_from(s.grid_v, 9.0f)) {
    writer.val_element("w:drawingGridVerticalSpacing", twips_text(s.grid_v, 0.5f, 1584.0f));
  }
  writer.val_element("w:characterSpacingControl", "doNotCompress");
  write_note_settings(writer, "w:footnotePr", "w:footnote", s.footnote_pr, s.footnote_format, footnote_flag, fn);
  write_note_settings(writer, "w:endnotePr", "w:endnote", s.endnote_pr, s.endnote_format, endnote_flag, en);
  writer.start_tag("w:compat");
  if (s.sum_paragraph_spacing) writer.empty_tag("w:doNotUseHTMLParagraphAutoSpacing");
  if (s.allow_space_of_same_style_in_table) writer.empty_tag("w:allowSpaceOfSameStyleInTable");
  const std::string mode = int_text(std::clamp<std::uint32_t>(s.compat_mode, 11, 15));
  const Attr compat[] = {{"w:name", "compatibilityMode"},
                         {"w:uri", "http://schemas.microsoft.com/office/word"},
                         {"w:val", mode}};
  writer.empty_tag("w:compatSetting", compat);
  writer.end_tag("w:compat");
  if (s.math) write_math_props(writer, *s.math);
  writer.end_tag("w:settings");

  std::string generated = writer.take();
  if (auto kept = document.passthrough.find(kSettingsOrigKey); kept != document.passthrough.end() && kept->second) {
    const std::string_view source(reinterpret_cast<const char*>(kept->second->data()), kept->second->size());
    if (std::optional<std::string> merged = merge_settings(source, generated)) return *merged;
  }
  return generated;
}

}  // namespace quiltavel::docx
