#include "quiltavel/desktop_app.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/log.hpp"
#include "gui/frame.hpp"
#include "gui/window_placement.hpp"
#include "quiltavel/platform/clipboard.hpp"
#include "quiltavel/profile.hpp"
#include "quiltavel/region.hpp"

namespace quiltavel::app {
namespace {

constexpr const char* kAppTarget = "quiltavel";

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<engine::UiState> read_saved_ui_state() {
  if (no_prefs()) return std::nullopt;
  const auto path = ui_prefs_path();
  if (!path) return std::nullopt;
  const auto bytes = read_whole_file(*path);
  if (!bytes) return std::nullopt;
  return engine::ui_state_from_json(*bytes);
}

// Files named on the command line wait for the editing session, whose
// "file.open" reads them; until it exists each one is reported, with the
// system's reason when the file cannot be reached at all.
void report_unopened_file(const std::string& shown, const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    QLOG_WARN(kAppTarget, "{}: {}", shown, ec.message());
  } else if (!std::filesystem::is_regular_file(status)) {
    QLOG_WARN(kAppTarget, "{}: not a file", shown);
  } else {
    QLOG_WARN(kAppTarget, "{}: not opened: this build cannot open documents yet", shown);
  }
}

}  // namespace

DesktopApp::DesktopApp(gui::UiApp ui, FileDialogService file_dialogs, doc::Document first_document,
                       engine::Locale locale, std::optional<engine::WindowGeometry> restore)
    : ui_(std::move(ui)),
      file_dialogs_(std::move(file_dialogs)),
      first_document_(std::move(first_document)),
      locale_(std::move(locale)),
      restore_(std::move(restore)) {}

void DesktopApp::refuse_links(gui::FrameIo& io) {
  if (io.open_urls.empty()) return;
  io.open_urls.clear();
  ui_.set_notice(kLinksDisabledNotice);
}

void DesktopApp::logic(gui::FrameIo& io) {
  gui::ui_process_frame_events(ui_, io);
  refuse_links(io);
  native_file_dialog(file_dialogs_, io);

  const gui::ViewportInfo& vp = io.viewport;
  if (restore_) {
    if (auto fit = gui::fit_window_to_monitor(*restore_, vp)) {
      io.send(gui::viewport::InnerSize{fit->width, fit->height});
      io.send(gui::viewport::OuterPosition{fit->x, fit->y});
    }
  }
  ui_.ui.window = gui::capture_window_geometry(ui_.ui.window, vp, io.screen_size);

  bool maximize = false;
  if (restore_ && restore_->maximized && vp.monitor) maximize = true;
  if (restore_ && vp.monitor && std::isfinite((*vp.monitor)[0]) && std::isfinite((*vp.monitor)[1]) &&
      (*vp.monitor)[0] > 0.0f && (*vp.monitor)[1] > 0.0f) {
    const engine::WindowGeometry applied = *restore_;
    restore_.reset();
    if (applied.position && !applied.maximized && applied.monitor) {
      const float dx = (*vp.monitor)[0] - (*applied.monitor)[0];
      const float dy = (*vp.monitor)[1] - (*applied.monitor)[1];
      if (std::hypot(dx, dy) > 1.0f) {
        const auto half = [](float v) { return std::isnan(v) ? 0.0f : std::max(v / 2.0f, 0.0f); };
        io.send(gui::viewport::OuterPosition{half((*vp.monitor)[0] - applied.width),
                                             half((*vp.monitor)[1] - applied.height)});
      }
    }
  }
  if (maximize) io.send(gui::viewport::Maximize{});

  // Closing: with no document session and no print worker in this build there
  // is nothing unsaved to settle, so a requested close goes ahead.
  if (ui_.quit_confirmed) io.send(gui::viewport::Close{});
}

void DesktopApp::ui(gui::FrameIo& io) {
  gui::ui_draw_frame(ui_, io);
  refuse_links(io);
  native_file_dialog(file_dialogs_, io);
}

void DesktopApp::on_exit() { write_ui_prefs(ui_.ui); }

std::array<float, 4> DesktopApp::clear_color() const {
  return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
}

void write_ui_prefs(const engine::UiState& state) {
  if (no_prefs()) return;
  const auto path = ui_prefs_path();
  if (!path) return;
  const std::filesystem::path folder = path->parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      QLOG_WARN(kAppTarget, "preferences: cannot create {}: {}", path_as_text(folder), ec.message());
      return;
    }
  }
  std::string text;
  text.reserve(128);
  if (auto serialized = engine::serialize_ui_prefs(state, text); !serialized) {
    QLOG_WARN(kAppTarget, "preferences: cannot serialize: {}", serialized.error().text());
    return;
  }
  if (auto written = replace_file_contents(*path, text); !written)
    QLOG_WARN(kAppTarget, "preferences: cannot save {}: {}", path_as_text(*path), written.error());
}

std::optional<engine::WindowGeometry> saved_window_placement() {
  const auto state = read_saved_ui_state();
  if (!state || !state->window) return std::nullopt;
  return engine::checked_saved_window(*state->window);
}

doc::Document first_document_for(const engine::Locale& locale) {
  doc::Document document = doc::Document::create();
  const engine::PaperSize paper = engine::default_paper_for_locale(locale);
  document.last_section.page_w = paper.width;
  document.last_section.page_h = paper.height;
  return document;
}

std::unique_ptr<platform::NativeApp> create_app(platform::CreationContext& context, LaunchArgs args) {
  engine::Locale locale = app_region();

  if (args.sample) QLOG_INFO(kAppTarget, "the sample document is not part of this build; starting with a blank one");
  doc::Document document = first_document_for(locale);

  auto [request_file_dialog, file_dialogs] = new_file_dialog_service(context.repaint);

  // ---- Seam: the editing session. ----
  // Here the session is built around `document` and given `locale`; the
  // interface state below then takes the session, and the saved region
  // preference, the custom dictionary, the crash-recovery store, the start
  // screen and the "file.open" of every file argument follow as commands of
  // that session. Until then the document is held by the application object.

  gui::PlatformHooks hooks;
  hooks.request_file_dialog = std::move(request_file_dialog);
  hooks.clipboard_text = platform::clipboard_text;
  gui::UiApp ui = gui::ui_app_new(std::move(hooks));
  if (auto saved = read_saved_ui_state()) ui.ui = std::move(*saved);
  ui.ui.window = args.window;

  for (const std::string& file : args.files) report_unopened_file(file, std::filesystem::path(file));
  for (const std::string& raw : args.raw_paths) report_unopened_file(path_as_text(raw), std::filesystem::path(raw));

  return std::make_unique<DesktopApp>(std::move(ui), std::move(file_dialogs), std::move(document), std::move(locale),
                                      std::move(args.window));
}

}  // namespace quiltavel::app
