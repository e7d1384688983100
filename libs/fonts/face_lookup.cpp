// Face lookup by family and style name, family loading and variable-font
// instances made on request.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "fonts/face_lookup.hpp"
#include "base/numeric.hpp"
#include "fonts/font_db.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

namespace {

// Family files can be collections of several faces; refuse anything larger
// than the program's input limit.
constexpr std::uint64_t kMaxFamilyFileBytes = 134'217'728;


bool is_numeric(UChar32 c) {
  auto type = static_cast<UCharCategory>(u_charType(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::optional<std::vector<std::uint8_t>> read_family_file(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFamilyFileBytes) return std::nullopt;
  auto file = ReadOnlyFile::open(path);
  if (!file) return std::nullopt;
  auto bytes = read_at(*file, 0, static_cast<std::size_t>(size));
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

// A float as written in an axis setting: optional sign, digits, exponent,
// "inf" or "nan"; the whole text must be the number.
std::optional<float> parse_axis_value(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string normalized_style_key(std::string_view style) {
  std::string kept;
  std::size_t pos = 0;
  while (pos < style.size()) {
    std::size_t start = pos;
    auto c = static_cast<UChar32>(base::decode_utf8(style, pos));
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || is_numeric(c)) {
      kept.append(style.substr(start, pos - start));
    }
  }
  return unicode_lower(kept);
}

float style_score(std::string_view style) {
  std::string key = normalized_style_key(style);
  if (key == "book" || key == "roman" || key == "normal" || key == "regular") return -1;
  float score = std::fabs(weight_from_style(style) - 400.0f);
  if (style_is_italic(style)) score += 1000;
  return score;
}

FaceRef FontDb::find_loaded_face(std::string_view family, std::string_view style) {
  if (style.find('{') != std::string_view::npos) return variable_instance(family, style);
  std::shared_lock lock(faces_mutex_);
  std::vector<const FaceRef*> candidates;
  for (const auto& f : faces_) {
    if (eq_ascii_ci(f->family(), family)) candidates.push_back(&f);
  }
  if (candidates.empty()) {
    for (const auto& f : faces_) {
      if (eq_ascii_ci(f->key_name(), family)) candidates.push_back(&f);
    }
  }
  if (candidates.empty()) {
    for (const auto& f : faces_) {
      if (f->full_name() && eq_ascii_ci(*f->full_name(), family)) return f;
    }
    return nullptr;
  }
  const std::string wanted_key = normalized_style_key(style);
  for (const FaceRef* f : candidates) {
    if (normalized_style_key((*f)->style()) == wanted_key) return *f;
  }
  const float wanted_weight = weight_from_style(style);
  const bool wanted_italic = style_is_italic(style);
  const FaceRef* best = nullptr;
  std::int32_t best_score = 0;
  for (const FaceRef* f : candidates) {
    float score = std::fabs((*f)->weight() - wanted_weight);
    if ((*f)->italic() != wanted_italic) score += 1000;
    std::int32_t key = base::total_order_key(score);
    if (!best || key < best_score) {
      best = f;
      best_score = key;
    }
  }
  return *best;
}

FaceRef FontDb::variable_instance(std::string_view family, std::string_view request) {
  // 1. An instance made before for the same request text.
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& f : faces_) {
      if (f->matches_family(family) && f->style() == request) return f;
    }
  }
  // 2. Base style and the setting text.
  const std::size_t brace = request.find('{');
  std::string_view base_style = trim_white(request.substr(0, brace));
  std::string_view settings_text = request.substr(brace + 1);
  while (!settings_text.empty() && settings_text.back() == '}') settings_text.remove_suffix(1);
  // 3. The base face.
  FaceRef base = find_loaded_face(family, base_style);
  if (!base) return nullptr;
  // 4. A font without axes ignores the settings.
  auto font = SfntFont::open(base->data().bytes(), base->index());
  if (!font || font->fvar_axes().empty()) return base;
  // 5. The settings over the base face's own.
  VariationSettings settings = base->variations();
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = settings_text.find(',', pos);
    std::string_view item = settings_text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return nullptr;
    std::string_view tag_text = trim_white(item.substr(0, colon));
    if (tag_text.size() != 4) return nullptr;
    auto value = parse_axis_value(trim_white(item.substr(colon + 1)));
    if (!value) return nullptr;
    std::uint32_t tag = 0;
    for (char c : tag_text) tag = (tag << 8) | static_cast<unsigned char>(c);
    auto it = std::find_if(settings.begin(), settings.end(), [&](const auto& s) { return s.first == tag; });
    if (it != settings.end()) it->second = *value;
    else settings.emplace_back(tag, *value);
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  // 6. The instance.
  auto face = FontFace::create(base->data(), base->index(), base->family(), std::string(request),
                               base->key_name(), std::move(settings));
  if (!face) return nullptr;
  face->set_localized(base->localized());
  FaceRef shared = std::move(face);
  // 7. Appended to the loaded faces.
  std::unique_lock lock(faces_mutex_);
  faces_.push_back(shared);
  return shared;
}

FaceRef FontDb::face(std::string_view family, std::string_view style) {
  if (auto f = find_loaded_face(family, style)) return f;
  load_family(family);
  if (auto f = find_loaded_face(family, style)) return f;
  if (auto english = english_family_name(family); english && !eq_ascii_ci(*english, family)) {
    if (auto f = find_loaded_face(*english, style)) return f;
    load_family(*english);
    if (auto f = find_loaded_face(*english, style)) return f;
  }
  if (auto f = find_loaded_face("Source Sans 3", style)) return f;
  if (auto f = find_loaded_face("Source Sans 3", "Regular")) return f;
  {
    std::shared_lock lock(faces_mutex_);
    if (!faces_.empty()) return faces_.front();
  }
  return ui_face();
}

void FontDb::load_family(std::string_view name) {
  std::lock_guard family_lock(family_load_mutex_);
  {
    std::shared_lock lock(faces_mutex_);
    for (const auto& f : faces_) {
      if (f->matches_family(name)) return;
    }
  }
  ensure_catalogue();
  std::vector<std::filesystem::path> paths;
  {
    std::shared_lock lock(catalogue_mutex_);
    std::vector<std::string> families;
    for (const auto& e : catalogue_) {
      if (eq_ascii_ci(e.family, name) || eq_ascii_ci(e.key_name, name) ||
          (e.full_name && eq_ascii_ci(*e.full_name, name))) {
        families.push_back(e.family);
      }
    }
    for (const auto& e : catalogue_) {
      bool wanted = std::any_of(families.begin(), families.end(),
                                [&](const std::string& f) { return eq_ascii_ci(f, e.family); });
      if (wanted) paths.push_back(e.path);
    }
  }
  if (paths.empty()) return;
  sort_font_paths(paths);
  dedup_font_paths(paths);
  std::vector<FontDataEntry> entries;
  for (const auto& path : paths) {
    if (auto bytes = read_family_file(path)) entries.push_back({std::move(*bytes), std::nullopt});
  }
  add_font_data(std::move(entries));
}

FaceRef FontDb::regular_face(std::string_view family) {
  if (auto f = find_loaded_face(family, "Regular")) return f;
  auto english = english_family_name(family);
  bool other = english && !eq_ascii_ci(*english, family);
  if (other) {
    if (auto f = find_loaded_face(*english, "Regular")) return f;
  }
  if (auto f = load_regular_face(family)) return f;
  if (other) return load_regular_face(*english);
  return nullptr;
}

FaceRef FontDb::load_regular_face(std::string_view family) {
  ensure_catalogue();
  std::filesystem::path path;
  std::string entry_family, entry_style;
  {
    std::shared_lock lock(catalogue_mutex_);
    std::vector<const CatalogEntry*> candidates;
    for (const auto& e : catalogue_) {
      if (eq_ascii_ci(e.family, family)) candidates.push_back(&e);
    }
    if (candidates.empty()) {
      for (const auto& e : catalogue_) {
        if (eq_ascii_ci(e.key_name, family)) candidates.push_back(&e);
      }
    }
    if (candidates.empty()) return nullptr;
    const CatalogEntry* best = nullptr;
    std::int32_t best_score = 0;
    for (const CatalogEntry* e : candidates) {
      std::int32_t key = base::total_order_key(style_score(e->style));
      if (!best || key < best_score) {
        best = e;
        best_score = key;
      }
    }
    path = best->path;
    entry_family = best->family;
    entry_style = best->style;
  }
  auto bytes = read_font_file(path);
  if (!bytes) return nullptr;
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  FontData data = FontData::from_shared(shared);
  const std::uint32_t count = std::min<std::uint32_t>(count_faces(data.bytes()), kMaxFacesPerFile);
  for (std::uint32_t index = 0; index < count; ++index) {
    auto font = SfntFont::open(data.bytes(), index);
    if (!font) continue;
    for (FaceInfo& info : describe_faces(*font, index)) {
      if (!eq_ascii_ci(info.family, entry_family) || !eq_ascii_ci(info.style, entry_style)) continue;
      return FontFace::create(data, info.index, info.family, info.style, info.key_name, info.coords);
    }
  }
  return nullptr;
}

}  // namespace quiltavel::fonts
