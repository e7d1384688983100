#include <imgui.h>

#include "gui/frame.hpp"
#include "gui/theme_palette.hpp"

namespace quiltavel::gui {
namespace {

constexpr ImGuiWindowFlags kFrameBandFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;

const ThemePalette& current_palette(const UiApp& app) {
  return app.applied_theme == AppliedTheme::Dark ? dark_palette() : light_palette();
}

// A borderless band of the main window filled with one colour.
bool begin_frame_band(const char* id, float y, float height, float width, PaletteColor fill) {
  ImGui::SetNextWindowPos(ImVec2(0.0f, y));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, fill.to_draw_color());
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  const bool open = ImGui::Begin(id, nullptr, kFrameBandFlags);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor();
  return open;
}

void draw_separator_line(float y, float width, PaletteColor color) {
  ImGui::GetWindowDrawList()->AddLine(ImVec2(0.0f, y), ImVec2(width, y), color.to_draw_color(), 1.0f);
}

void draw_title_bar(const std::string& title, const ThemePalette& p, float width) {
  if (begin_frame_band("##title_bar", 0.0f, kTitleBarHeight, width, p.window_bg)) {
    const ImVec2 size = ImGui::CalcTextSize(title.c_str());
    ImGui::GetWindowDrawList()->AddText(ImVec2((width - size.x) / 2.0f, (kTitleBarHeight - size.y) / 2.0f),
                                        p.text.to_draw_color(), title.c_str());
  }
  ImGui::End();
}

void draw_ribbon_area(const ThemePalette& p, float width) {
  if (begin_frame_band("##ribbon_tabs", kTitleBarHeight, kRibbonTabRowHeight, width, p.tab_strip_bg)) {
  }
  ImGui::End();
  const float body_top = kTitleBarHeight + kRibbonTabRowHeight;
  if (begin_frame_band("##ribbon_body", body_top, kRibbonBodyHeight, width, p.panel_bg)) {
    draw_separator_line(body_top, width, p.separator);
    draw_separator_line(body_top + kRibbonBodyHeight - 1.0f, width, p.separator);
  }
  ImGui::End();
}

void draw_status_bar(const UiApp& app, const ThemePalette& p, float width, float height, double now) {
  const float top = height - kStatusBarHeight;
  if (begin_frame_band("##status_bar", top, kStatusBarHeight, width, p.status_bg)) {
    draw_separator_line(top, width, p.separator);
    if (const Notice* notice = app.visible_notice(now)) {
      const ImVec2 size = ImGui::CalcTextSize(notice->text.c_str());
      ImGui::GetWindowDrawList()->AddText(ImVec2(10.0f, top + (kStatusBarHeight - size.y) / 2.0f),
                                          p.text_secondary.to_draw_color(), notice->text.c_str());
    }
  }
  ImGui::End();
}

void draw_central_area(const ThemePalette& p, float width, float height) {
  const float top = kTitleBarHeight + kRibbonTabRowHeight + kRibbonBodyHeight;
  const float bottom = height - kStatusBarHeight;
  if (bottom <= top) return;
  if (begin_frame_band("##central_area", top, bottom - top, width, p.canvas_bg)) {
  }
  ImGui::End();
}

}  // namespace

void ui_draw_frame(UiApp& app, FrameIo& io) {
  const double start = now_ms();
  apply_interface_language(app);

  // The first two frames draw nothing and ask for the next one at once.
  if (app.frame_count < 2) {
    ++app.frame_count;
    io.request_repaint();
    return;
  }

  const ThemePalette& palette = current_palette(app);
  const float width = io.screen_size[0];
  const float height = io.screen_size[1];

  // No document is open until the editing session joins the interface: the
  // title bar, the ribbon area, the status bar and an empty central area.
  const std::string title = window_title_for(std::nullopt, false);
  draw_title_bar(title, palette, width);
  draw_ribbon_area(palette, width);
  draw_status_bar(app, palette, width, height, start);
  draw_central_area(palette, width, height);

  if (title != app.window_title) {
    io.send(viewport::Title{title});
    app.window_title = title;
  }

  if (app.notice) {
    const double left = kNoticeDurationMs - (start - app.notice->set_at_ms);
    if (left > 0.0) io.request_repaint_after(left);
  }
  app.last_frame_ms = now_ms() - start;
}

}  // namespace quiltavel::gui
