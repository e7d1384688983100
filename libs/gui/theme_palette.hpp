#pragma once

// The interface's two fixed colour sets, light and dark, and their use as the
// toolkit's visual style.

#include <array>
#include <cstdint>

struct ImGuiStyle;

namespace quiltavel::gui {

// Red, green, blue and alpha bytes, the colour channels premultiplied by alpha.
struct PaletteColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  bool operator==(const PaletteColor&) const = default;
  // Packed for the toolkit's draw lists, which take straight alpha.
  std::uint32_t to_draw_color() const;
};

struct ThemePalette {
  PaletteColor window_bg;
  PaletteColor panel_bg;
  PaletteColor tab_strip_bg;
  PaletteColor canvas_bg;
  PaletteColor faint_bg;
  PaletteColor separator;
  PaletteColor border;
  PaletteColor text;
  PaletteColor text_secondary;
  PaletteColor text_disabled;
  PaletteColor icon;
  PaletteColor hover_bg;
  PaletteColor pressed_bg;
  PaletteColor selected_bg;
  PaletteColor accent;
  PaletteColor link;
  PaletteColor on_accent;
  PaletteColor input_bg;
  PaletteColor input_border;
  PaletteColor group_label;
  PaletteColor ruler_bg;
  PaletteColor ruler_shade;
  PaletteColor ruler_marks;
  PaletteColor status_bg;
  PaletteColor selection_bg;
  PaletteColor highlight_fill;
  PaletteColor shadow;
  PaletteColor sheet;
  PaletteColor shadow_strong;
  PaletteColor magenta;
  PaletteColor black;
  PaletteColor overlay_bg;
  PaletteColor card_bg;
  PaletteColor markup_bg;
  PaletteColor card_border;
  PaletteColor green;
  std::array<PaletteColor, 5> author_colors;
  std::array<PaletteColor, 5> author_colors_fixed;
  PaletteColor window_fill;
  PaletteColor info;
  PaletteColor error;
  PaletteColor success;
  PaletteColor warning;
  PaletteColor danger_bg;
  PaletteColor danger_pressed_bg;
  PaletteColor on_danger;
  bool dark = false;
};

const ThemePalette& light_palette();
const ThemePalette& dark_palette();

// The toolkit's style for a palette, starting from the toolkit's own light or
// dark colours.
void palette_visuals(const ThemePalette& palette, ImGuiStyle& style);

}  // namespace quiltavel::gui
