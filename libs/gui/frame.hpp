#pragma once

// The interface's two entries of every frame: the logic that runs first and
// the root that draws the whole window.

#include <optional>
#include <string_view>

#include "gui/frame_io.hpp"
#include "gui/ui_app.hpp"

namespace quiltavel::gui {

inline constexpr float kTitleBarHeight = 32.0f;
inline constexpr float kRibbonTabRowHeight = 30.0f;
inline constexpr float kRibbonBodyHeight = 92.0f;
inline constexpr float kStatusBarHeight = 24.0f;

// Start of every frame: theme and interface scale are brought in line with the
// interface state.
void ui_process_frame_events(UiApp& app, FrameIo& io);

// Makes the stored interface language current on this thread ("auto" and
// unknown tags give the default language).
void apply_interface_language(const UiApp& app);

// Draws the whole frame into the toolkit's current frame.
void ui_draw_frame(UiApp& app, FrameIo& io);

// The theme to apply for the stored choice ("light", "dark", "system") and
// what the desktop last reported; "system" stays System while that is unknown.
AppliedTheme effective_theme(std::string_view choice, std::optional<bool> system_dark);
// The toolkit's zoom: 1 for the automatic size, else the percentage over the
// display's own pixels per point.
float interface_zoom_factor(std::optional<std::uint32_t> ui_scale, float system_scale);
// The display's pixels per point made usable: 1 when unknown, not positive or not finite.
float usable_system_scale(std::optional<float> native_pixels_per_point);

}  // namespace quiltavel::gui
