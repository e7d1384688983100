#pragma once

// The application object that the windowing layer drives every frame, and
// the creator that builds it before the first frame.

#include <memory>
#include <optional>

#include "doc/document.hpp"
#include "engine/prefs/locale.hpp"
#include "engine/prefs/ui_state.hpp"
#include "gui/ui_app.hpp"
#include "quiltavel/command_line.hpp"
#include "quiltavel/file_dialogs.hpp"
#include "quiltavel/platform/native_window.hpp"

namespace quiltavel::app {

inline constexpr const char* kLinksDisabledNotice =
    "External links are disabled in Quiltavel Local. Copy the address to open it yourself.";

class DesktopApp final : public platform::NativeApp {
 public:
  DesktopApp(gui::UiApp ui, FileDialogService file_dialogs, doc::Document first_document, engine::Locale locale,
             std::optional<engine::WindowGeometry> restore);

  void logic(gui::FrameIo& io) override;
  void ui(gui::FrameIo& io) override;
  void on_exit() override;
  std::array<float, 4> clear_color() const override;

  gui::UiApp& ui_app() { return ui_; }
  const doc::Document& first_document() const { return first_document_; }
  const engine::Locale& locale() const { return locale_; }

 private:
  void refuse_links(gui::FrameIo& io);

  gui::UiApp ui_;
  FileDialogService file_dialogs_;
  // The document the editing session is to be built around; held here until
  // the session exists (see create_app).
  doc::Document first_document_;
  engine::Locale locale_;
  std::optional<engine::WindowGeometry> restore_;
};

// The first document: the region's paper on a new blank document.
doc::Document first_document_for(const engine::Locale& locale);

// Builds the application object: region, first document, interface state
// restored from "ui.json", the command line's files.
std::unique_ptr<platform::NativeApp> create_app(platform::CreationContext& context, LaunchArgs args);

// The saved placement read from "ui.json" for the window options (none when
// QUILTAVEL_NO_PREFS is present, the file is missing or the placement unusable).
std::optional<engine::WindowGeometry> saved_window_placement();

// Writes the interface state to "ui.json" safely, unless QUILTAVEL_NO_PREFS is
// present or there is no profile folder. Failures are logged warnings.
void write_ui_prefs(const engine::UiState& state);

}  // namespace quiltavel::app
