#include "gui/frame.hpp"

#include <imgui.h>

#include <gtest/gtest.h>

#include "gui/i18n.hpp"
#include "gui/theme_palette.hpp"

namespace quiltavel::gui::frame_test {
namespace {

// A toolkit context without a window: frames are built and rendered into
// draw lists that nobody presents.
class HeadlessToolkit : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1440.0f, 920.0f);
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  void TearDown() override { ImGui::DestroyContext(); }

  FrameIo run_frame(UiApp& app) {
    FrameIo io;
    io.screen_size = {1440.0f, 920.0f};
    ImGui::NewFrame();
    ui_process_frame_events(app, io);
    ui_draw_frame(app, io);
    ImGui::Render();
    return io;
  }
};

TEST_F(HeadlessToolkit, WarmUpThenTitleOnce) {
  UiApp app = ui_app_new({});
  for (int i = 0; i < 2; ++i) {
    const FrameIo io = run_frame(app);
    EXPECT_TRUE(io.repaint_now);
    EXPECT_TRUE(io.commands.empty());
    EXPECT_EQ(ImGui::GetDrawData()->TotalVtxCount, 0);
  }
  const FrameIo third = run_frame(app);
  ASSERT_EQ(third.commands.size(), 1u);
  EXPECT_EQ(std::get<viewport::Title>(third.commands[0]).text, "Quiltavel Local");
  EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
  EXPECT_TRUE(run_frame(app).commands.empty());
}

TEST_F(HeadlessToolkit, ThemeScaleAndLanguageFollowTheState) {
  UiApp app = ui_app_new({});
  app.ui.language = "tr";
  run_frame(app);
  EXPECT_EQ(current_ui_language().tag, "tr");
  app.ui.language = "auto";
  app.ui.theme = "dark";
  run_frame(app);
  EXPECT_EQ(app.applied_theme, AppliedTheme::Dark);
  EXPECT_EQ(current_ui_language().tag, "en");
  const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
  EXPECT_NEAR(bg.x, 0x2B / 255.0f, 1e-6);

  app.ui.ui_scale = 150u;
  FrameIo io;
  io.viewport.native_pixels_per_point = 2.0f;
  ImGui::NewFrame();
  ui_process_frame_events(app, io);
  ImGui::EndFrame();
  EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 0.75f);

  app.pending_interface_size = 125.0f;
  ImGui::NewFrame();
  ui_process_frame_events(app, io);
  ImGui::EndFrame();
  EXPECT_EQ(app.ui.ui_scale, 250u);
  EXPECT_FALSE(app.pending_interface_size);
}

TEST(FrameRules, ThemeScaleAndTitle) {
  EXPECT_EQ(effective_theme("light", true), AppliedTheme::Light);
  EXPECT_EQ(effective_theme("dark", false), AppliedTheme::Dark);
  EXPECT_EQ(effective_theme("system", true), AppliedTheme::Dark);
  EXPECT_EQ(effective_theme("system", std::nullopt), AppliedTheme::System);
  EXPECT_EQ(interface_zoom_factor(std::nullopt, 2.0f), 1.0f);
  EXPECT_EQ(interface_zoom_factor(200u, 2.0f), 1.0f);
  EXPECT_EQ(usable_system_scale(std::nullopt), 1.0f);
  EXPECT_EQ(usable_system_scale(-1.0f), 1.0f);
  EXPECT_EQ(usable_system_scale(1.5f), 1.5f);
  EXPECT_EQ(window_title_for(std::nullopt, true), "Quiltavel Local");
  EXPECT_EQ(window_title_for("Document1", true), "Document1 \u2022 - Quiltavel Local");
  EXPECT_EQ(window_title_for("a.docx", false), "a.docx - Quiltavel Local");
}

TEST(ThemePalette, StoredBytes) {
  EXPECT_EQ(light_palette().selection_bg, (PaletteColor{17, 26, 62, 72}));
  EXPECT_EQ(light_palette().canvas_bg, (PaletteColor{0xE6, 0xE6, 0xE6, 255}));
  EXPECT_EQ(dark_palette().canvas_bg, (PaletteColor{0x14, 0x14, 0x14, 255}));
  EXPECT_EQ(dark_palette().hover_bg, (PaletteColor{0x3D, 0x3D, 0x3D, 255}));
  EXPECT_EQ(dark_palette().author_colors_fixed[0], light_palette().author_colors[0]);
  EXPECT_EQ(light_palette().on_danger, (PaletteColor{0xFF, 0xFF, 0xFF, 255}));
  EXPECT_TRUE(dark_palette().dark);
  EXPECT_FALSE(light_palette().dark);
}

TEST(UiAppNotice, ShownForSixSeconds) {
  UiApp app = ui_app_new({});
  app.set_notice("Hello");
  ASSERT_TRUE(app.notice);
  EXPECT_EQ(app.visible_notice(app.notice->set_at_ms + 5999.0)->text, "Hello");
  EXPECT_EQ(app.visible_notice(app.notice->set_at_ms + 6000.0), nullptr);
  EXPECT_GT(now_ms(), 1.7e12);
}

}  // namespace
}  // namespace quiltavel::gui::frame_test
