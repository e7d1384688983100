#include "engine/prefs/ui_state.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace quiltavel::engine {
namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr int kUiStateMaxDepth = 64;

// A 32-bit float as the double whose shortest text is the float's shortest
// text, so that 1.1f is written "1.1" and not "1.100000023841858".
OrderedJson ui_float_value(float value) {
  if (!std::isfinite(value)) return nullptr;
  const std::string text = fmt::format("{}", value);
  return std::strtod(text.c_str(), nullptr);
}

OrderedJson ui_float_pair(const std::optional<std::array<float, 2>>& pair) {
  if (!pair) return nullptr;
  return OrderedJson::array({ui_float_value((*pair)[0]), ui_float_value((*pair)[1])});
}

OrderedJson serialize_window_geometry(const std::optional<WindowGeometry>& window) {
  if (!window) return nullptr;
  OrderedJson out = OrderedJson::object();
  out["position"] = ui_float_pair(window->position);
  out["width"] = ui_float_value(window->width);
  out["height"] = ui_float_value(window->height);
  out["maximized"] = window->maximized;
  out["monitor"] = ui_float_pair(window->monitor);
  return out;
}

template <typename T>
bool uistate_read_member(const nlohmann::json& object, const char* name, T& into) {
  const auto it = object.find(name);
  if (it == object.end()) return false;
  try {
    into = it->get<T>();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

void uistate_read_strings(const nlohmann::json& object, const char* name, std::vector<std::string>& into) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return;
  std::vector<std::string> out;
  for (const auto& item : *it) {
    if (!item.is_string()) return;
    out.push_back(item.get<std::string>());
  }
  into = std::move(out);
}

void uistate_read_float(const nlohmann::json& object, const char* name, float& into) {
  const auto it = object.find(name);
  if (it != object.end() && it->is_number()) into = it->get<float>();
}

std::optional<std::optional<std::array<float, 2>>> uistate_read_float_pair(const nlohmann::json& value) {
  if (value.is_null()) return std::optional<std::array<float, 2>>{};
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
  return std::optional<std::array<float, 2>>{std::array<float, 2>{value[0].get<float>(), value[1].get<float>()}};
}

// A "window" member: none when it does not convert (a size written as null
// for a number that was not finite included).
std::optional<WindowGeometry> uistate_read_window_geometry(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  WindowGeometry out;
  for (const char* name : {"width", "height"}) {
    const auto it = value.find(name);
    if (it == value.end()) continue;
    if (!it->is_number()) return std::nullopt;
    (std::string_view(name) == "width" ? out.width : out.height) = it->get<float>();
  }
  if (const auto it = value.find("maximized"); it != value.end()) {
    if (!it->is_boolean()) return std::nullopt;
    out.maximized = it->get<bool>();
  }
  for (const char* name : {"position", "monitor"}) {
    const auto it = value.find(name);
    if (it == value.end()) continue;
    auto pair = uistate_read_float_pair(*it);
    if (!pair) return std::nullopt;
    (std::string_view(name) == "position" ? out.position : out.monitor) = *pair;
  }
  return out;
}

// A stored choice word: trimmed and compared without ASCII case; any other
// word is the first (the "system" choice), a value that is not a string none.
std::optional<std::string> uistate_read_choice(const nlohmann::json& object, const char* name,
                                       std::initializer_list<std::string_view> words) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  std::string_view text = it->get_ref<const std::string&>();
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  for (auto word : words) {
    if (word.size() == text.size() &&
        std::equal(word.begin(), word.end(), text.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return std::string(word);
  }
  return std::string(*words.begin());
}

bool uistate_same_json_kind(const OrderedJson& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

// A file's object laid over a default one, member by member and into nested
// objects: a value replaces the default only when it has the default's kind
// (or the default is null); members the default lacks are kept only at the
// levels that take free members (an empty default object).
void uistate_merge_json_over(OrderedJson& into, const nlohmann::json& from, int depth) {
  const bool free_members = into.empty();
  for (const auto& [key, value] : from.items()) {
    auto it = into.find(key);
    if (it == into.end()) {
      if (free_members) into[key] = OrderedJson::parse(value.dump());
      continue;
    }
    if (it->is_object() && value.is_object() && depth < 4) {
      uistate_merge_json_over(*it, value, depth + 1);
    } else if (it->is_null() || uistate_same_json_kind(*it, value)) {
      *it = OrderedJson::parse(value.dump());
    }
  }
}

void uistate_merge_object(const nlohmann::json& object, const char* name, OrderedJson& into) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_object()) return;
  uistate_merge_json_over(into, *it, 1);
}

constexpr std::string_view kUiStateUnitWords[] = {"inches", "centimeters", "millimeters", "points", "picas"};

bool uistate_is_unit_word(const OrderedJson& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  return std::find(std::begin(kUiStateUnitWords), std::end(kUiStateUnitWords), text) != std::end(kUiStateUnitWords);
}

}  // namespace

nlohmann::ordered_json default_editing_prefs() {
  const OrderedJson green = OrderedJson::array({26, 127, 55});
  OrderedJson markup = OrderedJson::object();
  markup["comments"] = true;
  markup["ink"] = true;
  markup["insertionsDeletions"] = true;
  markup["formatting"] = true;
  markup["balloons"] = "commentsAndFormatting";
  markup["commentDisplay"] = "margin";
  markup["insertMark"] = "underline";
  markup["insertColor"] = nullptr;
  markup["deleteMark"] = "strikethrough";
  markup["deleteColor"] = nullptr;
  markup["changedLines"] = "outside";
  markup["changedLinesColor"] = nullptr;
  markup["trackFormatting"] = true;
  markup["moveFromMark"] = "doubleStrikethrough";
  markup["moveFromColor"] = green;
  markup["moveToMark"] = "doubleUnderline";
  markup["moveToColor"] = green;

  OrderedJson marks = OrderedJson::object();
  for (const char* name : {"tabs", "spaces", "paragraphs", "hidden"}) marks[name] = false;

  OrderedJson autocorrect = OrderedJson::object();
  for (const char* name : {"enabled", "replaceText", "twoInitialCaps", "capSentences", "capCells", "capDays",
                           "capsLock", "smartQuotes", "fractions", "ordinals", "dashes", "links", "bullets",
                           "numbering", "borderLines"})
    autocorrect[name] = true;
  for (const char* name : {"entries", "removed", "exceptions", "exceptionsRemoved", "initialCapsExceptions"})
    autocorrect[name] = OrderedJson::array();
  autocorrect["autoAddFirstLetter"] = true;
  autocorrect["autoAddInitialCaps"] = true;

  OrderedJson prefs = OrderedJson::object();
  prefs["countNotes"] = true;
  prefs["markup"] = std::move(markup);
  prefs["printMarkup"] = false;
  prefs["detectLanguage"] = true;
  prefs["typingReplacesSelection"] = true;
  prefs["insertKeyOvertype"] = false;
  prefs["overtype"] = false;
  prefs["measurementUnits"] = nullptr;
  prefs["region"] = nullptr;
  prefs["dictionariesFolder"] = nullptr;
  prefs["marks"] = std::move(marks);
  prefs["markGrammar"] = true;
  prefs["ignoreUppercase"] = true;
  prefs["ignoreNumbers"] = true;
  prefs["ignoreInternet"] = true;
  prefs["autocorrect"] = std::move(autocorrect);
  return prefs;
}

std::optional<WindowGeometry> checked_saved_window(const WindowGeometry& saved) {
  if (!std::isfinite(saved.width) || !std::isfinite(saved.height) || saved.width <= 0.0f || saved.height <= 0.0f)
    return std::nullopt;
  WindowGeometry out = saved;
  out.width = std::clamp(saved.width, kMinWindowWidth, kMaxWindowExtent);
  out.height = std::clamp(saved.height, kMinWindowHeight, kMaxWindowExtent);
  if (out.position) {
    const auto [x, y] = *out.position;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxWindowPosition || std::fabs(y) > kMaxWindowPosition)
      out.position.reset();
  }
  if (out.monitor) {
    const auto [w, h] = *out.monitor;
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0f || h <= 0.0f || w > kMaxWindowExtent ||
        h > kMaxWindowExtent)
      out.monitor.reset();
  }
  return out;
}

std::expected<void, UiPrefsError> serialize_ui_prefs(const UiState& s, std::string& out) {
  try {
    OrderedJson j = OrderedJson::object();
    j["tab"] = s.tab;
    j["backstage"] = s.backstage;
    j["backstagePage"] = s.backstage_page;
    j["ribbonCollapsed"] = s.ribbon_collapsed;
    j["quickAccessToolbar"] = s.quick_access_toolbar;
    j["recent"] = s.recent;
    j["recentSymbols"] = s.recent_symbols;
    j["recentColors"] = s.recent_colors;
    j["recentFonts"] = s.recent_fonts;
    j["theme"] = s.theme;
    j["uiScale"] = s.ui_scale ? OrderedJson(*s.ui_scale) : OrderedJson("auto");
    j["animations"] = s.animations;
    j["navTab"] = s.nav_tab;
    j["navPane"] = s.nav_pane;
    j["showDiscord"] = s.show_discord;
    j["author"] = s.author;
    j["window"] = serialize_window_geometry(s.window);
    j["language"] = s.language;
    j["editing"] = s.editing;
    j["readAloudRate"] = ui_float_value(s.read_aloud_rate);
    j["readAloudSkipCitations"] = s.read_aloud_skip_citations;
    j["keytipsEnabled"] = s.keytips_enabled;
    j["darkPage"] = s.dark_page;
    j["caretAnimation"] = s.caret_animation;
    j["keyboard"] = s.keyboard;
    j["ribbon"] = s.ribbon;
    j["captionLabels"] = s.caption_labels;
    j["inkPens"] = s.ink_pens;
    j["initials"] = s.initials;
    j["optionsPane"] = s.options_pane;
    j["recentCount"] = s.recent_count;
    j["miniToolbar"] = s.mini_toolbar;
    j["alignmentGuides"] = s.alignment_guides;
    j["startScreen"] = s.start_screen;
    j["printBackgrounds"] = s.print_backgrounds;
    j["updateFieldsBeforePrint"] = s.update_fields_before_print;
    j["dictionary"] = s.dictionary;
    out += j.dump(2, ' ', false, nlohmann::json::error_handler_t::strict);
    return {};
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(UiPrefsError{e.what()});
  }
}

std::optional<UiState> ui_state_from_json(std::string_view bytes) {
  bool too_deep = false;
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(bytes.begin(), bytes.end(),
                              [&too_deep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
                                if (depth > kUiStateMaxDepth) too_deep = true;
                                return !too_deep;
                              });
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (too_deep || !j.is_object()) return std::nullopt;

  UiState s;
  uistate_read_member(j, "tab", s.tab);
  uistate_read_member(j, "backstage", s.backstage);
  uistate_read_member(j, "backstagePage", s.backstage_page);
  uistate_read_member(j, "ribbonCollapsed", s.ribbon_collapsed);
  uistate_read_member(j, "quickAccessToolbar", s.quick_access_toolbar);
  uistate_read_strings(j, "recent", s.recent);
  if (auto it = j.find("recentSymbols"); it != j.end() && it->is_array()) s.recent_symbols = OrderedJson::parse(it->dump());
  uistate_read_strings(j, "recentColors", s.recent_colors);
  uistate_read_strings(j, "recentFonts", s.recent_fonts);
  if (auto theme = uistate_read_choice(j, "theme", {"system", "light", "dark"})) s.theme = *theme;
  if (auto it = j.find("uiScale"); it != j.end() && it->is_number()) {
    const double rounded = std::round(it->get<double>());
    if (std::isfinite(rounded)) s.ui_scale = static_cast<std::uint32_t>(std::clamp(rounded, 50.0, 300.0));
  }
  if (auto anim = uistate_read_choice(j, "animations", {"system", "on", "off"})) s.animations = *anim;
  uistate_read_member(j, "navTab", s.nav_tab);
  uistate_read_member(j, "navPane", s.nav_pane);
  uistate_read_member(j, "showDiscord", s.show_discord);
  uistate_read_member(j, "author", s.author);
  if (auto it = j.find("window"); it != j.end()) s.window = uistate_read_window_geometry(*it);
  uistate_read_member(j, "language", s.language);
  uistate_merge_object(j, "editing", s.editing);
  // Files of older versions named the measurement unit "units".
  if (auto it = j.find("editing"); it != j.end() && it->is_object() && !it->contains("measurementUnits")) {
    if (auto units = it->find("units"); units != it->end() && units->is_string() && *units != "inches")
      s.editing["measurementUnits"] = units->get<std::string>();
  }
  if (!s.editing["measurementUnits"].is_null() && !uistate_is_unit_word(s.editing["measurementUnits"]))
    s.editing["measurementUnits"] = nullptr;
  uistate_read_float(j, "readAloudRate", s.read_aloud_rate);
  uistate_read_member(j, "readAloudSkipCitations", s.read_aloud_skip_citations);
  uistate_read_member(j, "keytipsEnabled", s.keytips_enabled);
  uistate_read_member(j, "darkPage", s.dark_page);
  uistate_read_member(j, "caretAnimation", s.caret_animation);
  uistate_merge_object(j, "keyboard", s.keyboard);
  uistate_merge_object(j, "ribbon", s.ribbon);
  uistate_read_strings(j, "captionLabels", s.caption_labels);
  if (auto it = j.find("inkPens"); it != j.end() && it->is_array()) s.ink_pens = OrderedJson::parse(it->dump());
  uistate_read_member(j, "initials", s.initials);
  uistate_read_member(j, "optionsPane", s.options_pane);
  if (auto it = j.find("recentCount"); it != j.end() && it->is_number_unsigned()) s.recent_count = it->get<std::uint64_t>();
  uistate_read_member(j, "miniToolbar", s.mini_toolbar);
  uistate_read_member(j, "alignmentGuides", s.alignment_guides);
  uistate_read_member(j, "startScreen", s.start_screen);
  uistate_read_member(j, "printBackgrounds", s.print_backgrounds);
  uistate_read_member(j, "updateFieldsBeforePrint", s.update_fields_before_print);
  uistate_read_strings(j, "dictionary", s.dictionary);
  if (auto it = j.find("interfaceSize"); it != j.end()) s.interface_size = *it;
  if (auto it = j.find("dark"); it != j.end() && it->is_boolean()) s.dark = it->get<bool>();
  return s;
}

}  // namespace quiltavel::engine
