#include "gui/theme_palette.hpp"

#include <imgui.h>

namespace quiltavel::gui {
namespace {

constexpr ThemePalette kLightPalette{
    PaletteColor{0xF0, 0xF0, 0xF0, 255},
    PaletteColor{0xF9, 0xF9, 0xF9, 255},
    PaletteColor{0xF0, 0xF0, 0xF0, 255},
    PaletteColor{0xE6, 0xE6, 0xE6, 255},
    PaletteColor{0xFA, 0xFA, 0xFA, 255},
    PaletteColor{0xE1, 0xE1, 0xE1, 255},
    PaletteColor{0xC8, 0xC8, 0xC8, 255},
    PaletteColor{0x24, 0x24, 0x24, 255},
    PaletteColor{0x61, 0x61, 0x61, 255},
    PaletteColor{0xA8, 0xA8, 0xA8, 255},
    PaletteColor{0x42, 0x42, 0x42, 255},
    PaletteColor{0xE6, 0xE6, 0xE6, 255},
    PaletteColor{0xD6, 0xD6, 0xD6, 255},
    PaletteColor{0xDD, 0xE3, 0xF8, 255},
    PaletteColor{0x3B, 0x5B, 0xDB, 255},
    PaletteColor{0x2B, 0x47, 0xB5, 255},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0x8A, 0x8A, 0x8A, 255},
    PaletteColor{0x70, 0x70, 0x70, 255},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0xD4, 0xD4, 0xD4, 255},
    PaletteColor{0x70, 0x70, 0x70, 255},
    PaletteColor{0xF0, 0xF0, 0xF0, 255},
    PaletteColor{0x11, 0x1A, 0x3E, 72},
    PaletteColor{0x90, 0x7E, 0x22, 144},
    PaletteColor{0x00, 0x00, 0x00, 34},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0x00, 0x00, 0x00, 40},
    PaletteColor{0xC0, 0x28, 0x8C, 255},
    PaletteColor{0x00, 0x00, 0x00, 255},
    PaletteColor{0x2A, 0x2A, 0x2A, 224},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0xF3, 0xF3, 0xF3, 255},
    PaletteColor{0xE0, 0xE0, 0xE0, 255},
    PaletteColor{0x1B, 0x6B, 0x42, 255},
    {{PaletteColor{0x2F, 0x6F, 0xD0, 255}, PaletteColor{0xB0, 0x3A, 0x2E, 255}, PaletteColor{0x2E, 0x7D, 0x32, 255}, PaletteColor{0x8E, 0x44, 0xAD, 255}, PaletteColor{0xE0, 0x7B, 0x1F, 255}}},
    {{PaletteColor{0x2F, 0x6F, 0xD0, 255}, PaletteColor{0xB0, 0x3A, 0x2E, 255}, PaletteColor{0x2E, 0x7D, 0x32, 255}, PaletteColor{0x8E, 0x44, 0xAD, 255}, PaletteColor{0xE0, 0x7B, 0x1F, 255}}},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    PaletteColor{0x2F, 0x6F, 0xD0, 255},
    PaletteColor{0xD1, 0x3B, 0x3B, 255},
    PaletteColor{0x2E, 0x8B, 0x57, 255},
    PaletteColor{0xE0, 0x7B, 0x1F, 255},
    PaletteColor{0xC4, 0x2B, 0x1C, 255},
    PaletteColor{0xA6, 0x23, 0x16, 255},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    false};

constexpr ThemePalette kDarkPalette{
    PaletteColor{0x1F, 0x1F, 0x1F, 255},
    PaletteColor{0x29, 0x29, 0x29, 255},
    PaletteColor{0x1F, 0x1F, 0x1F, 255},
    PaletteColor{0x14, 0x14, 0x14, 255},
    PaletteColor{0x26, 0x26, 0x26, 255},
    PaletteColor{0x3A, 0x3A, 0x3A, 255},
    PaletteColor{0x55, 0x55, 0x55, 255},
    PaletteColor{0xEE, 0xEE, 0xEE, 255},
    PaletteColor{0xC8, 0xC8, 0xC8, 255},
    PaletteColor{0x6A, 0x6A, 0x6A, 255},
    PaletteColor{0xDD, 0xDD, 0xDD, 255},
    PaletteColor{0x3D, 0x3D, 0x3D, 255},
    PaletteColor{0x4A, 0x4A, 0x4A, 255},
    PaletteColor{0x2E, 0x3A, 0x66, 255},
    PaletteColor{0x7A, 0x93, 0xF0, 255},
    PaletteColor{0x9C, 0xB0, 0xF5, 255},
    PaletteColor{0x11, 0x16, 0x2E, 255},
    PaletteColor{0x1E, 0x1E, 0x1E, 255},
    PaletteColor{0x7A, 0x7A, 0x7A, 255},
    PaletteColor{0xA0, 0xA0, 0xA0, 255},
    PaletteColor{0x45, 0x45, 0x45, 255},
    PaletteColor{0x2E, 0x2E, 0x2E, 255},
    PaletteColor{0xB4, 0xB4, 0xB4, 255},
    PaletteColor{0x1F, 0x1F, 0x1F, 255},
    PaletteColor{0x29, 0x31, 0x50, 85},
    PaletteColor{0x58, 0x4A, 0x00, 112},
    PaletteColor{0x00, 0x00, 0x00, 96},
    PaletteColor{0xF2, 0xF2, 0xF2, 255},
    PaletteColor{0x00, 0x00, 0x00, 90},
    PaletteColor{0xE0, 0x4C, 0xB0, 255},
    PaletteColor{0x00, 0x00, 0x00, 255},
    PaletteColor{0x2A, 0x2A, 0x2A, 224},
    PaletteColor{0x2B, 0x2B, 0x2B, 255},
    PaletteColor{0x1B, 0x1B, 0x1B, 255},
    PaletteColor{0x3A, 0x3A, 0x3A, 255},
    PaletteColor{0x5B, 0xC0, 0x8A, 255},
    {{PaletteColor{0x7F, 0xA8, 0xF2, 255}, PaletteColor{0xE5, 0x78, 0x6B, 255}, PaletteColor{0x6F, 0xBF, 0x73, 255}, PaletteColor{0xC0, 0x8F, 0xE0, 255}, PaletteColor{0xF0, 0xA0, 0x50, 255}}},
    {{PaletteColor{0x2F, 0x6F, 0xD0, 255}, PaletteColor{0xB0, 0x3A, 0x2E, 255}, PaletteColor{0x2E, 0x7D, 0x32, 255}, PaletteColor{0x8E, 0x44, 0xAD, 255}, PaletteColor{0xE0, 0x7B, 0x1F, 255}}},
    PaletteColor{0x2B, 0x2B, 0x2B, 255},
    PaletteColor{0x6C, 0x9B, 0xEA, 255},
    PaletteColor{0xEE, 0x6A, 0x6A, 255},
    PaletteColor{0x5B, 0xC0, 0x8A, 255},
    PaletteColor{0xF0, 0xA0, 0x50, 255},
    PaletteColor{0xD6, 0x3C, 0x2C, 255},
    PaletteColor{0xB3, 0x30, 0x23, 255},
    PaletteColor{0xFF, 0xFF, 0xFF, 255},
    true};

ImVec4 palette_vec(PaletteColor c) {
  if (c.a == 0) return ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
  const float a = static_cast<float>(c.a) / 255.0f;
  return ImVec4(static_cast<float>(c.r) / 255.0f / a, static_cast<float>(c.g) / 255.0f / a,
                static_cast<float>(c.b) / 255.0f / a, a);
}

}  // namespace

std::uint32_t PaletteColor::to_draw_color() const { return ImGui::ColorConvertFloat4ToU32(palette_vec(*this)); }

const ThemePalette& light_palette() { return kLightPalette; }
const ThemePalette& dark_palette() { return kDarkPalette; }

void palette_visuals(const ThemePalette& p, ImGuiStyle& style) {
  if (p.dark) {
    ImGui::StyleColorsDark(&style);
  } else {
    ImGui::StyleColorsLight(&style);
  }
  ImVec4* c = style.Colors;
  c[ImGuiCol_ChildBg] = palette_vec(p.panel_bg);
  c[ImGuiCol_WindowBg] = palette_vec(p.window_fill);
  c[ImGuiCol_PopupBg] = palette_vec(p.window_fill);
  c[ImGuiCol_MenuBarBg] = palette_vec(p.panel_bg);
  c[ImGuiCol_Border] = palette_vec(p.border);
  c[ImGuiCol_Text] = palette_vec(p.text);
  c[ImGuiCol_TextDisabled] = palette_vec(p.text_disabled);
  c[ImGuiCol_FrameBg] = palette_vec(p.input_bg);
  c[ImGuiCol_FrameBgHovered] = palette_vec(p.hover_bg);
  c[ImGuiCol_FrameBgActive] = palette_vec(p.pressed_bg);
  c[ImGuiCol_Button] = palette_vec(p.input_bg);
  c[ImGuiCol_ButtonHovered] = palette_vec(p.hover_bg);
  c[ImGuiCol_ButtonActive] = palette_vec(p.pressed_bg);
  c[ImGuiCol_Header] = palette_vec(p.selected_bg);
  c[ImGuiCol_HeaderHovered] = palette_vec(p.hover_bg);
  c[ImGuiCol_HeaderActive] = palette_vec(p.pressed_bg);
  c[ImGuiCol_TextSelectedBg] = palette_vec(p.selection_bg);
  c[ImGuiCol_Separator] = palette_vec(p.separator);
  c[ImGuiCol_CheckMark] = palette_vec(p.accent);
  c[ImGuiCol_NavHighlight] = palette_vec(p.accent);
  style.WindowBorderSize = 1.0f;
  style.FrameBorderSize = 1.0f;
  style.WindowRounding = 8.0f;
  style.PopupRounding = 6.0f;
  style.FrameRounding = 4.0f;
  style.GrabRounding = 4.0f;
}

}  // namespace quiltavel::gui
