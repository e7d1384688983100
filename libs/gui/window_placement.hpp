#pragma once

// Fitting a restored window to its monitor and recording the current
// placement of the main window.

#include <optional>
#include <utility>

#include "engine/prefs/ui_state.hpp"
#include "gui/frame_io.hpp"

namespace quiltavel::gui {

struct WindowFit {
  float width;
  float height;
  float x;
  float y;
};

// A new inner size and outer position when the restored window does not fit
// its monitor; none when it fits or nothing can be told.
std::optional<WindowFit> fit_window_to_monitor(const engine::WindowGeometry& restore, const ViewportInfo& viewport);

// The placement to keep for this frame.
std::optional<engine::WindowGeometry> capture_window_geometry(const std::optional<engine::WindowGeometry>& previous,
                                                              const ViewportInfo& viewport,
                                                              std::array<float, 2> screen_size);

}  // namespace quiltavel::gui
