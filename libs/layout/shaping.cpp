// Style runs, item shaping with the text shaper, clusters by grapheme, the
// single-cluster texts and visual reordering.

#include "layout/shaping.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include "base/utf8.hpp"
#include "fonts/face_metrics.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "layout/para_text.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::size_t kStyleScanLimit = 64;

// A byte range of a shown text, as ShownText keeps it.
using TextRange = std::decay_t<decltype(ShownText::ranges)>::value_type;

bool is_lowercase_letter(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return true;
  return ch >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_LOWERCASE);
}

// The full upper-case mapping of one character (root locale).
std::u32string upper_mapping(char32_t ch) {
  if (ch < 0x80) {
    return std::u32string(1, (ch >= 'a' && ch <= 'z') ? ch - 0x20 : ch);
  }
  UChar src[2];
  int32_t src_len = 0;
  UBool error = false;
  U16_APPEND(src, src_len, 2, static_cast<UChar32>(ch), error);
  if (error) return std::u32string(1, ch);
  UChar dst[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t len = u_strToUpper(dst, 8, src, src_len, "", &status);
  if (U_FAILURE(status) || len <= 0 || len > 8) return std::u32string(1, ch);
  std::u32string out;
  for (int32_t i = 0; i < len;) {
    UChar32 c;
    U16_NEXT(dst, i, len, c);
    out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

bool wants_caps(const doc::ResolvedChar& rc, char32_t ch) {
  return rc.caps || (rc.small_caps && is_lowercase_letter(ch));
}

// Mixes bytes into a 64-bit FNV-1a state.
struct Digest {
  std::uint64_t h;
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ull;
    }
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(std::string_view s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  void color(const std::optional<doc::Rgb>& c) {
    value(c.has_value());
    if (c) bytes(&*c, sizeof *c);
  }
  template <class T>
  void opt(const std::optional<T>& v) {
    value(v.has_value());
    if (v) value(*v);
  }
};

// One glyph as the shaper gives it, with its cluster value as a byte offset
// in the shaping text.
struct ShapedGlyph {
  std::uint32_t cluster = 0;
  std::uint32_t gid = 0;
  std::int32_t x_advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
};

struct DirectionRun {
  std::size_t start;
  std::size_t end;
  bool rtl;
};

// Direction runs by strong characters (L against AL and R); characters
// before the first strong one join the first run.
std::vector<DirectionRun> direction_runs(std::string_view text) {
  std::vector<DirectionRun> runs;
  std::size_t start = 0;
  std::optional<bool> current;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t at = pos;
    auto dir = u_charDirection(static_cast<UChar32>(base::decode_utf8(text, pos)));
    std::optional<bool> strong;
    if (dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC) strong = true;
    if (dir == U_LEFT_TO_RIGHT) strong = false;
    if (!strong) continue;
    if (current && *current != *strong) {
      runs.push_back({start, at, *current});
      start = at;
    }
    current = strong;
  }
  runs.push_back({start, text.size(), current.value_or(false)});
  return runs;
}

// A shaper font over the face at a scale of one unit per font unit.
hb_font_t* make_font(const fonts::FontFace& face) {
  hb_font_t* font = hb_font_create(face.shaper_face());
  const int upem = static_cast<int>(std::lround(std::max(face.units_per_em(), 1.0)));
  hb_font_set_scale(font, upem, upem);
  hb_ot_font_set_funcs(font);
  auto location = face.normalized_location();
  if (!location.empty()) {
    std::vector<int> coords(location.begin(), location.end());
    hb_font_set_var_coords_normalized(font, coords.data(), static_cast<unsigned>(coords.size()));
  }
  return font;
}

// Extended grapheme cluster boundaries of the text, 0 and the length included.
std::vector<std::size_t> grapheme_boundaries(std::string_view text) {
  std::vector<std::size_t> bounds{0};
  if (text.empty()) return bounds;
  UErrorCode status = U_ZERO_ERROR;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  // Opening a character breaker loads its rules; each thread keeps one and
  // gives it every item's text.
  struct BreakerCloser {
    void operator()(UBreakIterator* b) const { ubrk_close(b); }
  };
  thread_local std::unique_ptr<UBreakIterator, BreakerCloser> breaker;
  if (!breaker) {
    UErrorCode open_status = U_ZERO_ERROR;
    breaker.reset(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &open_status));
    if (U_FAILURE(open_status)) breaker.reset();
  }
  UBreakIterator* bi = breaker.get();
  if (bi == nullptr) status = U_INTERNAL_PROGRAM_ERROR;
  if (U_SUCCESS(status)) ubrk_setUText(bi, ut, &status);
  if (U_SUCCESS(status)) {
    for (int32_t b = ubrk_next(bi); b != UBRK_DONE; b = ubrk_next(bi)) {
      bounds.push_back(static_cast<std::size_t>(b));
    }
  }
  if (ut) utext_close(ut);
  if (bounds.back() != text.size()) {
    // Fall back to one cluster per character.
    bounds.assign(1, 0);
    for (std::size_t pos = 0; pos < text.size();) {
      pos = base::next_char_boundary(text, pos);
      bounds.push_back(pos);
    }
  }
  return bounds;
}

}  // namespace

namespace {

// The style digests' seed, drawn once for the process: opening the system's
// random source for every paragraph cost more than shaping a short one.
std::uint64_t style_digest_seed() {
  static const std::uint64_t seed = [] {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }();
  return seed;
}

}  // namespace

ShapeBuilder::ShapeBuilder(const ParaContext& context, std::vector<std::uint8_t> levels)
    : bidi_levels(std::move(levels)), ctx(context), seed_(style_digest_seed()) {}

std::uint64_t ShapeBuilder::digest(const doc::ResolvedChar& rc, std::uint32_t face_id, bool small) const {
  Digest d{0xcbf29ce484222325ull ^ seed_};
  d.value(face_id);
  d.value(small);
  d.text(rc.font);
  d.value(rc.size);
  d.value(rc.bold);
  d.value(rc.italic);
  d.color(rc.color);
  d.color(rc.highlight);
  d.color(rc.shading);
  d.color(rc.underline_color);
  d.value(rc.strike);
  d.value(rc.double_strike);
  d.value(rc.link.has_value());
  if (rc.link) d.text(*rc.link);
  d.opt(rc.ins);
  d.opt(rc.del);
  d.value(rc.hidden);
  return d.h;
}

std::uint32_t ShapeBuilder::style_for(const SharedChar& rc_ref, const fonts::FontFace* face, bool small) {
  static const doc::ResolvedChar kDefaultChar{};
  const doc::ResolvedChar& rc = rc_ref ? *rc_ref : kDefaultChar;
  std::optional<fonts::ResolvedFace> resolved;
  if (!face) {
    resolved = fonts::fallback_family_for(
        roman_font_substitute(context_document(ctx).settings.roman_fonts, rc.font), rc.bold, rc.italic);
    face = resolved->face;
  }
  const std::uint64_t key = digest(rc, face->id(), small);
  auto& entries = style_index_[key];
  std::size_t scanned = 0;
  for (auto it = entries.rbegin(); it != entries.rend() && scanned < kStyleScanLimit; ++it, ++scanned) {
    const auto [index, entry_small] = *it;
    if (entry_small != small || index >= styles.size()) continue;
    const StyleRun& run = styles[index];
    if (run.face->id() != face->id()) continue;
    if (run.rc == rc_ref || (run.rc && *run.rc == rc)) return index;
  }

  StyleRun run;
  run.face = face;
  float size = rc.size;
  if (rc.vert_align != doc::VertAlign::Baseline) size *= 0.65f;
  if (small) size *= 0.8f;
  run.size = size;
  const fonts::LineMetrics metrics = fonts::face_line_metrics(*face);
  const double k = static_cast<double>(size) / std::max(face->units_per_em(), 1.0);
  run.ascent = static_cast<float>(metrics.ascent * k);
  run.descent = static_cast<float>(metrics.descent * k);
  switch (rc.vert_align) {
    case doc::VertAlign::Superscript: run.shift = rc.position + 0.33f * rc.size; break;
    case doc::VertAlign::Subscript: run.shift = rc.position - 0.14f * rc.size; break;
    default: run.shift = rc.position; break;
  }
  if (resolved) {
    run.synth_bold = resolved->synth_bold;
    run.synth_italic = resolved->synth_italic;
  } else {
    run.synth_bold = rc.bold && face->weight() < 600.0f;
    run.synth_italic = rc.italic && !face->italic();
  }
  run.rc = rc_ref ? rc_ref : std::make_shared<const doc::ResolvedChar>(rc);
  const std::uint32_t index = styles.size() >= std::numeric_limits<std::uint32_t>::max()
                                  ? std::numeric_limits<std::uint32_t>::max()
                                  : static_cast<std::uint32_t>(styles.size());
  styles.push_back(std::move(run));
  entries.emplace_back(index, small);
  return index;
}

void ShapeBuilder::shape_item(const ItemInput& item) {
  const doc::ResolvedChar& rc = *item.rc;
  const std::uint32_t index = style_for(item.rc, item.face, item.small);
  const StyleRun& run = styles[std::min<std::size_t>(index, styles.size() - 1)];
  const fonts::FontFace& face = *run.face;
  const float size = run.size;
  const bool upper = rc.caps || item.small;
  const std::string_view source = item.text;

  struct SourceChar {
    std::size_t pos;
    char32_t ch;
  };
  std::vector<SourceChar> chars;
  for (std::size_t pos = 0; pos < source.size();) {
    std::size_t at = pos;
    chars.push_back({at, base::decode_utf8(source, pos)});
  }
  auto digit_hindi = [&](std::size_t pos) {
    return item.digit_flags.empty() ? item.rtl : item.digit_flags[pos] != 0;
  };

  // 2. The shaping text: a converted copy when capitals grow a character or
  // a digit changes shape.
  bool grows = false;
  bool digit_changes = false;
  for (const SourceChar& c : chars) {
    if (!item.symbol && upper && upper_mapping(c.ch).size() > 1) grows = true;
    if (convert_numeral(c.ch, ctx.numerals, digit_hindi(c.pos)) != c.ch) digit_changes = true;
  }
  std::string copy;
  std::vector<std::size_t> copy_offsets;    // per source character: its start in the copy
  std::vector<std::size_t> source_offsets;  // per source character: its start; then the length
  const bool copied = grows || digit_changes;
  if (copied) {
    for (const SourceChar& c : chars) {
      copy_offsets.push_back(copy.size());
      source_offsets.push_back(c.pos);
      char32_t ch = convert_numeral(c.ch, ctx.numerals, digit_hindi(c.pos));
      if (grows) {
        for (char32_t u : upper_mapping(ch)) base::append_utf8(copy, u);
      } else {
        base::append_utf8(copy, ch);
      }
    }
    source_offsets.push_back(source.size());
  }
  const std::string_view shaping = copied ? std::string_view(copy) : source;
  auto to_source = [&](std::size_t p) -> std::size_t {
    if (!copied) return p;
    auto it = std::lower_bound(copy_offsets.begin(), copy_offsets.end(), p);
    return source_offsets[static_cast<std::size_t>(it - copy_offsets.begin())];
  };

  // 3. Features.
  std::vector<hb_feature_t> features;
  auto feature = [&](const char* tag, std::uint32_t value) {
    features.push_back({hb_tag_from_string(tag, 4), value, 0, std::numeric_limits<unsigned>::max()});
  };
  if (!(rc.kern > 0 && rc.size >= rc.kern)) feature("kern", 0);
  if (rc.ligatures) {
    feature("liga", rc.ligatures->standard);
    feature("clig", rc.ligatures->contextual);
    feature("hlig", rc.ligatures->historical);
    feature("dlig", rc.ligatures->discretional);
  }

  // 4.–6. Shape by direction and script runs.
  std::vector<DirectionRun> runs;
  if (item.have_levels) {
    runs.push_back({0, shaping.size(), item.rtl});
  } else {
    runs = direction_runs(shaping);
  }
  std::vector<ShapedGlyph> shaped;
  hb_font_t* font = make_font(face);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  for (const DirectionRun& dir : runs) {
    const std::string_view dir_text = shaping.substr(dir.start, dir.end - dir.start);
    for (const fonts::ScriptRun& sr : fonts::script_runs(dir_text)) {
      const std::size_t run_start = dir.start + sr.start;
      const std::string_view run_text = shaping.substr(run_start, sr.end - sr.start);
      if (run_text.empty()) continue;
      hb_buffer_clear_contents(buffer);
      hb_script_t script = HB_SCRIPT_COMMON;
      for (std::size_t pos = 0; pos < run_text.size();) {
        const std::size_t at = pos;
        char32_t ch = base::decode_utf8(run_text, pos);
        hb_script_t s = hb_unicode_script(unicode, ch);
        if (script == HB_SCRIPT_COMMON && s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED &&
            s != HB_SCRIPT_UNKNOWN) {
          script = s;
        }
        char32_t input = ch;
        if (item.symbol && item.symbol->map_char(ch) != ch) {
          input = item.symbol->map_char(ch);
        } else if (upper) {
          input = upper_mapping(ch).front();
        }
        hb_buffer_add(buffer, input, static_cast<unsigned>(run_start + at));
      }
      hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
      hb_buffer_set_direction(buffer, dir.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, script);
      hb_buffer_set_language(buffer, hb_language_get_default());
      hb_shape(font, buffer, features.data(), static_cast<unsigned>(features.size()));
      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      const std::size_t first = shaped.size();
      for (unsigned i = 0; i < count; ++i) {
        shaped.push_back({infos[i].cluster, infos[i].codepoint, positions[i].x_advance,
                          positions[i].x_offset, positions[i].y_offset});
      }
      if (dir.rtl) {
        std::stable_sort(shaped.begin() + static_cast<std::ptrdiff_t>(first), shaped.end(),
                         [](const ShapedGlyph& a, const ShapedGlyph& b) { return a.cluster < b.cluster; });
      }
    }
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);

  // 7. Clusters by grapheme.
  const double f = static_cast<double>(size) / std::max(face.units_per_em(), 1.0);
  const double h = static_cast<double>(rc.scale) / 100.0;
  const std::size_t first_cluster = clusters.size();
  const std::vector<std::size_t> bounds = grapheme_boundaries(shaping);
  std::size_t next_glyph = 0;
  for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
    const std::size_t gs = bounds[b];
    const std::size_t ge = bounds[b + 1];
    double pen = 0;
    const auto g0 = static_cast<std::uint32_t>(glyphs.size());
    while (next_glyph < shaped.size() && shaped[next_glyph].cluster < ge) {
      const ShapedGlyph& s = shaped[next_glyph++];
      glyphs.push_back({s.gid, static_cast<float>(s.x_offset * f * h + pen),
                        static_cast<float>(s.y_offset * f)});
      pen += s.x_advance * f * h;
    }
    std::size_t first_pos = gs;
    const char32_t first_char = base::decode_utf8(shaping, first_pos);
    std::size_t src_a = to_source(gs);
    std::size_t src_b = to_source(ge);
    if (src_a > src_b) std::swap(src_a, src_b);
    const std::string_view cluster_text = source.substr(src_a, src_b - src_a);

    Cluster cluster;
    cluster.start = item.para_offset + src_a;
    cluster.end = item.para_offset + src_b;
    cluster.style = index;
    cluster.g0 = g0;
    cluster.g1 = static_cast<std::uint32_t>(glyphs.size());
    if (first_char == 0xAD) {
      cluster.kind = ClusterKind::Marker;
      cluster.adv = 0;
      cluster.g1 = g0;
    } else {
      cluster.kind = (first_char == 0x20 || first_char == 0x3000 || cluster_text.empty())
                         ? ClusterKind::Space
                         : ClusterKind::Text;
      cluster.adv = static_cast<float>(pen + rc.spacing);
    }
    cluster.dot = cluster_text == "." || cluster_text == ",";
    clusters.push_back(cluster);
  }

  // 8. Ligature share: the clusters of a ligature share its advance.
  if (!item.levels_from_paragraph) return;
  for (std::size_t i = first_cluster; i < clusters.size();) {
    const Cluster& head = clusters[i];
    if (head.kind != ClusterKind::Text || head.g1 <= head.g0) {
      ++i;
      continue;
    }
    std::size_t k = 0;
    while (i + k + 1 < clusters.size()) {
      const Cluster& next = clusters[i + k + 1];
      if (next.kind != ClusterKind::Text || next.g1 != next.g0 || next.adv != rc.spacing) break;
      ++k;
    }
    if (k == 0) {
      ++i;
      continue;
    }
    const float share = (rc.spacing * static_cast<float>(k) + head.adv) / static_cast<float>(k + 1);
    if (std::isfinite(share)) {
      if (item.rtl) {
        for (std::uint32_t g = head.g0; g < head.g1 && g < glyphs.size(); ++g) {
          glyphs[g].dx -= share * static_cast<float>(k);
        }
      }
      for (std::size_t j = 0; j <= k; ++j) clusters[i + j].adv = share;
    }
    i += k + 1;
  }
}

void ShapeBuilder::add_text_as_cluster(std::string_view text, std::uint64_t start, std::uint64_t end,
                                       const SharedChar& rc) {
  // 1. Direction.
  std::optional<bool> rtl;
  for (std::size_t pos = 0; pos < text.size() && !rtl;) {
    auto dir = u_charDirection(static_cast<UChar32>(base::decode_utf8(text, pos)));
    if (dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC) rtl = true;
    if (dir == U_LEFT_TO_RIGHT) rtl = false;
  }
  if (!rtl) rtl = start < bidi_levels.size() && (bidi_levels[start] & 1) != 0;
  // 2. Levels of the text itself.
  const std::vector<std::uint8_t> levels = compute_bidi_levels(text, *rtl);
  const std::size_t first = clusters.size();
  add_text(text, start, rc, levels.empty() ? LevelSource::none() : LevelSource::with_text(levels));
  // 3. Take the clusters back.
  std::vector<Cluster> taken(clusters.begin() + static_cast<std::ptrdiff_t>(first), clusters.end());
  clusters.resize(first);
  if (taken.empty()) {
    Cluster marker;
    marker.start = start;
    marker.end = end;
    marker.kind = ClusterKind::Marker;
    marker.style = style_for(rc, nullptr, false);
    marker.g0 = marker.g1 = static_cast<std::uint32_t>(glyphs.size());
    clusters.push_back(marker);
    return;
  }
  auto valid = [&](const Cluster& c) { return c.g0 <= c.g1 && c.g1 <= glyphs.size(); };
  // 4. Visual order and pen positions.
  std::vector<std::uint8_t> cluster_levels;
  for (const Cluster& c : taken) {
    const std::uint64_t rel = c.start - start;
    cluster_levels.push_back(rel < levels.size() ? levels[rel] : static_cast<std::uint8_t>(*rtl ? 1 : 0));
  }
  std::vector<std::size_t> order;
  if (levels.empty()) {
    for (std::size_t i = 0; i < taken.size(); ++i) order.push_back(i);
  } else {
    order = visual_order(cluster_levels);
  }
  float pen = 0;
  for (std::size_t i : order) {
    const Cluster& c = taken[i];
    if (valid(c)) {
      for (std::uint32_t g = c.g0; g < c.g1; ++g) glyphs[g].dx += pen;
    }
    pen += c.adv;
  }
  // 5. Glyph ranges, in logical order.
  const std::uint32_t g0 = taken.front().g0;
  const std::uint32_t g1 = std::max(g0, taken.back().g1);
  std::vector<TextRange> ranges(g1 - g0);
  std::optional<std::size_t> last;
  for (const Cluster& c : taken) {
    const TextRange range{c.start - start, c.end - start};
    if (valid(c) && c.g1 > c.g0) {
      for (std::uint32_t g = c.g0; g < c.g1; ++g) {
        if (g >= g0 && g < g1) {
          ranges[g - g0] = range;
          last = g - g0;
        }
      }
    } else if (last) {
      const std::uint64_t shared_start = ranges[*last].first;
      for (auto& r : ranges) {
        if (r.first == shared_start) r.second = std::max(r.second, range.second);
      }
    }
  }
  // 6. The shown text and its cluster.
  shown.push_back(ShownText{std::string(text), clusters.size(), std::move(ranges)});
  Cluster combined;
  combined.start = start;
  combined.end = end;
  combined.adv = pen;
  combined.kind = ClusterKind::Text;
  combined.style = taken.front().style;
  combined.g0 = g0;
  combined.g1 = g1;
  clusters.push_back(combined);
}

std::uint32_t ShapeBuilder::add_stacked_texts(std::span<const std::string> texts, std::uint64_t start,
                                              std::uint64_t end, const SharedChar& rc, std::uint8_t align,
                                              float min_width, float dy) {
  // 1. Each text as its own cluster, taken back out.
  std::vector<Cluster> taken;
  std::vector<ShownText> taken_shown;
  for (const std::string& text : texts) {
    const std::size_t c0 = clusters.size();
    const std::size_t s0 = shown.size();
    add_text_as_cluster(text, start, end, rc);
    taken.insert(taken.end(), clusters.begin() + static_cast<std::ptrdiff_t>(c0), clusters.end());
    clusters.resize(c0);
    for (std::size_t i = s0; i < shown.size(); ++i) {
      shown[i].cluster = taken.size() - 1;  // now: index into `taken`
      taken_shown.push_back(std::move(shown[i]));
    }
    shown.resize(s0);
  }
  // 2. Width.
  float width = min_width > 0 ? min_width : 0;
  for (const Cluster& c : taken) {
    if (c.kind == ClusterKind::Text) width = std::max(width, c.adv);
  }
  // 3. Placement and the concatenated text.
  std::string joined;
  std::vector<TextRange> ranges;
  for (const ShownText& s : taken_shown) {
    const Cluster& c = taken[s.cluster];
    float x = align == 0 ? 0.0f : align == 1 ? (width - c.adv) * 0.5f : width - c.adv;
    for (std::uint32_t g = c.g0; g < c.g1 && g < glyphs.size(); ++g) {
      glyphs[g].dx += x;
      glyphs[g].dy += dy;
    }
    const std::uint64_t shift = joined.size();
    for (const TextRange& r : s.ranges) ranges.emplace_back(r.first + shift, r.second + shift);
    joined += s.text;
  }
  // 4. Style and glyph bounds.
  std::optional<std::uint32_t> style;
  for (const Cluster& c : taken) {
    if (c.kind == ClusterKind::Text) {
      style = c.style;
      break;
    }
  }
  if (!style) style = style_for(rc, nullptr, false);
  std::uint32_t g0 = static_cast<std::uint32_t>(glyphs.size());
  std::uint32_t g1 = g0;
  if (!taken.empty()) {
    g0 = std::numeric_limits<std::uint32_t>::max();
    g1 = 0;
    for (const Cluster& c : taken) {
      g0 = std::min({g0, c.g0, c.g1});
      g1 = std::max({g1, c.g0, c.g1});
    }
  }
  // 5. The combined cluster.
  const auto index = static_cast<std::uint32_t>(clusters.size());
  if (!joined.empty()) shown.push_back(ShownText{std::move(joined), index, std::move(ranges)});
  Cluster combined;
  combined.start = start;
  combined.end = end;
  combined.adv = width;
  combined.kind = ClusterKind::Text;
  combined.style = *style;
  combined.g0 = g0;
  combined.g1 = g1;
  clusters.push_back(combined);
  return index;
}

std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels) {
  std::vector<std::size_t> order(levels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::uint8_t highest = 0;
  std::optional<std::uint8_t> lowest_odd;
  for (std::uint8_t level : levels) {
    highest = std::max(highest, level);
    if ((level & 1) && (!lowest_odd || level < *lowest_odd)) lowest_odd = level;
  }
  if (!lowest_odd) return order;
  // The level of the character now at position k.
  auto at = [&](std::size_t k) { return levels[order[k]]; };
  for (int level = highest; level >= *lowest_odd; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (at(i) < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && at(j) >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

char32_t caps_char(const doc::ResolvedChar& rc, char32_t ch) {
  return wants_caps(rc, ch) ? upper_mapping(ch).front() : ch;
}

void push_caps_char(const doc::ResolvedChar& rc, char32_t ch, std::string& out) {
  if (!wants_caps(rc, ch)) {
    base::append_utf8(out, ch);
    return;
  }
  for (char32_t u : upper_mapping(ch)) base::append_utf8(out, u);
}

}  // namespace quiltavel::layout
