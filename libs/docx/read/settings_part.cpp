#include "docx/read/settings_part.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "doc/number_format.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/math_markup.hpp"
#include "docx/read/section_props.hpp"
#include "docx/write/settings_merge.hpp"
#include "docx/xml/xml_parser.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxSettingLength = 1'584.0f;
constexpr float kMinGridSpacing = 0.5f;
constexpr std::int64_t kMaxHyphenLimit = 32'767;
constexpr std::uint32_t kMinCompatMode = 11;
constexpr std::uint32_t kMaxCompatMode = 99;
constexpr std::int64_t kMinZoomPercent = 10;
constexpr std::int64_t kMaxZoomPercent = 500;
constexpr std::uint32_t kPlainZoom = 100;
constexpr std::size_t kMaxTemplateBytes = 32'768;
constexpr std::size_t kMaxProtectionValueBytes = 1'024;
constexpr float kDefaultMathWrapIndent = 72.0f;

// Word's own namespace of compatibility settings.
constexpr std::string_view kWordCompatUri = "http://schemas.microsoft.com/office/word";

constexpr std::array<std::string_view, 16> kProtectionHashAttributes = {
    "w:algorithmName",     "w:hashValue",          "w:saltValue",          "w:spinCount",
    "w:cryptProviderType", "w:cryptAlgorithmClass", "w:cryptAlgorithmType", "w:cryptAlgorithmSid",
    "w:cryptSpinCount",    "w:cryptProvider",       "w:algIdExt",           "w:algIdExtSource",
    "w:cryptProviderTypeExt", "w:cryptProviderTypeExtSource", "w:hash", "w:salt",
};

bool is_off_word(std::string_view value) { return value == "false" || value == "off" || value == "0"; }

std::string_view trim_ascii(std::string_view text) {
  while (!text.empty() && base::is_ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && base::is_ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

// A w:val length in points, when present and a number.
std::optional<float> val_points(const XmlElement& element) { return attr_twips(element, "w:val"); }

void read_zoom(const XmlElement& element, doc::Settings& settings) {
  std::uint32_t percent = kPlainZoom;
  if (auto text = element.attr("w:percent")) {
    std::string_view digits = *text;
    while (digits.ends_with('%')) digits.remove_suffix(1);
    if (const auto value = parse_int_attr(digits)) {
      percent = static_cast<std::uint32_t>(std::clamp<std::int64_t>(std::max<std::int64_t>(*value, 0),
                                                                   kMinZoomPercent, kMaxZoomPercent));
    }
  }
  std::optional<doc::ZoomFit> fit;
  const auto val = element.attr("w:val");
  if (val == "fullPage") {
    fit = doc::ZoomFit::OnePage;
  } else if (val == "bestFit") {
    fit = doc::ZoomFit::PageWidth;
  } else if (val == "textFit") {
    fit = doc::ZoomFit::TextWidth;
  }
  if (!fit && percent == kPlainZoom) {
    settings.zoom.reset();
  } else {
    settings.zoom = doc::Zoom{percent, fit};
  }
}

void read_compat(const XmlElement& compat, doc::Settings& settings) {
  const XmlElement* allow = compat.child("w:allowSpaceOfSameStyleInTable");
  settings.allow_space_of_same_style_in_table = allow != nullptr && read_toggle(*allow);

  bool sum_spacing = false;
  bool mode_seen = false;
  for (const XmlNode& node : compat.children) {
    const XmlElement* child = node.element();
    if (child == nullptr) continue;
    if (child->name == "w:doNotUseHTMLParagraphAutoSpacing" && read_toggle(*child)) sum_spacing = true;
    if (mode_seen || child->name != "w:compatSetting") continue;
    if (child->attr("w:name") != "compatibilityMode") continue;
    if (const auto uri = child->attr("w:uri"); uri && *uri != kWordCompatUri) continue;
    mode_seen = true;
    if (const auto value = child->attr("w:val")) {
      if (const auto mode = parse_int_attr(*value)) {
        settings.compat_mode = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(std::max<std::int64_t>(*mode, 0), kMinCompatMode, kMaxCompatMode));
      }
    }
  }
  settings.sum_paragraph_spacing = sum_spacing;
}

void read_attached_template(const XmlElement& element, const Relationships& rels, doc::Settings& settings) {
  settings.attached_template.reset();
  const auto id = element.attr("r:id");
  if (!id) return;
  const Relationship* rel = find_relationship(rels, *id);
  if (rel == nullptr) return;
  const std::string_view target = trim_ascii(rel->target);
  if (target.empty() || target.size() > kMaxTemplateBytes) return;
  settings.attached_template = std::string(target);
}

void read_document_protection(const XmlElement& element, doc::Settings& settings) {
  const auto enforcement = element.attr("w:enforcement");
  if (!enforcement || is_off_word(*enforcement)) return;

  std::optional<std::string> edit;
  if (const auto value = element.attr("w:edit");
      value == "readOnly" || value == "comments" || value == "trackedChanges" || value == "forms") {
    edit = std::string(*value);
  }
  const auto formatting_value = element.attr("w:formatting");
  const bool formatting = formatting_value && !is_off_word(*formatting_value);
  if (!edit && !formatting) return;

  settings.protection = edit.value_or("none");
  settings.protect_formatting = formatting;
  settings.protect_hash.clear();
  for (const std::string_view name : kProtectionHashAttributes) {
    const auto value = element.attr(name);
    if (!value || value->empty() || value->size() > kMaxProtectionValueBytes) continue;
    settings.protect_hash.emplace_back(std::string(name), std::string(*value));
  }
}

void read_note_settings(const XmlElement& element, doc::NumFormat& format, doc::NoteProps& props) {
  if (const XmlElement* num_fmt = element.child("w:numFmt")) {
    if (const auto value = num_fmt->attr("w:val")) format = doc::num_format_from_name(*value);
  }
  props = read_note_props(element, false);
}

void set_toggle(const XmlElement& element, bool& field, bool inverted = false) {
  field = read_toggle(element) != inverted;
}

void read_setting(const XmlElement& child, const Relationships& rels, doc::Settings& s) {
  const std::string_view name = child.name;
  if (name == "w:trackRevisions") {
    set_toggle(child, s.track_changes);
  } else if (name == "w:doNotTrackMoves") {
    set_toggle(child, s.track_moves, true);
  } else if (name == "w:evenAndOddHeaders") {
    set_toggle(child, s.even_odd_headers);
  } else if (name == "w:mirrorMargins") {
    set_toggle(child, s.mirror_margins);
  } else if (name == "w:autoHyphenation") {
    set_toggle(child, s.auto_hyphenation);
  } else if (name == "w:doNotHyphenateCaps") {
    set_toggle(child, s.hyphenate_caps, true);
  } else if (name == "w:linkStyles") {
    set_toggle(child, s.link_styles);
  } else if (name == "w:removePersonalInformation") {
    set_toggle(child, s.remove_personal_info);
  } else if (name == "w:removeDateAndTime") {
    set_toggle(child, s.remove_date_time);
  } else if (name == "w:defaultTabStop") {
    if (const auto v = val_points(child); v && *v > 0.0f) s.default_tab = std::clamp(*v, 1.0f, kMaxSettingLength);
  } else if (name == "w:hyphenationZone") {
    if (const auto v = val_points(child); v && std::isfinite(*v) && *v >= 0.0f) {
      s.hyphenation_zone = std::min(*v, kMaxSettingLength);
    }
  } else if (name == "w:drawingGridHorizontalSpacing") {
    if (const auto v = val_points(child); v && *v > 0.0f) s.grid_h = std::clamp(*v, kMinGridSpacing, kMaxSettingLength);
  } else if (name == "w:drawingGridVerticalSpacing") {
    if (const auto v = val_points(child); v && *v > 0.0f) s.grid_v = std::clamp(*v, kMinGridSpacing, kMaxSettingLength);
  } else if (name == "w:consecutiveHyphenLimit") {
    if (const auto value = child.attr("w:val")) {
      if (const auto n = parse_int_attr(*value)) {
        s.consecutive_hyphen_limit = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*n, 0, kMaxHyphenLimit));
      }
    }
  } else if (name == "w:zoom") {
    read_zoom(child, s);
  } else if (name == "w:footnotePr") {
    read_note_settings(child, s.footnote_format, s.footnote_pr);
  } else if (name == "w:endnotePr") {
    read_note_settings(child, s.endnote_format, s.endnote_pr);
  } else if (name == "w:compat") {
    read_compat(child, s);
  } else if (name == "m:mathPr") {
    s.math = read_math_props(child);
  } else if (name == "w:attachedTemplate") {
    read_attached_template(child, rels, s);
  } else if (name == "w:documentProtection") {
    read_document_protection(child, s);
  }
}

}  // namespace

doc::MathProps read_math_props(const XmlElement& element) {
  doc::MathProps props;
  if (const XmlElement* brk = element.child("m:brkBin")) {
    const auto val = brk->attr("m:val");
    if (val == "repeat") {
      props.brk_bin = doc::BrkBin::Repeat;
    } else if (val == "after") {
      props.brk_bin = doc::BrkBin::After;
    }
  }
  if (const XmlElement* sub = element.child("m:brkBinSub")) {
    const auto val = sub->attr("m:val");
    if (val == "-+") {
      props.brk_bin_sub = doc::BrkBinSub::MinusPlus;
    } else if (val == "+-") {
      props.brk_bin_sub = doc::BrkBinSub::PlusMinus;
    }
  }
  if (const XmlElement* indent = element.child("m:wrapIndent")) {
    const auto value = indent->attr("m:val");
    const auto points = value ? parse_length_attr(*value, kTwipsDivisor) : std::nullopt;
    props.wrap_indent = points && *points >= 0.0f ? std::min(*points, kMaxSettingLength) : kDefaultMathWrapIndent;
  }
  if (const XmlElement* right = element.child("m:wrapRight")) props.wrap_right = omml_on_off(*right);
  return props;
}

std::expected<void, DocxError> read_settings_part(ReadContext& ctx, std::string_view part_name) {
  const SharedBytes bytes = find_part(ctx.package, part_name);
  if (!bytes) return {};
  auto parsed = parse_xml_part(std::span<const std::uint8_t>(*bytes));
  if (!parsed) return std::unexpected(std::move(parsed.error()));

  // The whole part is kept for the writer when the model cannot hold all of it.
  if (settings_has_unmodelled(std::span<const std::uint8_t>(*bytes))) {
    ctx.doc.passthrough.insert_or_assign(std::string(kSettingsOrigKey), bytes);
  }

  const Relationships rels = read_relationships(ctx.package, part_name);
  for (const XmlNode& node : parsed->children) {
    if (const XmlElement* child = node.element()) read_setting(*child, rels, ctx.doc.settings);
  }
  return {};
}

}  // namespace quiltavel::docx
