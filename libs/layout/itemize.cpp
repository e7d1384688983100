// Itemisation of a stretch of text: the faces of its characters and the cut
// into items, each of which is then shaped (shaping.cpp).

#include "layout/itemize.hpp"

#include <algorithm>

#include <unicode/uchar.h>

#include "base/unicode_ranges.hpp"
#include "base/utf8.hpp"
#include "fonts/face_registry.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "fonts/metric_families.hpp"
#include "fonts/names.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

namespace {

bool in(char32_t ch, char32_t lo, char32_t hi) { return ch >= lo && ch <= hi; }

bool is_c1_control(char32_t ch) { return in(ch, 0x7F, 0x9F); }

bool is_white_or_control(char32_t ch) {
  return ch < 0x20 || ch == 0x20 || is_c1_control(ch) || ch == 0xAD ||
         u_isUWhiteSpace(static_cast<UChar32>(ch));
}

bool is_scalar(std::uint32_t u) { return u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF); }

bool maps(const fonts::FontFace* face, char32_t ch) { return face && face->glyph_for_char(ch); }

// Whether some face can draw `u`: the symbol face or a fallback face.
bool drawable(const fonts::FontFace* face, char32_t u) {
  if (maps(face, u)) return true;
  std::uint32_t excluded = face ? face->id() : fonts::kNoExcludedFace;
  return fonts::font_db().face_for(u, excluded, false, false) != nullptr;
}

const fonts::FontFace* registered(const fonts::FaceRef& face) {
  return face ? &fonts::face_registry_get(face) : nullptr;
}

bool same_face(const fonts::FontFace* a, const fonts::FontFace* b) {
  if (!a || !b) return a == b;
  return a->id() == b->id();
}

bool is_lowercase_letter_char(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return true;
  return ch >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_LOWERCASE);
}

}  // namespace

bool is_complex_range_char(char32_t ch) {
  return in(ch, 0x0590, 0x08FF) || in(ch, 0x0900, 0x0EFF) || in(ch, 0xFB1D, 0xFDFF) ||
         in(ch, 0xFE70, 0xFEFF) || in(ch, 0x10800, 0x10FFF) || in(ch, 0x1E800, 0x1EFFF);
}

bool is_rtl_block_char(char32_t ch) {
  return in(ch, 0x0590, 0x08FF) || in(ch, 0xFB1D, 0xFDFF) || in(ch, 0xFE70, 0xFEFF) ||
         in(ch, 0x10800, 0x10FFF) || in(ch, 0x1E800, 0x1EFFF);
}

bool is_cjk_char(char32_t ch) { return base::in_east_asian_ranges(ch); }

bool is_hangul_char(char32_t ch) { return base::in_hangul_syllable_blocks(ch); }

bool is_east_asian_char(char32_t ch) { return is_cjk_char(ch) || is_hangul_char(ch); }

std::string roman_font_substitute(std::span<const std::string> roman_fonts, std::string_view family) {
  // A missing family with an installed metric-compatible stand-in keeps its
  // metrics: that comes before the roman-family rule.
  if (const auto stand_in = fonts::metric_compatible_family(fonts::font_db(), fonts::strip_charset_suffix(family))) {
    return std::string(*stand_in);
  }
  const bool listed = std::any_of(roman_fonts.begin(), roman_fonts.end(), [&](const std::string& r) {
    return fonts::eq_ascii_ci(r, family);
  });
  if (!listed || fonts::is_thai_family(family) || doc::is_symbol_font(family)) return std::string(family);
  fonts::FontDb& db = fonts::font_db();
  if (db.has_family(family) || db.has_family(fonts::strip_charset_suffix(family))) {
    return std::string(family);
  }
  return "Cambria";
}

std::optional<SymbolFont> symbol_font_for(std::string_view family, const fonts::FontFace* face, bool real) {
  auto table = doc::is_symbol_font(family);
  if (!table) return std::nullopt;
  return SymbolFont{std::string(family), face, real, *table};
}

char32_t SymbolFont::map_char(char32_t ch) const {
  if (real) {
    if (maps(face, ch)) return ch;
    if (in(ch, 0x20, 0xFF) && maps(face, ch + 0xF000)) return ch + 0xF000;
  }
  std::uint32_t index = 0;
  if (in(ch, 0xF020, 0xF0FF)) {
    index = ch - 0xF000;
  } else if (in(ch, 0x20, 0xFF) && ch != 0xAD) {
    index = ch;
  } else {
    return ch;
  }
  const std::uint32_t u = table[index - 0x20];
  if (u == 0 || !is_scalar(u)) return ch;
  char32_t second = 0;
  if (u == 0x25FC) second = 0x25A0;
  if (u == 0x26AB) second = 0x25CF;
  if (u == 0x2B9A) second = 0x27A2;
  if (second == 0) return u;
  if (drawable(face, u)) return u;
  if (drawable(face, second)) return second;
  return u;
}

bool needs_east_asian_fallback(const fonts::FontFace& face, char32_t ch) {
  return is_cjk_char(ch) && !face.glyph_for_char(ch) && !is_white_or_control(ch);
}

char32_t convert_numeral(char32_t ch, std::uint8_t mode, bool hindi) {
  const bool to_hindi = mode == kNumeralsHindi || (mode == kNumeralsContext && hindi);
  if (to_hindi && in(ch, '0', '9')) return ch - '0' + 0x0660;
  if (!to_hindi && in(ch, 0x0660, 0x0669)) return ch - 0x0660 + '0';
  return ch;
}

std::vector<std::uint8_t> digit_context_flags(std::string_view text, std::span<const std::uint8_t> levels) {
  std::vector<std::uint8_t> flags(text.size(), 0);
  struct Char {
    std::size_t pos;
    char32_t ch;
  };
  std::vector<Char> chars;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t at = pos;
    chars.push_back({at, base::decode_utf8(text, pos)});
  }
  auto odd = [&](std::size_t pos) { return pos < levels.size() && (levels[pos] & 1) != 0; };
  auto is_digit = [](char32_t c) { return in(c, '0', '9') || in(c, 0x0660, 0x0669); };
  auto is_neutral = [](char32_t c) { return c == 0x09 || c == 0x20 || c == 0x066B || c == 0x066C; };
  bool last = false;
  for (const Char& c : chars) {
    if (in(c.ch, 0x06F0, 0x06F9) || is_neutral(c.ch)) continue;
    if (is_digit(c.ch)) {
      if (odd(c.pos) || last) flags[c.pos] = 1;
    } else {
      last = odd(c.pos);
    }
  }
  bool next = false;
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    if (in(it->ch, 0x06F0, 0x06F9) || is_neutral(it->ch)) continue;
    if (is_digit(it->ch)) {
      if (next) flags[it->pos] = 1;
    } else {
      next = odd(it->pos);
    }
  }
  return flags;
}

void ShapeBuilder::add_text(std::string_view text, std::uint64_t offset, const SharedChar& rc_ref,
                            LevelSource levels) {
  if (text.empty() || !rc_ref) return;
  const doc::ResolvedChar& rc = *rc_ref;
  const auto& roman = context_document(ctx).settings.roman_fonts;

  // The text is decoded where it is walked rather than kept decoded: a
  // decoded copy of a long run costs sixteen bytes a character.
  auto any_char = [&](auto&& test) {
    for (std::size_t pos = 0; pos < text.size();) {
      if (test(base::decode_utf8(text, pos))) return true;
    }
    return false;
  };

  // The level of a byte of the text, and whether levels exist at all.
  std::span<const std::uint8_t> own_levels;
  if (levels.kind == LevelSource::Kind::Paragraph) {
    if (offset < bidi_levels.size()) {
      own_levels = std::span<const std::uint8_t>(bidi_levels).subspan(
          offset, std::min<std::size_t>(text.size(), bidi_levels.size() - offset));
    }
  } else if (levels.kind == LevelSource::Kind::Given) {
    own_levels = levels.given;
  }
  const bool have_levels = levels.kind == LevelSource::Kind::Paragraph ? !bidi_levels.empty()
                                                                       : !own_levels.empty();
  auto level_at = [&](std::size_t pos) -> std::uint8_t {
    return pos < own_levels.size() ? own_levels[pos] : 0;
  };

  // 1. Complex-script formatting.
  SharedChar rc_cs;
  if (rc.rtl || rc.cs || any_char(is_complex_range_char)) {
    rc_cs = std::make_shared<const doc::ResolvedChar>(rc.complex_script());
  }
  // 2. Primary face.
  const fonts::ResolvedFace primary =
      fonts::fallback_family_for(roman_font_substitute(roman, rc.font), rc.bold, rc.italic);
  // 3. Symbol font.
  const std::optional<SymbolFont> symbol = symbol_font_for(rc.font, primary.face, !primary.substituted);
  // 4. Complex face.
  std::optional<fonts::ResolvedFace> complex;
  if (rc_cs) {
    complex = fonts::fallback_family_for(roman_font_substitute(roman, rc.font_cs), rc.bold_cs, rc.italic_cs);
  }
  // 5. East Asian face, used only when its family is installed.
  const fonts::FontFace* east_asian = nullptr;
  if (rc.font_ea && !fonts::eq_ascii_ci(*rc.font_ea, rc.font) && any_char(is_east_asian_char)) {
    fonts::ResolvedFace ea = fonts::fallback_family_for(*rc.font_ea, rc.bold, rc.italic);
    if (!ea.substituted) east_asian = ea.face;
  }
  // 6. Digit context.
  std::vector<std::uint8_t> digit_flags;
  if (ctx.numerals == kNumeralsContext && have_levels) {
    std::vector<std::uint8_t> padded(own_levels.begin(), own_levels.end());
    digit_flags = digit_context_flags(text, padded);
  }
  fonts::FontDb& db = fonts::font_db();
  // 7. Thai coverage face.
  const fonts::FontFace* thai = nullptr;
  if ((!complex || complex->face->id() == primary.face->id()) && primary.substituted &&
      fonts::is_thai_family(rc.font)) {
    std::vector<std::uint32_t> all;
    for (std::size_t pos = 0; pos < text.size();) all.push_back(base::decode_utf8(text, pos));
    if (std::any_of(all.begin(), all.end(), [&](std::uint32_t cp) { return !primary.face->glyph_for_char(cp); })) {
      thai = registered(db.fallback_face_for_run(all, primary.face->id(), rc.bold, rc.italic));
    }
  }
  // 8. East Asian fallback face.
  const fonts::FontFace* ea_fallback = nullptr;
  {
    std::vector<std::uint32_t> missing;
    for (std::size_t pos = 0; pos < text.size();) {
      const char32_t ch = base::decode_utf8(text, pos);
      if (needs_east_asian_fallback(*primary.face, ch)) missing.push_back(ch);
    }
    if (!missing.empty()) {
      ea_fallback = registered(db.fallback_face_for_run(missing, primary.face->id(), rc.bold, rc.italic));
    }
  }

  // 9. Per-character pass.
  const fonts::FontFace* complex_face = complex ? complex->face : primary.face;
  std::vector<RunItem> items;
  for (std::size_t next_pos = 0; next_pos < text.size();) {
    const std::size_t pos = next_pos;
    const char32_t source = base::decode_utf8(text, next_pos);
    const std::uint8_t level = level_at(pos);
    const bool odd = (level & 1) != 0;
    char32_t ch = symbol ? symbol->map_char(source) : source;
    const bool digit_flag = digit_flags.empty() ? odd : digit_flags[pos] != 0;
    const char32_t shaped = convert_numeral(ch, ctx.numerals, digit_flag);

    const fonts::FontFace* face = nullptr;
    bool complex_flag = false;
    bool decided = false;
    const auto bidi = u_charDirection(static_cast<UChar32>(ch));
    if ((bidi == U_DIR_NON_SPACING_MARK || bidi == U_BOUNDARY_NEUTRAL) && ch >= 0x20 && !items.empty() &&
        !is_c1_control(ch)) {
      face = items.back().face;
      complex_flag = items.back().complex;
      decided = true;
    }
    if (!decided) {
      const fonts::FontFace* base_face = primary.face;
      bool east_asian_test = false;
      if (!rc_cs) {
        east_asian_test = true;
      } else if (rc.rtl || rc.cs || is_rtl_block_char(shaped) || in(shaped, 0x0900, 0x0EFF)) {
        base_face = complex_face;
        complex_flag = true;
      } else {
        east_asian_test = true;
      }
      if (east_asian_test && is_east_asian_char(ch) && east_asian && east_asian->glyph_for_char(ch)) {
        face = east_asian;
        decided = true;
      }
      if (!decided) {
        if (ch >= 0x20 && thai && ch != 0xAD && !is_c1_control(ch) && thai->glyph_for_char(shaped)) {
          face = thai;
        } else if (base_face->glyph_for_char(shaped)) {
          face = nullptr;
        } else if (is_white_or_control(shaped)) {
          face = nullptr;
        } else if (!items.empty() && items.back().face && items.back().face->glyph_for_char(shaped)) {
          face = items.back().face;
        } else if (!complex_flag && ea_fallback && is_cjk_char(ch)) {
          face = ea_fallback;
        } else {
          const bool bold = complex_flag ? rc.bold_cs : rc.bold;
          const bool italic = complex_flag ? rc.italic_cs : rc.italic;
          face = registered(db.face_for(shaped, base_face->id(), bold, italic));
        }
      }
    }
    // 7. Small capitals.
    const bool small = rc.small_caps && !rc.caps && is_lowercase_letter_char(ch);
    // 8. Cutting.
    if (!items.empty()) {
      RunItem& open = items.back();
      if (same_face(open.face, face) && open.small == small && open.complex == complex_flag && open.rtl == odd) {
        continue;
      }
      open.end = pos;
    }
    items.push_back({pos, text.size(), face, small, complex_flag, odd});
  }

  // 10. Shape every item; a long one in pieces, so that the shaper's
  // buffers stay small and the cost stays linear in the length.
  for (const RunItem& item : items) {
    if (item.start > item.end || !base::is_char_boundary(text, item.start) ||
        !base::is_char_boundary(text, item.end)) {
      continue;
    }
    for (std::size_t piece = item.start; piece < item.end;) {
      const std::size_t piece_end = shaping_piece_end(text, piece, item.end);
      ItemInput input;
      input.text = text.substr(piece, piece_end - piece);
      input.para_offset = offset + piece;
      input.rc = item.complex && rc_cs ? rc_cs : rc_ref;
      input.face = item.face;
      input.small = item.small;
      input.rtl = item.rtl;
      input.have_levels = have_levels;
      input.levels_from_paragraph = levels.kind == LevelSource::Kind::Paragraph;
      input.symbol = symbol ? &*symbol : nullptr;
      if (!digit_flags.empty()) {
        input.digit_flags = std::span<const std::uint8_t>(digit_flags).subspan(piece, piece_end - piece);
      }
      shape_item(input);
      piece = piece_end;
    }
  }
}

std::size_t shaping_piece_end(std::string_view text, std::size_t start, std::size_t end) {
  if (end <= start || end - start <= kShapingPieceBytes) return end;
  const std::size_t limit = start + kShapingPieceBytes;
  const std::size_t floor = start + kShapingPieceBytes / 2;
  // 1. Just after a space in the second half of the piece: no shaping
  // context reaches across it in ordinary text.
  for (std::size_t p = limit; p > floor; --p) {
    if (text[p - 1] == ' ') return p;
  }
  // 2. Between two ASCII characters (not CR before LF): always a cluster edge.
  for (std::size_t p = limit; p > floor; --p) {
    const auto before = static_cast<unsigned char>(text[p - 1]);
    const auto after = static_cast<unsigned char>(text[p]);
    if (before < 0x80 && after < 0x80 && before != '\r') return p;
  }
  // 3. Before a character that extends no cluster, after none that joins.
  std::size_t p = limit;
  while (p > floor && !base::is_char_boundary(text, p)) --p;
  for (std::size_t q = p; q > floor;) {
    std::size_t at = q;
    const char32_t ch = base::decode_utf8(text, at);
    std::size_t prev = q - 1;
    while (prev > start && !base::is_char_boundary(text, prev)) --prev;
    std::size_t prev_at = prev;
    const char32_t before = base::decode_utf8(text, prev_at);
    if (!u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_GRAPHEME_EXTEND) && ch != 0x200D && before != 0x200D &&
        !(ch >= 0x1F1E6 && ch <= 0x1F1FF)) {
      return q;
    }
    q = prev;
  }
  // 4. Any character boundary: the piece must end somewhere.
  return p > start ? p : base::next_char_boundary(text, start);
}

}  // namespace quiltavel::layout
