#pragma once

// The interface's one state record and the short notice it shows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/prefs/ui_state.hpp"
#include "gui/file_dialog_request.hpp"

namespace quiltavel::gui {

inline constexpr const char* kProgramTitle = "Quiltavel Local";
inline constexpr double kNoticeDurationMs = 6000.0;

// Milliseconds since 1970-01-01 UTC from the precise system clock; 0 before then.
double now_ms();

struct Notice {
  std::string text;
  double set_at_ms = 0.0;
};

// Optional services of the desktop platform; an absent one switches its
// feature off.
struct PlatformHooks {
  FileDialogRequester request_file_dialog;
  std::function<std::optional<std::string>()> clipboard_text;
};

enum class AppliedTheme : std::uint8_t { Light = 0, Dark = 1, System = 2 };

struct UiApp {
  engine::UiState ui;
  PlatformHooks hooks;
  std::optional<Notice> notice;
  bool quit_confirmed = false;

  // Frame bookkeeping of the frame root and the per-frame logic.
  std::uint32_t frame_count = 0;
  std::string window_title;
  std::optional<bool> window_fullscreen;
  bool fullscreen_sent = false;
  std::optional<AppliedTheme> applied_theme;
  std::optional<bool> system_dark;
  float system_scale = 1.0f;
  std::optional<float> pending_interface_size;
  std::optional<bool> system_animations;
  std::optional<bool> applied_animations;
  double last_frame_ms = 0.0;

  void set_notice(std::string text);
  // The notice while it is shown (6 s after it was set).
  const Notice* visible_notice(double now) const;
};

UiApp ui_app_new(PlatformHooks hooks);

// The window title: the program's name while no document is open, else the
// document's name, " \u2022" when it has unsaved changes, and " - Quiltavel Local".
std::string window_title_for(const std::optional<std::string>& document_name, bool modified);

}  // namespace quiltavel::gui
