#include "docx/write/settings_merge.hpp"

#include <algorithm>
#include <array>

#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

// The children of w:settings in schema order.
constexpr std::array<std::string_view, 98> kSettingsOrder = {
    "w:writeProtection",
    "w:view",
    "w:zoom",
    "w:removePersonalInformation",
    "w:removeDateAndTime",
    "w:doNotDisplayPageBoundaries",
    "w:displayBackgroundShape",
    "w:printPostScriptOverText",
    "w:printFractionalCharacterWidth",
    "w:printFormsData",
    "w:embedTrueTypeFonts",
    "w:embedSystemFonts",
    "w:saveSubsetFonts",
    "w:saveFormsData",
    "w:mirrorMargins",
    "w:alignBordersAndEdges",
    "w:bordersDoNotSurroundHeader",
    "w:bordersDoNotSurroundFooter",
    "w:gutterAtTop",
    "w:hideSpellingErrors",
    "w:hideGrammaticalErrors",
    "w:activeWritingStyle",
    "w:proofState",
    "w:formsDesign",
    "w:attachedTemplate",
    "w:linkStyles",
    "w:stylePaneFormatFilter",
    "w:stylePaneSortMethod",
    "w:documentType",
    "w:mailMerge",
    "w:revisionView",
    "w:trackRevisions",
    "w:doNotTrackMoves",
    "w:doNotTrackFormatting",
    "w:documentProtection",
    "w:autoFormatOverride",
    "w:styleLockTheme",
    "w:styleLockQFSet",
    "w:defaultTabStop",
    "w:autoHyphenation",
    "w:consecutiveHyphenLimit",
    "w:hyphenationZone",
    "w:doNotHyphenateCaps",
    "w:showEnvelope",
    "w:summaryLength",
    "w:clickAndTypeStyle",
    "w:defaultTableStyle",
    "w:evenAndOddHeaders",
    "w:bookFoldRevPrinting",
    "w:bookFoldPrinting",
    "w:bookFoldPrintingSheets",
    "w:drawingGridHorizontalSpacing",
    "w:drawingGridVerticalSpacing",
    "w:displayHorizontalDrawingGridEvery",
    "w:displayVerticalDrawingGridEvery",
    "w:doNotUseMarginsForDrawingGridOrigin",
    "w:drawingGridHorizontalOrigin",
    "w:drawingGridVerticalOrigin",
    "w:doNotShadeFormData",
    "w:noPunctuationKerning",
    "w:characterSpacingControl",
    "w:printTwoOnOne",
    "w:strictFirstAndLastChars",
    "w:noLineBreaksAfter",
    "w:noLineBreaksBefore",
    "w:savePreviewPicture",
    "w:doNotValidateAgainstSchema",
    "w:saveInvalidXml",
    "w:ignoreMixedContent",
    "w:alwaysShowPlaceholderText",
    "w:doNotDemarcateInvalidXml",
    "w:saveXmlDataOnly",
    "w:useXSLTWhenSaving",
    "w:saveThroughXslt",
    "w:showXMLTags",
    "w:alwaysMergeEmptyNamespace",
    "w:updateFields",
    "w:hdrShapeDefaults",
    "w:footnotePr",
    "w:endnotePr",
    "w:compat",
    "w:docVars",
    "w:rsids",
    "m:mathPr",
    "w:attachedSchema",
    "w:themeFontLang",
    "w:clrSchemeMapping",
    "w:doNotIncludeSubdocsInStats",
    "w:doNotAutoCompressPictures",
    "w:forceUpgrade",
    "w:captions",
    "w:readModeInkLockDown",
    "w:smartTagType",
    "sl:schemaLibrary",
    "w:shapeDefaults",
    "w:doNotEmbedSmartTags",
    "w:decimalSymbol",
    "w:listSeparator",
};

// Modelled settings that the writer always generates from the model: the
// generated element replaces the source one.
constexpr std::array<std::string_view, 19> kReplacedSettings = {
    "w:linkStyles",
    "w:footnotePr",
    "w:endnotePr",
    "w:mirrorMargins",
    "w:attachedTemplate",
    "w:removeDateAndTime",
    "w:evenAndOddHeaders",
    "w:consecutiveHyphenLimit",
    "w:removePersonalInformation",
    "w:documentProtection",
    "w:doNotHyphenateCaps",
    "w:doNotTrackMoves",
    "w:autoHyphenation",
    "w:hyphenationZone",
    "w:trackRevisions",
    "w:defaultTabStop",
    "w:characterSpacingControl",
    "w:drawingGridVerticalSpacing",
    "w:drawingGridHorizontalSpacing",
};

// Modelled settings whose source markup is kept as it is.
constexpr std::array<std::string_view, 2> kSourceKeptSettings = {"m:mathPr", "w:displayBackgroundShape"};

constexpr std::string_view kCompat = "w:compat";
constexpr std::string_view kZoom = "w:zoom";
constexpr std::string_view kCompatModeName = "w:name=\"compatibilityMode\"";

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_white_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t count_occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

bool contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

std::string_view child_markup(std::string_view text, const SettingsChild& child) {
  return text.substr(child.begin, child.end - child.begin);
}

// A w:compat holding nothing but the compatibility-mode setting is modelled.
bool compat_is_modelled(std::string_view markup) {
  const std::size_t allowed = 1 + (contains(markup, kCompatModeName) ? 1 : 0);
  return count_occurrences(markup, "<w:") <= allowed;
}

bool is_modelled_setting(std::string_view name, std::string_view markup) {
  if (name == kCompat) return compat_is_modelled(markup);
  return name == kZoom || listed(kReplacedSettings, name) || listed(kSourceKeptSettings, name);
}

// Settings the merge adds when the source lacks them.
bool is_inserted_setting(std::string_view name) {
  return name == kCompat || listed(kReplacedSettings, name) || listed(kSourceKeptSettings, name);
}

// The byte range of the tag that holds the compatibility-mode setting.
struct TagRange {
  std::size_t begin;
  std::size_t end;
};

std::optional<TagRange> compat_mode_tag(std::string_view markup) {
  const std::size_t at = markup.find(kCompatModeName);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t open = markup.rfind('<', at);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = markup.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  return TagRange{open, close + 1};
}

bool is_utf8(std::string_view text) { return !utf8_fault(text).has_value(); }

}  // namespace

std::size_t settings_order_rank(std::string_view name) {
  const auto it = std::find(kSettingsOrder.begin(), kSettingsOrder.end(), name);
  return static_cast<std::size_t>(it - kSettingsOrder.begin());
}

std::optional<SettingsScan> scan_settings(std::string_view text) {
  const std::size_t root = text.find("<w:settings");
  if (root == std::string_view::npos) return std::nullopt;
  const std::size_t root_end = text.find('>', root);
  if (root_end == std::string_view::npos || text[root_end - 1] == '/') return std::nullopt;
  const std::size_t closing = text.rfind("</w:settings>");
  if (closing == std::string_view::npos || closing < root_end + 1) return std::nullopt;

  SettingsScan scan;
  scan.content_start = root_end + 1;
  scan.content_end = closing;
  const std::string_view content = text.substr(0, closing);

  std::size_t depth = 0;
  std::size_t child_start = 0;
  std::string child_name;
  std::size_t pos = content.find('<', scan.content_start);
  while (pos != std::string_view::npos) {
    const std::string_view rest = content.substr(pos);
    std::size_t next = 0;
    if (rest.starts_with("<!--")) {
      const std::size_t end = content.find("-->", pos + 4);
      if (end == std::string_view::npos) return std::nullopt;
      next = end + 3;
    } else if (rest.starts_with("<!")) {
      return std::nullopt;
    } else if (rest.starts_with("<?")) {
      const std::size_t end = content.find("?>", pos + 2);
      if (end == std::string_view::npos) return std::nullopt;
      next = end + 2;
    } else {
      const std::size_t close = content.find('>', pos);
      if (close == std::string_view::npos) return std::nullopt;
      next = close + 1;
      if (rest.starts_with("</")) {
        if (depth == 0) return std::nullopt;
        if (--depth == 0) scan.children.push_back(SettingsChild{child_name, child_start, next});
      } else {
        std::size_t name_end = pos + 1;
        while (name_end < close && !is_white_space(content[name_end]) && content[name_end] != '/') ++name_end;
        const bool empty_element = content[close - 1] == '/';
        if (empty_element) {
          if (depth == 0) {
            scan.children.push_back(SettingsChild{std::string(content.substr(pos + 1, name_end - pos - 1)), pos, next});
          }
        } else if (depth == 0) {
          child_name.assign(content.substr(pos + 1, name_end - pos - 1));
          child_start = pos;
          depth = 1;
        } else {
          ++depth;
        }
      }
    }
    pos = content.find('<', next);
  }
  if (depth != 0) return std::nullopt;
  return scan;
}

bool settings_has_unmodelled(std::span<const std::uint8_t> source) {
  return settings_has_unmodelled(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
}

bool settings_has_unmodelled(std::string_view source) {
  if (!is_utf8(source)) return false;
  const auto scan = scan_settings(source);
  if (!scan) return false;
  return std::any_of(scan->children.begin(), scan->children.end(), [&](const SettingsChild& child) {
    return !is_modelled_setting(child.name, child_markup(source, child));
  });
}

std::optional<std::string> merge_compat(std::string_view source, std::string_view generated) {
  const auto generated_tag = compat_mode_tag(generated);
  if (!generated_tag) return std::string(source);
  const std::string_view tag = generated.substr(generated_tag->begin, generated_tag->end - generated_tag->begin);

  std::string out;
  if (const auto source_tag = compat_mode_tag(source)) {
    out.append(source.substr(0, source_tag->begin));
    out.append(tag);
    out.append(source.substr(source_tag->end));
    return out;
  }
  if (const std::size_t end = source.rfind("</w:compat>"); end != std::string_view::npos) {
    out.append(source.substr(0, end));
    out.append(tag);
    out.append(source.substr(end));
    return out;
  }
  if (const std::size_t slash = source.rfind("/>"); slash != std::string_view::npos) {
    std::string_view head = source.substr(0, slash);
    while (!head.empty() && is_white_space(head.back())) head.remove_suffix(1);
    out.append(head);
    out.push_back('>');
    out.append(tag);
    out.append("</w:compat>");
    return out;
  }
  return std::nullopt;
}

std::optional<std::string> merge_settings(std::string_view source, std::string_view generated) {
  if (!is_utf8(source) || !is_utf8(generated)) return std::nullopt;
  const auto src = scan_settings(source);
  const auto gen = scan_settings(generated);
  if (!src || !gen) return std::nullopt;

  // Generated markup may only use prefixes that the source root declares.
  const std::string_view source_head = source.substr(0, src->content_start);
  for (const std::string_view prefix : {std::string_view("w"), std::string_view("m"), std::string_view("r")}) {
    const std::string wanted = std::string(prefix) + ":";
    const auto uses = std::find_if(gen->children.begin(), gen->children.end(),
                                   [&](const SettingsChild& c) { return c.name.starts_with(wanted); });
    if (uses == gen->children.end()) continue;
    if (!contains(source_head, "xmlns:" + std::string(prefix) + "=")) return std::nullopt;
  }

  std::vector<bool> used(gen->children.size(), false);
  auto take_generated = [&](std::string_view name) -> const SettingsChild* {
    for (std::size_t i = 0; i < gen->children.size(); ++i) {
      if (!used[i] && gen->children[i].name == name) {
        used[i] = true;
        return &gen->children[i];
      }
    }
    return nullptr;
  };

  struct Entry {
    std::string_view name;
    std::string markup;
  };
  std::vector<Entry> output;
  for (const SettingsChild& child : src->children) {
    const std::string_view markup = child_markup(source, child);
    if (listed(kReplacedSettings, child.name)) {
      if (const SettingsChild* g = take_generated(child.name)) {
        output.push_back(Entry{child.name, std::string(child_markup(generated, *g))});
      }
    } else if (listed(kSourceKeptSettings, child.name)) {
      take_generated(child.name);
      output.push_back(Entry{child.name, std::string(markup)});
    } else if (child.name == kCompat) {
      if (const SettingsChild* g = take_generated(kCompat)) {
        auto merged = merge_compat(markup, child_markup(generated, *g));
        if (!merged) return std::nullopt;
        output.push_back(Entry{child.name, std::move(*merged)});
      } else {
        output.push_back(Entry{child.name, std::string(markup)});
      }
    } else if (!contains(markup, "r:id=")) {
      // Relationship ids of the source do not survive the write.
      output.push_back(Entry{child.name, std::string(markup)});
    }
  }

  for (std::size_t i = 0; i < gen->children.size(); ++i) {
    const SettingsChild& child = gen->children[i];
    if (used[i] || !is_inserted_setting(child.name)) continue;
    const std::size_t rank = settings_order_rank(child.name);
    const auto at = std::find_if(output.begin(), output.end(),
                                 [&](const Entry& e) { return settings_order_rank(e.name) > rank; });
    output.insert(at, Entry{child.name, std::string(child_markup(generated, child))});
  }

  std::string result(source.substr(0, src->content_start));
  for (const Entry& entry : output) result.append(entry.markup);
  result.append(source.substr(src->content_end));
  return result;
}

}  // namespace quiltavel::docx
