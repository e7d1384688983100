#pragma once

// What the windowing layer tells the interface about the main window in a
// frame, and the commands the interface sends back to it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quiltavel::gui {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// The main window as the windowing layer sees it this frame, in points.
struct ViewportInfo {
  std::optional<Rect> inner;                    // client area on the desktop
  std::optional<Rect> outer;                    // with the frame
  std::optional<std::array<float, 2>> monitor;  // size of the window's monitor
  std::optional<float> native_pixels_per_point;
  bool minimized = false;
  bool maximized = false;
  std::optional<bool> fullscreen;
  bool focused = false;
  bool close_requested = false;
  std::optional<std::uint64_t> native_window;  // the X11 window id, when the window runs on X11
};

namespace viewport {
struct InnerSize {
  float width;
  float height;
};
struct OuterPosition {
  float x;
  float y;
};
struct Maximize {};
struct CancelClose {};
struct Close {};
struct Title {
  std::string text;
};
struct Fullscreen {
  bool on;
};
}  // namespace viewport

using ViewportCommand = std::variant<viewport::InnerSize, viewport::OuterPosition, viewport::Maximize,
                                     viewport::CancelClose, viewport::Close, viewport::Title, viewport::Fullscreen>;

// One frame's exchange with the windowing layer.
struct FrameIo {
  ViewportInfo viewport;
  std::array<float, 2> screen_size{0.0f, 0.0f};  // the root region, in points
  std::vector<std::string> dropped_files;
  std::vector<ViewportCommand> commands;
  std::vector<std::string> open_urls;  // links the interface asked to open this frame
  bool repaint_now = false;
  std::optional<double> repaint_after_ms;

  void send(ViewportCommand command) { commands.push_back(std::move(command)); }
  void request_repaint() { repaint_now = true; }
  void request_repaint_after(double ms) {
    repaint_after_ms = repaint_after_ms ? std::min(*repaint_after_ms, ms) : ms;
  }
};

}  // namespace quiltavel::gui
