#include "fonts/compiled_in.hpp"

#include <array>

// Symbols of the generated assembly file that embeds the font files.
extern "C" {
extern const std::uint8_t quiltavel_font_0_start[];
extern const std::uint8_t quiltavel_font_0_end[];
extern const std::uint8_t quiltavel_font_1_start[];
extern const std::uint8_t quiltavel_font_1_end[];
extern const std::uint8_t quiltavel_font_2_start[];
extern const std::uint8_t quiltavel_font_2_end[];
extern const std::uint8_t quiltavel_font_3_start[];
extern const std::uint8_t quiltavel_font_3_end[];
extern const std::uint8_t quiltavel_font_4_start[];
extern const std::uint8_t quiltavel_font_4_end[];
extern const std::uint8_t quiltavel_font_5_start[];
extern const std::uint8_t quiltavel_font_5_end[];
extern const std::uint8_t quiltavel_font_6_start[];
extern const std::uint8_t quiltavel_font_6_end[];
extern const std::uint8_t quiltavel_font_7_start[];
extern const std::uint8_t quiltavel_font_7_end[];
extern const std::uint8_t quiltavel_font_8_start[];
extern const std::uint8_t quiltavel_font_8_end[];
extern const std::uint8_t quiltavel_font_9_start[];
extern const std::uint8_t quiltavel_font_9_end[];
extern const std::uint8_t quiltavel_font_10_start[];
extern const std::uint8_t quiltavel_font_10_end[];
extern const std::uint8_t quiltavel_font_11_start[];
extern const std::uint8_t quiltavel_font_11_end[];
extern const std::uint8_t quiltavel_font_12_start[];
extern const std::uint8_t quiltavel_font_12_end[];
}

namespace quiltavel::fonts {

namespace {

std::span<const std::uint8_t> font_span(const std::uint8_t* start, const std::uint8_t* end) {
  return {start, static_cast<std::size_t>(end - start)};
}

}  // namespace

std::span<const std::span<const std::uint8_t>> compiled_in_fonts() {
  static const std::array<std::span<const std::uint8_t>, kCompiledInFontCount> kFonts = {
      font_span(quiltavel_font_0_start, quiltavel_font_0_end),
      font_span(quiltavel_font_1_start, quiltavel_font_1_end),
      font_span(quiltavel_font_2_start, quiltavel_font_2_end),
      font_span(quiltavel_font_3_start, quiltavel_font_3_end),
      font_span(quiltavel_font_4_start, quiltavel_font_4_end),
      font_span(quiltavel_font_5_start, quiltavel_font_5_end),
      font_span(quiltavel_font_6_start, quiltavel_font_6_end),
      font_span(quiltavel_font_7_start, quiltavel_font_7_end),
      font_span(quiltavel_font_8_start, quiltavel_font_8_end),
      font_span(quiltavel_font_9_start, quiltavel_font_9_end),
      font_span(quiltavel_font_10_start, quiltavel_font_10_end),
      font_span(quiltavel_font_11_start, quiltavel_font_11_end),
      font_span(quiltavel_font_12_start, quiltavel_font_12_end),
  };
  return kFonts;
}

}  // namespace quiltavel::fonts
