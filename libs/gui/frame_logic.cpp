#include <cmath>

#include <imgui.h>

#include "gui/frame.hpp"
#include "gui/i18n.hpp"
#include "gui/theme_palette.hpp"

namespace quiltavel::gui {

AppliedTheme effective_theme(std::string_view choice, std::optional<bool> system_dark) {
  if (choice == "light") return AppliedTheme::Light;
  if (choice == "dark") return AppliedTheme::Dark;
  if (system_dark) return *system_dark ? AppliedTheme::Dark : AppliedTheme::Light;
  return AppliedTheme::System;
}

float usable_system_scale(std::optional<float> native_pixels_per_point) {
  const float scale = native_pixels_per_point.value_or(1.0f);
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float interface_zoom_factor(std::optional<std::uint32_t> ui_scale, float system_scale) {
  if (!ui_scale) return 1.0f;
  return (static_cast<float>(*ui_scale) / 100.0f) / system_scale;
}

void apply_interface_language(const UiApp& app) {
  const UiLanguage* language = ui_language_by_tag(app.ui.language);
  set_current_ui_language(language != nullptr ? *language : english_language());
}

void ui_process_frame_events(UiApp& app, FrameIo& io) {
  apply_interface_language(app);

  // Theme. The windowing layer cannot tell the desktop's theme, so "system"
  // follows what the desktop-theme notices last said, else the light style.
  const AppliedTheme theme = effective_theme(app.ui.theme, app.system_dark);
  if (app.applied_theme != theme) {
    palette_visuals(theme == AppliedTheme::Dark ? dark_palette() : light_palette(), ImGui::GetStyle());
    app.applied_theme = theme;
  }

  // Interface scale.
  app.system_scale = usable_system_scale(io.viewport.native_pixels_per_point);
  if (io.viewport.native_pixels_per_point && app.pending_interface_size) {
    const float wanted = *app.pending_interface_size * app.system_scale;
    app.pending_interface_size.reset();
    if (std::isfinite(wanted)) {
      app.ui.ui_scale = static_cast<std::uint32_t>(std::clamp(std::round(wanted), 50.0f, 300.0f));
    } else {
      app.ui.ui_scale.reset();
    }
  }
  const float zoom = interface_zoom_factor(app.ui.ui_scale, app.system_scale);
  ImGuiIO& imgui_io = ImGui::GetIO();
  if (imgui_io.FontGlobalScale != zoom) imgui_io.FontGlobalScale = zoom;
}

}  // namespace quiltavel::gui
