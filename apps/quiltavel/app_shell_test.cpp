#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "quiltavel/desktop_app.hpp"
#include "quiltavel/graphics.hpp"
#include "quiltavel/profile.hpp"
#include "quiltavel/region.hpp"

namespace quiltavel::app::app_shell_test {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

fs::path fresh_folder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("quiltavel_app_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Graphics, BackendListsAndTexts) {
  struct Case {
    const char* text;
    const char* shown;
  };
  for (const Case& c : {Case{"dx12, GL", "Backends(GL | DX12)"}, Case{"vk,mtl,webgpu,noop", "Backends(NOOP | VULKAN | METAL | BROWSER_WEBGPU)"},
                        Case{"", "Backends(0x0)"}, Case{"direct3d,", "Backends(0x0)"}, Case{" OpenGL ", "Backends(GL)"},
                        Case{"gles,d3d12", "Backends(GL | DX12)"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(backend_set_text(parse_backend_list(c.text)), c.shown);
  }
  BackendSet chosen;
  choose_graphics_backend(chosen, std::nullopt);
  EXPECT_EQ(chosen, BackendSet::gl());
  choose_graphics_backend(chosen, BackendSet{BackendSet::Vulkan});
  EXPECT_EQ(chosen, BackendSet{BackendSet::Vulkan});
}

TEST(Region, SourcesInOrder) {
  const engine::Locale fr = engine::parse_locale("fr_FR.UTF-8");
  const std::expected<std::string, std::string> home_us = std::string("US");
  const std::expected<std::string, std::string> no_home = std::unexpected(std::string("none"));
  EXPECT_EQ(region_from(true, false, fr, home_us), engine::default_locale());
  EXPECT_EQ(region_from(true, true, fr, home_us).region, "FR");
  EXPECT_EQ(region_from(false, true, fr, home_us).region, "FR");
  EXPECT_EQ(region_from(false, false, fr, home_us).region, "US");
  EXPECT_EQ(region_from(false, false, fr, home_us).language, "fr");
  EXPECT_EQ(region_from(false, false, fr, no_home), fr);

  ScopedEnv no_prefs("QUILTAVEL_NO_PREFS", "");
  ScopedEnv region("QUILTAVEL_REGION", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(app_region(), engine::default_locale());
  ScopedEnv region_ch("QUILTAVEL_REGION", "de_CH");
  EXPECT_EQ(app_region().region, "CH");
}

TEST(Region, PreferredLanguagesAfterLang) {
  ScopedEnv no_prefs("QUILTAVEL_NO_PREFS", nullptr);
  ScopedEnv region("QUILTAVEL_REGION", nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv numeric("LC_NUMERIC", nullptr);
  ScopedEnv paper("LC_PAPER", nullptr);
  ScopedEnv measurement("LC_MEASUREMENT", nullptr);
  ScopedEnv lang("LANG", "C.UTF-8");
  ScopedEnv languages("LANGUAGE", "pt_BR:en");
  const engine::Locale l = app_region();
  EXPECT_EQ(l.language, "pt");
  EXPECT_EQ(l.region, "BR");
}

TEST(FirstDocument, TakesTheRegionsPaper) {
  const doc::Document a4 = first_document_for(engine::parse_locale("de_DE"));
  EXPECT_FLOAT_EQ(a4.last_section.page_w, 595.28f);
  EXPECT_FLOAT_EQ(a4.last_section.page_h, 841.89f);
  EXPECT_FLOAT_EQ(a4.last_section.margin_left, doc::Document::create().last_section.margin_left);
  const doc::Document letter = first_document_for(engine::default_locale());
  EXPECT_FLOAT_EQ(letter.last_section.page_w, 612.0f);
}

TEST(Profile, SafeReplace) {
  const fs::path dir = fresh_folder("replace");
  const fs::path target = dir / "ui.json";
  ASSERT_TRUE(replace_file_contents(target, "first").has_value());
  ASSERT_TRUE(replace_file_contents(target, "second").has_value());
  EXPECT_EQ(slurp(target), "second");
  EXPECT_FALSE(fs::exists(dir / (".ui.json." + std::to_string(::getpid()) + ".tmp")));

  // A target that is a folder cannot be replaced: the old one stays and no temporary file is left.
  const fs::path folder_target = dir / "taken";
  fs::create_directories(folder_target / "inside");
  const auto failed = replace_file_contents(folder_target, "x");
  ASSERT_FALSE(failed.has_value());
  EXPECT_FALSE(failed.error().empty());
  EXPECT_TRUE(fs::is_directory(folder_target));
  EXPECT_FALSE(fs::exists(dir / (".taken." + std::to_string(::getpid()) + ".tmp")));
  fs::remove_all(dir);
}

TEST(Profile, UiPrefsWrittenAndReadBack) {
  const fs::path dir = fresh_folder("prefs") / "nested";
  ScopedEnv profile("QUILTAVEL_LOCAL_PROFILE_DIR", dir.c_str());
  ScopedEnv no_prefs("QUILTAVEL_NO_PREFS", nullptr);
  EXPECT_EQ(ui_prefs_path(), dir / "ui.json");

  engine::UiState state;
  state.window = engine::WindowGeometry{std::array<float, 2>{20.0f, 30.0f}, 500.0f, 20000.0f, false, std::nullopt};
  state.theme = "dark";
  write_ui_prefs(state);
  const std::string text = slurp(dir / "ui.json");
  EXPECT_TRUE(text.starts_with("{\n  \"tab\": \"Home\","));
  EXPECT_NE(text.find("\"theme\": \"dark\""), std::string::npos);

  const auto placement = saved_window_placement();
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->width, 760.0f);
  EXPECT_EQ(placement->height, 16384.0f);
  EXPECT_EQ(placement->position, (std::array<float, 2>{20.0f, 30.0f}));

  {
    ScopedEnv off("QUILTAVEL_NO_PREFS", "");
    EXPECT_FALSE(saved_window_placement());
    state.theme = "light";
    write_ui_prefs(state);
    EXPECT_EQ(slurp(dir / "ui.json"), text);
  }
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace quiltavel::app::app_shell_test

#include <imgui.h>

namespace quiltavel::app::app_shell_test {
namespace {

// The application object's per-frame logic on a toolkit context without a window.
class DesktopAppFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
  }
  void TearDown() override { ImGui::DestroyContext(); }

  static gui::FrameIo frame_with_monitor(std::optional<std::array<float, 2>> monitor) {
    gui::FrameIo io;
    io.viewport.inner = gui::Rect{100, 130, 1000, 700};
    io.viewport.outer = gui::Rect{100, 100, 1000, 730};
    io.viewport.monitor = monitor;
    io.screen_size = {1000, 700};
    return io;
  }
};

TEST_F(DesktopAppFrames, RestoreRecentresOnceOnAnotherMonitor) {
  engine::WindowGeometry saved{std::array<float, 2>{50, 50}, 1000, 700, false, std::array<float, 2>{1920, 1080}};
  DesktopApp app(gui::ui_app_new({}), FileDialogService{}, doc::Document::create(), engine::default_locale(), saved);

  gui::FrameIo waiting = frame_with_monitor(std::nullopt);
  app.logic(waiting);
  EXPECT_TRUE(waiting.commands.empty());

  gui::FrameIo first = frame_with_monitor(std::array<float, 2>{2560, 1440});
  app.logic(first);
  ASSERT_EQ(first.commands.size(), 1u);
  const auto* moved = std::get_if<gui::viewport::OuterPosition>(&first.commands[0]);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->x, 780.0f);
  EXPECT_EQ(moved->y, 370.0f);
  ASSERT_TRUE(app.ui_app().ui.window);
  EXPECT_EQ(app.ui_app().ui.window->width, 1000.0f);

  gui::FrameIo second = frame_with_monitor(std::array<float, 2>{2560, 1440});
  app.logic(second);
  EXPECT_TRUE(second.commands.empty());
}

TEST_F(DesktopAppFrames, MaximizeSameMonitorAndLinks) {
  engine::WindowGeometry saved{std::array<float, 2>{50, 50}, 1000, 700, true, std::array<float, 2>{1920, 1080}};
  DesktopApp maximized(gui::ui_app_new({}), FileDialogService{}, doc::Document::create(), engine::default_locale(), saved);
  gui::FrameIo io = frame_with_monitor(std::array<float, 2>{1920, 1080});
  maximized.logic(io);
  ASSERT_EQ(io.commands.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<gui::viewport::Maximize>(io.commands[0]));

  saved.maximized = false;
  DesktopApp same(gui::ui_app_new({}), FileDialogService{}, doc::Document::create(), engine::default_locale(), saved);
  gui::FrameIo same_io = frame_with_monitor(std::array<float, 2>{1920.5f, 1080.5f});
  same_io.open_urls = {"https://example.org/", "https://example.com/"};
  same.logic(same_io);
  EXPECT_TRUE(same_io.commands.empty());
  EXPECT_TRUE(same_io.open_urls.empty());
  ASSERT_TRUE(same.ui_app().notice);
  EXPECT_EQ(same.ui_app().notice->text, kLinksDisabledNotice);

  same.ui_app().quit_confirmed = true;
  gui::FrameIo quitting = frame_with_monitor(std::array<float, 2>{1920, 1080});
  same.logic(quitting);
  ASSERT_EQ(quitting.commands.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<gui::viewport::Close>(quitting.commands[0]));
}

}  // namespace
}  // namespace quiltavel::app::app_shell_test
