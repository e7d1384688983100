// The run markup of a text watermark: a VML word-art shape centred on the
// page, written at the start of every header.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "doc/settings.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"

namespace quiltavel::docx {

namespace {

// The first `count` characters of UTF-8 text, and how many there were.
std::pair<std::string_view, std::size_t> leading_characters(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  std::size_t chars = 0;
  while (bytes < text.size() && chars < count) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    ++chars;
  }
  return {text.substr(0, bytes), chars};
}

}  // namespace

std::optional<std::string> write_vml_watermark(const doc::Watermark& watermark, std::size_t sequence,
                                               float page_w, float page_h) {
  const auto [text, chars] = leading_characters(watermark.text, 200);
  if (trim_unicode_white_space(text).empty()) return std::nullopt;
  auto finite_clamp = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
  double extent = finite_clamp(page_w, 72.0f, 4000.0f);
  if (watermark.diagonal) {
    const double h = finite_clamp(page_h, 72.0f, 4000.0f);
    extent = std::sqrt(extent * extent + h * h);
  }
  const double width = std::clamp(extent / 2.0, 36.0, 2000.0);
  const double height = std::clamp(width / (static_cast<double>(chars) * 0.55), 12.0, 400.0);
  std::string font(leading_characters(watermark.font, 100).first);
  if (trim_unicode_white_space(font).empty()) font = "Aptos";
  const std::string shape_style = fmt::format(
      "position:absolute;margin-left:0;margin-top:0;width:{:.1f}pt;height:{:.1f}pt;{}z-index:-251654144;"
      "mso-position-horizontal:center;mso-position-horizontal-relative:margin;mso-position-vertical:center;"
      "mso-position-vertical-relative:margin",
      width, height, watermark.diagonal ? "rotation:315;" : "");
  const std::string text_style = "font-family:\"" + font + "\";font-size:1pt";
  std::string out =
      "<w:r><w:rPr><w:noProof/></w:rPr><w:pict><v:shapetype id=\"_x0000_t136\" coordsize=\"21600,21600\" "
      "o:spt=\"136\" path=\"m0,0l21600,0m0,21600l21600,21600e\"><v:path textpathok=\"t\"/><v:textpath on=\"t\" "
      "fitshape=\"t\"/></v:shapetype><v:shape id=\"PowerPlusWaterMarkObject";
  out += fmt::format("{}", sequence);
  out += "\" type=\"#_x0000_t136\" style=\"";
  out += escape_xml(shape_style);
  out += "\" o:allowincell=\"f\" fillcolor=\"#";
  out += rgb_hex(watermark.color);
  out += "\" stroked=\"f\">";
  if (watermark.semitransparent) out += "<v:fill opacity=\".5\"/>";
  out += "<v:textpath style=\"";
  out += escape_xml(text_style);
  out += "\" string=\"";
  out += escape_xml(text);
  out += "\"/></v:shape></w:pict></w:r>";
  return out;
}

}  // namespace quiltavel::docx
