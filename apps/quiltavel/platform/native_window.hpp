#pragma once

// The windowing layer: one main window on SDL2 with an OpenGL 3.3 core
// context, Dear ImGui drawing into it, and the loop that drives the
// application object every frame until the window closes.

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/frame_io.hpp"
#include "quiltavel/graphics.hpp"

namespace quiltavel::app::platform {

struct IconImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// The settings of the main window.
struct NativeOptions {
  std::string title = "Quiltavel Local";
  std::string app_id = "local.quiltavel.desktop";
  std::array<float, 2> inner_size{1440.0f, 920.0f};
  std::array<float, 2> min_inner_size{760.0f, 480.0f};
  std::optional<std::array<float, 2>> position;
  std::optional<bool> maximized;
  bool drag_and_drop = true;
  std::optional<IconImage> icon;
  BackendSet backends = BackendSet::gl();
};

// Asks the loop for a frame; callable from any thread.
class RepaintHandle {
 public:
  explicit RepaintHandle(std::uint32_t event_type) : event_type_(event_type) {}
  void request_repaint() const;

 private:
  std::uint32_t event_type_;
};

// What the loop drives.
class NativeApp {
 public:
  virtual ~NativeApp() = default;
  virtual void logic(gui::FrameIo& io) = 0;
  virtual void ui(gui::FrameIo& io) = 0;
  virtual void on_exit() = 0;
  // Premultiplied RGBA behind everything the interface draws.
  virtual std::array<float, 4> clear_color() const = 0;
};

struct CreationContext {
  std::shared_ptr<const RepaintHandle> repaint;
};

using AppCreator = std::function<std::unique_ptr<NativeApp>(CreationContext&)>;

// Opens the window, builds the application with `create` and runs the event
// loop until the window closes. The error is a description of what failed.
std::expected<void, std::string> run_native(std::string_view app_name, const NativeOptions& options,
                                            const AppCreator& create);

}  // namespace quiltavel::app::platform
