#include "fonts/sfnt.hpp"

#include <algorithm>
#include <cmath>

#include <unicode/uloc.h>

#include "base/mac_roman.hpp"
#include "base/utf8.hpp"

namespace quiltavel::fonts {

std::optional<std::uint16_t> read_u16(Bytes data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 2) return std::nullopt;
  return static_cast<std::uint16_t>((data[offset] << 8) | data[offset + 1]);
}

std::optional<std::int16_t> read_i16(Bytes data, std::size_t offset) {
  auto v = read_u16(data, offset);
  if (!v) return std::nullopt;
  return static_cast<std::int16_t>(*v);
}

std::optional<std::uint32_t> read_u32(Bytes data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
  return (static_cast<std::uint32_t>(data[offset]) << 24) |
         (static_cast<std::uint32_t>(data[offset + 1]) << 16) |
         (static_cast<std::uint32_t>(data[offset + 2]) << 8) |
         static_cast<std::uint32_t>(data[offset + 3]);
}

namespace {

constexpr std::uint32_t kTagTtcf = make_tag("ttcf");

bool is_sfnt_version(std::uint32_t v) {
  return v == 0x00010000u || v == make_tag("true") || v == make_tag("typ1") ||
         v == make_tag("OTTO");
}

float fixed_to_float(std::uint32_t v) {
  return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(v)) / 65536.0);
}

std::optional<std::string> decode_utf16be(Bytes bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t unit = (static_cast<std::uint32_t>(bytes[i]) << 8) | bytes[i + 1];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      std::uint32_t low = (static_cast<std::uint32_t>(bytes[i + 2]) << 8) | bytes[i + 3];
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return std::nullopt;
    }
    base::append_utf8(out, static_cast<char32_t>(unit));
  }
  return out;
}

std::string decode_mac_roman(Bytes bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    base::append_utf8(out, base::mac_roman_char(b));
  }
  return out;
}

std::optional<std::string> decode_name(std::uint16_t platform, std::uint16_t encoding, Bytes bytes) {
  if (platform == 0) return decode_utf16be(bytes);
  if (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10)) {
    return decode_utf16be(bytes);
  }
  if (platform == 1 && encoding == 0) return decode_mac_roman(bytes);
  return std::nullopt;
}

// Language codes of the Macintosh platform that fonts use in practice.
std::string mac_language_tag(std::uint16_t id) {
  static constexpr const char* kTags[] = {
      "en", "fr", "de", "it", "nl", "sv", "es", "da", "pt", "no", "he", "ja", "ar", "fi", "el",
      "is", "mt", "tr", "hr", "zh-Hant", "ur", "hi", "th", "ko", "lt", "pl", "hu", "et", "lv",
      "se", "fo", "fa", "ru", "zh-Hans"};
  if (id < std::size(kTags)) return kTags[id];
  return {};
}

std::string windows_language_tag(std::uint16_t lcid) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = uloc_getLocaleForLCID(lcid, buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || n <= 0) return {};
  std::string tag(buffer, static_cast<std::size_t>(std::min<int32_t>(n, sizeof buffer)));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

}  // namespace

std::optional<SfntFont> SfntFont::open(Bytes data, std::uint32_t index) {
  std::size_t offset = 0;
  auto first = read_u32(data, 0);
  if (!first) return std::nullopt;
  if (*first == kTagTtcf) {
    auto count = read_u32(data, 8);
    if (!count || index >= *count) return std::nullopt;
    auto member = read_u32(data, 12 + 4 * static_cast<std::size_t>(index));
    if (!member) return std::nullopt;
    offset = *member;
  } else if (index != 0) {
    return std::nullopt;
  }
  auto version = read_u32(data, offset);
  auto num_tables = read_u16(data, offset + 4);
  if (!version || !num_tables || !is_sfnt_version(*version)) return std::nullopt;
  SfntFont font;
  font.data_ = data;
  font.tables_.reserve(*num_tables);
  for (std::size_t i = 0; i < *num_tables; ++i) {
    std::size_t rec = offset + 12 + 16 * i;
    auto tag = read_u32(data, rec);
    auto table_offset = read_u32(data, rec + 8);
    auto length = read_u32(data, rec + 12);
    if (!tag || !table_offset || !length) return std::nullopt;
    font.tables_.push_back({*tag, *table_offset, *length});
  }
  font.select_cmap();
  return font;
}

std::optional<Bytes> SfntFont::table(std::uint32_t tag) const {
  for (const auto& rec : tables_) {
    if (rec.tag != tag) continue;
    std::uint64_t end = static_cast<std::uint64_t>(rec.offset) + rec.length;
    if (end > data_.size()) return std::nullopt;
    return data_.subspan(rec.offset, rec.length);
  }
  return std::nullopt;
}

std::vector<NameRecord> SfntFont::name_records() const {
  std::vector<NameRecord> out;
  auto name = table(make_tag("name"));
  if (!name) return out;
  Bytes t = *name;
  auto format = read_u16(t, 0);
  auto count = read_u16(t, 2);
  auto storage = read_u16(t, 4);
  if (!format || !count || !storage) return out;
  // Format 1 adds language-tag records after the name records.
  std::vector<std::string> lang_tags;
  if (*format == 1) {
    std::size_t pos = 6 + 12 * static_cast<std::size_t>(*count);
    auto tag_count = read_u16(t, pos);
    for (std::size_t i = 0; tag_count && i < *tag_count; ++i) {
      auto len = read_u16(t, pos + 2 + 4 * i);
      auto off = read_u16(t, pos + 4 + 4 * i);
      std::string tag;
      if (len && off) {
        std::size_t start = static_cast<std::size_t>(*storage) + *off;
        if (start + *len <= t.size()) {
          if (auto text = decode_utf16be(t.subspan(start, *len))) tag = *text;
        }
      }
      lang_tags.push_back(std::move(tag));
    }
  }
  out.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    std::size_t rec = 6 + 12 * i;
    auto platform = read_u16(t, rec);
    auto encoding = read_u16(t, rec + 2);
    auto language = read_u16(t, rec + 4);
    auto name_id = read_u16(t, rec + 6);
    auto length = read_u16(t, rec + 8);
    auto offset = read_u16(t, rec + 10);
    if (!platform || !encoding || !language || !name_id || !length || !offset) break;
    NameRecord r;
    r.platform_id = *platform;
    r.encoding_id = *encoding;
    r.language_id = *language;
    r.name_id = *name_id;
    if (*language >= 0x8000 && (*platform == 0 || *platform == 3)) {
      std::size_t k = *language - 0x8000u;
      if (k < lang_tags.size()) r.language = lang_tags[k];
    } else if (*platform == 3) {
      r.language = windows_language_tag(*language);
    } else if (*platform == 1) {
      r.language = mac_language_tag(*language);
    }
    std::size_t start = static_cast<std::size_t>(*storage) + *offset;
    if (start + *length <= t.size()) {
      r.text = decode_name(*platform, *encoding, t.subspan(start, *length));
    }
    out.push_back(std::move(r));
  }
  return out;
}

namespace {

bool is_unicode_encoding(std::uint16_t platform, std::uint16_t encoding, std::uint16_t format) {
  if (format == 14) return false;  // variation sequences, not a character map
  if (platform == 0) return true;
  if (platform == 3) return encoding == 1 || encoding == 10;
  return false;
}

bool is_full_repertoire(std::uint16_t format) {
  return format == 10 || format == 12 || format == 13;
}

}  // namespace

void SfntFont::select_cmap() {
  auto cmap = table(make_tag("cmap"));
  if (!cmap || cmap->size() < 4) return;
  Bytes t = *cmap;
  auto count = read_u16(t, 2);
  if (!count) return;
  std::optional<Bytes> best;
  bool best_full = false;
  for (std::size_t i = 0; i < *count; ++i) {
    auto platform = read_u16(t, 4 + 8 * i);
    auto encoding = read_u16(t, 6 + 8 * i);
    auto offset = read_u32(t, 8 + 8 * i);
    if (!platform || !encoding || !offset) break;
    auto format = read_u16(t, *offset);
    if (!format || !is_unicode_encoding(*platform, *encoding, *format)) continue;
    if (*format != 0 && *format != 4 && *format != 6 && !is_full_repertoire(*format)) continue;
    Bytes sub = t.subspan(std::min<std::size_t>(*offset, t.size()));
    bool full = is_full_repertoire(*format);
    if (!best || (full && !best_full)) {
      best = sub;
      best_full = full;
    }
  }
  cmap_subtable_ = best;
}

std::optional<std::uint32_t> SfntFont::cmap_glyph(std::uint32_t cp) const {
  if (!cmap_subtable_) return std::nullopt;
  Bytes t = *cmap_subtable_;
  auto format = read_u16(t, 0);
  if (!format) return std::nullopt;
  switch (*format) {
    case 0: {
      if (cp > 255) return std::nullopt;
      if (6 + cp >= t.size()) return std::nullopt;
      std::uint32_t g = t[6 + cp];
      return g == 0 ? std::nullopt : std::optional<std::uint32_t>(g);
    }
    case 4: {
      if (cp > 0xFFFF) return std::nullopt;
      auto seg_x2 = read_u16(t, 6);
      if (!seg_x2) return std::nullopt;
      std::size_t segs = *seg_x2 / 2;
      std::size_t ends = 14, starts = 16 + 2 * segs, deltas = starts + 2 * segs,
                  ranges = deltas + 2 * segs;
      // Binary search for the first segment whose end is at least cp.
      std::size_t lo = 0, hi = segs;
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        auto end = read_u16(t, ends + 2 * mid);
        if (!end) return std::nullopt;
        if (*end < cp) lo = mid + 1; else hi = mid;
      }
      if (lo >= segs) return std::nullopt;
      auto start = read_u16(t, starts + 2 * lo);
      auto delta = read_u16(t, deltas + 2 * lo);
      auto range = read_u16(t, ranges + 2 * lo);
      if (!start || !delta || !range || cp < *start) return std::nullopt;
      std::uint32_t glyph;
      if (*range == 0) {
        glyph = (cp + *delta) & 0xFFFF;
      } else {
        std::size_t addr = ranges + 2 * lo + *range + 2 * (cp - *start);
        auto g = read_u16(t, addr);
        if (!g || *g == 0) return std::nullopt;
        glyph = (*g + *delta) & 0xFFFF;
      }
      return glyph == 0 ? std::nullopt : std::optional<std::uint32_t>(glyph);
    }
    case 6: {
      auto first = read_u16(t, 6);
      auto n = read_u16(t, 8);
      if (!first || !n || cp < *first || cp - *first >= *n) return std::nullopt;
      auto g = read_u16(t, 10 + 2 * (cp - *first));
      if (!g || *g == 0) return std::nullopt;
      return *g;
    }
    case 10: {
      auto first = read_u32(t, 12);
      auto n = read_u32(t, 16);
      if (!first || !n || cp < *first || cp - *first >= *n) return std::nullopt;
      auto g = read_u16(t, 20 + 2 * static_cast<std::size_t>(cp - *first));
      if (!g || *g == 0) return std::nullopt;
      return *g;
    }
    case 12:
    case 13: {
      auto groups = read_u32(t, 12);
      if (!groups) return std::nullopt;
      std::size_t n = std::min<std::size_t>(*groups, (t.size() >= 16 ? (t.size() - 16) / 12 : 0));
      std::size_t lo = 0, hi = n;
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        auto end = read_u32(t, 16 + 12 * mid + 4);
        if (!end) return std::nullopt;
        if (*end < cp) lo = mid + 1; else hi = mid;
      }
      if (lo >= n) return std::nullopt;
      auto start = read_u32(t, 16 + 12 * lo);
      auto glyph = read_u32(t, 16 + 12 * lo + 8);
      if (!start || !glyph || cp < *start) return std::nullopt;
      std::uint32_t g = *format == 12 ? *glyph + (cp - *start) : *glyph;
      return g == 0 ? std::nullopt : std::optional<std::uint32_t>(g);
    }
    default:
      return std::nullopt;
  }
}

void SfntFont::for_each_mapping(
    const std::function<bool(std::uint32_t, std::uint32_t)>& visit) const {
  if (!cmap_subtable_) return;
  Bytes t = *cmap_subtable_;
  auto format = read_u16(t, 0);
  if (!format) return;
  switch (*format) {
    case 0:
      for (std::uint32_t c = 0; c < 256 && 6 + c < t.size(); ++c) {
        if (!visit(c, t[6 + c])) return;
      }
      return;
    case 4: {
      auto seg_x2 = read_u16(t, 6);
      if (!seg_x2) return;
      std::size_t segs = *seg_x2 / 2;
      std::size_t starts = 16 + 2 * segs, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
      for (std::size_t s = 0; s < segs; ++s) {
        auto end = read_u16(t, 14 + 2 * s);
        auto start = read_u16(t, starts + 2 * s);
        auto delta = read_u16(t, deltas + 2 * s);
        auto range = read_u16(t, ranges + 2 * s);
        if (!end || !start || !delta || !range) return;
        if (*start > *end) continue;
        for (std::uint32_t c = *start; c <= *end; ++c) {
          std::uint32_t glyph = 0;
          if (*range == 0) {
            glyph = (c + *delta) & 0xFFFF;
          } else {
            auto g = read_u16(t, ranges + 2 * s + *range + 2 * (c - *start));
            if (!g) break;
            glyph = *g == 0 ? 0 : ((*g + *delta) & 0xFFFF);
          }
          if (c == 0xFFFF && glyph == 0) continue;  // the table's closing segment
          if (!visit(c, glyph)) return;
        }
      }
      return;
    }
    case 6: {
      auto first = read_u16(t, 6);
      auto n = read_u16(t, 8);
      if (!first || !n) return;
      for (std::uint32_t i = 0; i < *n; ++i) {
        auto g = read_u16(t, 10 + 2 * i);
        if (!g) return;
        if (!visit(*first + i, *g)) return;
      }
      return;
    }
    case 10: {
      auto first = read_u32(t, 12);
      auto n = read_u32(t, 16);
      if (!first || !n) return;
      for (std::uint32_t i = 0; i < *n; ++i) {
        auto g = read_u16(t, 20 + 2 * static_cast<std::size_t>(i));
        if (!g) return;
        if (!visit(*first + i, *g)) return;
      }
      return;
    }
    case 12:
    case 13: {
      auto groups = read_u32(t, 12);
      if (!groups) return;
      for (std::size_t i = 0; i < *groups; ++i) {
        auto start = read_u32(t, 16 + 12 * i);
        auto end = read_u32(t, 16 + 12 * i + 4);
        auto glyph = read_u32(t, 16 + 12 * i + 8);
        if (!start || !end || !glyph) return;
        if (*start > *end || *end > 0x10FFFF) continue;
        for (std::uint32_t c = *start;; ++c) {
          std::uint32_t g = *format == 12 ? *glyph + (c - *start) : *glyph;
          if (!visit(c, g)) return;
          if (c == *end) break;
        }
      }
      return;
    }
    default:
      return;
  }
}

std::vector<FvarAxis> SfntFont::fvar_axes() const {
  std::vector<FvarAxis> axes;
  auto fvar = table(make_tag("fvar"));
  if (!fvar || fvar->size() < 16) return axes;
  Bytes t = *fvar;
  auto axes_offset = read_u16(t, 4);
  auto axis_count = read_u16(t, 8);
  auto axis_size = read_u16(t, 10);
  if (!axes_offset || !axis_count || !axis_size || *axis_size < 20) return axes;
  for (std::size_t i = 0; i < *axis_count; ++i) {
    std::size_t rec = *axes_offset + static_cast<std::size_t>(*axis_size) * i;
    auto tag = read_u32(t, rec);
    auto min = read_u32(t, rec + 4);
    auto def = read_u32(t, rec + 8);
    auto max = read_u32(t, rec + 12);
    if (!tag || !min || !def || !max) break;
    axes.push_back({*tag, fixed_to_float(*min), fixed_to_float(*def), fixed_to_float(*max)});
  }
  return axes;
}

std::vector<std::optional<FvarInstance>> SfntFont::fvar_instances() const {
  std::vector<std::optional<FvarInstance>> out;
  auto fvar = table(make_tag("fvar"));
  if (!fvar || fvar->size() < 16) return out;
  Bytes t = *fvar;
  auto axes_offset = read_u16(t, 4);
  auto axis_count = read_u16(t, 8);
  auto axis_size = read_u16(t, 10);
  auto instance_count = read_u16(t, 12);
  auto instance_size = read_u16(t, 14);
  if (!axes_offset || !axis_count || !axis_size || !instance_count || !instance_size) return out;
  std::size_t base = *axes_offset + static_cast<std::size_t>(*axis_count) * *axis_size;
  for (std::size_t i = 0; i < *instance_count; ++i) {
    std::size_t rec = base + static_cast<std::size_t>(*instance_size) * i;
    auto subfamily = read_u16(t, rec);
    if (!subfamily || *instance_size < 4 + 4 * static_cast<std::size_t>(*axis_count) ||
        rec + 4 + 4 * static_cast<std::size_t>(*axis_count) > t.size()) {
      out.push_back(std::nullopt);
      continue;
    }
    FvarInstance inst;
    inst.subfamily_name_id = *subfamily;
    for (std::size_t a = 0; a < *axis_count; ++a) {
      inst.coords.push_back(fixed_to_float(*read_u32(t, rec + 4 + 4 * a)));
    }
    out.push_back(std::move(inst));
  }
  return out;
}

std::vector<std::int16_t> SfntFont::normalize_variations(
    std::span<const std::pair<std::uint32_t, float>> settings) const {
  auto axes = fvar_axes();
  std::vector<double> coords(axes.size(), 0.0);
  for (std::size_t a = 0; a < axes.size(); ++a) {
    const FvarAxis& axis = axes[a];
    // The last setting for an axis wins.
    std::optional<float> value;
    for (const auto& [tag, v] : settings) {
      if (tag == axis.tag) value = v;
    }
    if (!value || !std::isfinite(*value)) continue;
    double v = std::clamp<double>(*value, std::min(axis.min, axis.def), std::max(axis.max, axis.def));
    double n = 0.0;
    if (v < axis.def && axis.def > axis.min) n = (v - axis.def) / (axis.def - axis.min);
    else if (v > axis.def && axis.max > axis.def) n = (v - axis.def) / (axis.max - axis.def);
    coords[a] = std::clamp(n, -1.0, 1.0);
  }
  // Map through the axis segment maps of `avar`.
  if (auto avar = table(make_tag("avar")); avar && avar->size() >= 8) {
    Bytes t = *avar;
    auto axis_count = read_u16(t, 6);
    std::size_t pos = 8;
    for (std::size_t a = 0; axis_count && a < *axis_count && a < coords.size(); ++a) {
      auto map_count = read_u16(t, pos);
      if (!map_count) break;
      std::vector<std::pair<double, double>> map;
      for (std::size_t m = 0; m < *map_count; ++m) {
        auto from = read_i16(t, pos + 2 + 4 * m);
        auto to = read_i16(t, pos + 4 + 4 * m);
        if (!from || !to) break;
        map.emplace_back(*from / 16384.0, *to / 16384.0);
      }
      pos += 2 + 4 * static_cast<std::size_t>(*map_count);
      if (map.size() < 2) continue;
      double v = coords[a];
      for (std::size_t m = 1; m < map.size(); ++m) {
        if (v <= map[m].first) {
          double f0 = map[m - 1].first, f1 = map[m].first;
          double t0 = map[m - 1].second, t1 = map[m].second;
          if (v < f0) {
            v = t0;
          } else {
            v = f1 == f0 ? t1 : t0 + (v - f0) * (t1 - t0) / (f1 - f0);
          }
          break;
        }
        if (m + 1 == map.size()) v = map[m].second;
      }
      coords[a] = v;
    }
  }
  std::vector<std::int16_t> out;
  out.reserve(coords.size());
  for (double c : coords) {
    out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(c, -1.0, 1.0) * 16384.0)));
  }
  return out;
}

std::uint32_t count_faces(Bytes data) {
  if (data.size() < 12) return 0;
  if (read_u32(data, 0) == kTagTtcf) {
    std::uint32_t count = *read_u32(data, 8);
    if (data.size() < 12 + 4 * static_cast<std::uint64_t>(count)) return 0;
    return count;
  }
  return SfntFont::open(data, 0) ? 1 : 0;
}

}  // namespace quiltavel::fonts
