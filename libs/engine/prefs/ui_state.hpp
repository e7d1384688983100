#pragma once

// The interface state kept between runs in "ui.json": its record, the exact
// text the program writes and the lenient reader that takes any older or
// damaged file back over the defaults.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiltavel::engine {

// Placement of the main window, in points.
struct WindowGeometry {
  std::optional<std::array<float, 2>> position;  // outer top-left corner
  float width = 0.0f;                            // inner size
  float height = 0.0f;
  bool maximized = false;
  std::optional<std::array<float, 2>> monitor;   // monitor size when captured

  bool operator==(const WindowGeometry&) const = default;
};

inline constexpr float kMinWindowWidth = 760.0f;
inline constexpr float kMinWindowHeight = 480.0f;
inline constexpr float kMaxWindowExtent = 16384.0f;
inline constexpr float kMaxWindowPosition = 32768.0f;

// A saved placement made usable for the window options: none when the size is
// not a positive finite number; the size clamped; an out-of-range position or
// monitor dropped.
std::optional<WindowGeometry> checked_saved_window(const WindowGeometry& saved);

// The editing and proofing preferences ("editing") in their written shape,
// with every member at its default.
nlohmann::ordered_json default_editing_prefs();

// The record of "ui.json". The nested records whose readers belong to the
// editing preferences, keyboard, ribbon and ink features are carried as JSON
// values in the file's own shapes until those features take them over.
struct UiState {
  std::string tab = "Home";
  bool backstage = false;
  std::string backstage_page = "home";
  bool ribbon_collapsed = false;
  bool quick_access_toolbar = true;
  std::vector<std::string> recent;
  nlohmann::ordered_json recent_symbols = nlohmann::ordered_json::array();
  std::vector<std::string> recent_colors;
  std::vector<std::string> recent_fonts;
  std::string theme = "system";          // "light", "dark", "system"
  std::optional<std::uint32_t> ui_scale;  // percent 50..300; none is "auto"
  std::string animations = "system";     // "system", "on", "off"
  std::string nav_tab = "headings";
  bool nav_pane = false;
  bool show_discord = true;
  std::string author;
  std::optional<WindowGeometry> window;
  std::string language = "auto";
  nlohmann::ordered_json editing = default_editing_prefs();
  float read_aloud_rate = 1.0f;
  bool read_aloud_skip_citations = true;
  bool keytips_enabled = true;
  bool dark_page = false;
  bool caret_animation = true;
  nlohmann::ordered_json keyboard = {{"assigned", nlohmann::ordered_json::object()},
                                     {"removed", nlohmann::ordered_json::array()}};
  nlohmann::ordered_json ribbon = nlohmann::ordered_json::object();
  std::vector<std::string> caption_labels;
  nlohmann::ordered_json ink_pens = nlohmann::ordered_json::array();
  std::string initials;
  std::string options_pane = "general";
  std::uint64_t recent_count = 12;
  bool mini_toolbar = true;
  bool alignment_guides = true;
  bool start_screen = true;
  bool print_backgrounds = false;
  bool update_fields_before_print = false;
  std::vector<std::string> dictionary;

  // Read from older files, never written.
  std::optional<nlohmann::json> interface_size;
  std::optional<bool> dark;
};

struct UiPrefsError {
  std::string message;
  const std::string& text() const { return message; }
};

// Appends the whole pretty-printed file text (two-space indentation, members
// in their fixed order, no trailing line feed) to `out`.
std::expected<void, UiPrefsError> serialize_ui_prefs(const UiState& state, std::string& out);

// The state in a file's bytes, members missing or of the wrong type keeping
// their defaults; none when the text is not a JSON object.
std::optional<UiState> ui_state_from_json(std::string_view bytes);

}  // namespace quiltavel::engine
