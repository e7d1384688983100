#pragma once

// Cutting runs where right-to-left text meets left-to-right text, so that
// each right-to-left piece carries w:rtl and its language.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::doc {
struct StyleSheet;
}

namespace quiltavel::docx {

struct RunSegment {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  const doc::CharProps* props = nullptr;  // the run's own, or `owned`
  std::optional<doc::CharProps> owned;
};

// One segment per run for text without right-to-left characters; otherwise
// runs are cut at changes of bidirectional level parity and the odd pieces
// get rtl and a bidi language.
std::vector<RunSegment> split_bidi_segments(const doc::Paragraph& paragraph, bool rtl_paragraph,
                                            bool style_has_bidi_lang, const doc::StyleSheet& styles);

// Whether the paragraph style chain ("Normal" without one) over the defaults sets lang_bidi.
bool style_has_bidi_language(const doc::StyleSheet& styles, const std::optional<std::string>& style);

// Whether the text holds a character of a right-to-left script.
bool has_rtl_characters(std::string_view text);

// The language tag of the first right-to-left script character of the text.
std::optional<std::string> rtl_language_tag(std::string_view text);

}  // namespace quiltavel::docx
