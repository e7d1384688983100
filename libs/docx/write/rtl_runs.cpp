#include "docx/write/rtl_runs.hpp"

#include <unicode/ubidi.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/utf8.hpp"
#include "doc/style_sheet.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

bool is_rtl_char(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

bool has_rtl_characters(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Every right-to-left character is encoded with a lead byte of 0xD6 or above.
    if (static_cast<unsigned char>(text[pos]) < 0xD6) {
      ++pos;
      continue;
    }
    if (is_rtl_char(base::decode_utf8(text, pos))) return true;
  }
  return false;
}

namespace {

bool is_boundary(std::string_view text, std::uint64_t offset) {
  if (offset > text.size()) return false;
  return offset == text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// The embedding level of every byte, from the bidirectional algorithm; empty on failure.
std::vector<std::uint8_t> byte_levels(std::string_view text, bool rtl_paragraph) {
  std::vector<UChar> utf16;
  std::vector<std::size_t> unit_to_byte;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = base::decode_utf8(text, pos);
    if (c > 0xFFFF) {
      utf16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
      utf16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      unit_to_byte.push_back(start);
      unit_to_byte.push_back(start);
    } else {
      utf16.push_back(static_cast<UChar>(c));
      unit_to_byte.push_back(start);
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(static_cast<int32_t>(utf16.size()), 0, &status),
                                                      &ubidi_close);
  if (U_FAILURE(status) || !bidi) return {};
  ubidi_setPara(bidi.get(), utf16.data(), static_cast<int32_t>(utf16.size()), rtl_paragraph ? 1 : 0, nullptr,
                &status);
  if (U_FAILURE(status)) return {};
  const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || !levels) return {};
  std::vector<std::uint8_t> result(text.size(), rtl_paragraph ? 1 : 0);
  for (std::size_t unit = 0; unit < unit_to_byte.size(); ++unit) {
    const std::size_t byte = unit_to_byte[unit];
    std::size_t next = byte;
    base::decode_utf8(text, next);
    for (std::size_t b = byte; b < next; ++b) result[b] = levels[unit];
  }
  return result;
}

bool style_chain_sets_bidi_lang(const doc::StyleSheet& styles, std::string_view style) {
  for (const doc::Style* s : styles.based_on_chain(style)) {
    if (s->chr.lang_bidi) return true;
  }
  return false;
}

bool recognised_rtl_language(std::string_view lang) {
  const std::size_t cut = lang.find_first_of("-_");
  const std::string primary = ascii_lower(lang.substr(0, cut));
  constexpr std::array<std::string_view, 13> kLanguages = {"he", "iw", "yi", "ar", "fa", "ur", "ps",
                                                           "sd", "ug", "dv", "ku", "ckb", "syr"};
  return std::find(kLanguages.begin(), kLanguages.end(), primary) != kLanguages.end();
}

void mark_rtl(doc::CharProps& props, const std::optional<std::string>& language) {
  if (!props.rtl) props.rtl = true;
  if (language && !props.lang_bidi) props.lang_bidi = *language;
}

}  // namespace

std::optional<std::string> rtl_language_tag(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = base::decode_utf8(text, pos);
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return "he-IL";
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
      return "ar-SA";
    }
    if (c >= 0x0700 && c <= 0x074F) return "syr-SY";
    if (c >= 0x0780 && c <= 0x07BF) return "dv-MV";
  }
  return std::nullopt;
}

bool style_has_bidi_language(const doc::StyleSheet& styles, const std::optional<std::string>& style) {
  const auto [para, chr] =
      styles.apply_para_style_chain(style ? std::string_view(*style) : std::string_view("Normal"), styles.default_para,
                                    styles.default_chr);
  (void)para;
  return chr.lang_bidi.has_value();
}

std::vector<RunSegment> split_bidi_segments(const doc::Paragraph& paragraph, bool rtl_paragraph,
                                            bool style_has_bidi_lang, const doc::StyleSheet& styles) {
  std::vector<RunSegment> segments;
  const std::string_view text = paragraph.text;
  std::uint64_t start = 0;
  auto own = [&](const doc::Run& run, std::uint64_t from, std::uint64_t to) {
    segments.push_back(RunSegment{from, to, &run.props, std::nullopt});
  };
  if (!has_rtl_characters(text)) {
    for (const doc::Run& run : paragraph.runs) {
      own(run, start, start + run.len);
      start += run.len;
    }
    return segments;
  }
  const std::vector<std::uint8_t> levels = byte_levels(text, rtl_paragraph);
  const std::optional<std::string> paragraph_tag = rtl_language_tag(text);
  for (const doc::Run& run : paragraph.runs) {
    const std::uint64_t end = start + run.len;
    if (levels.empty() || !is_boundary(text, start) || !is_boundary(text, end) || end > text.size() ||
        run.props.rtl.has_value()) {
      own(run, start, end);
      start = end;
      continue;
    }
    const bool known = run.props.lang_bidi || style_has_bidi_lang ||
                       (run.props.style && style_chain_sets_bidi_lang(styles, *run.props.style));
    std::uint64_t piece_start = start;
    auto finish_piece = [&](std::uint64_t piece_end) {
      if (piece_end <= piece_start) return;
      if (levels[piece_start] % 2 == 0) {
        own(run, piece_start, piece_end);
      } else {
        std::optional<std::string> language;
        if (!known) {
          if (run.props.lang && recognised_rtl_language(*run.props.lang)) {
            language = std::string(*run.props.lang);
          } else {
            language = rtl_language_tag(text.substr(piece_start, piece_end - piece_start));
            if (!language) language = paragraph_tag;
          }
        }
        doc::CharProps props = run.props;
        mark_rtl(props, language);
        if (props.fmt_change) mark_rtl(props.fmt_change->old, language);
        segments.push_back(RunSegment{piece_start, piece_end, nullptr, std::move(props)});
      }
      piece_start = piece_end;
    };
    std::size_t pos = start;
    while (pos < end) {
      const std::size_t char_start = pos;
      base::decode_utf8(text, pos);
      if (char_start > piece_start && levels[char_start] % 2 != levels[piece_start] % 2) finish_piece(char_start);
    }
    finish_piece(end);
    start = end;
  }
  for (RunSegment& segment : segments) {
    if (segment.owned) segment.props = &*segment.owned;
  }
  return segments;
}

}  // namespace quiltavel::docx
