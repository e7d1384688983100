// Fallback faces for characters that a wanted face lacks: the searches among
// the loaded faces, their caches, and the loading of further fonts.

#include <algorithm>
#include <functional>

#include <unicode/uchar.h>

#include "fonts/fallback_rank.hpp"
#include "fonts/font_db.hpp"
#include "fonts/names.hpp"
#include "fonts/script_fallback.hpp"

namespace quiltavel::fonts {

namespace {

constexpr std::size_t kFaceLookupLimit = 19'999;
constexpr std::size_t kRunCacheEntryLimit = 4'095;
constexpr std::size_t kRunCacheCodePointLimit = 1'048'576;
constexpr std::size_t kNoFaceLimit = 65'536;
constexpr std::size_t kCoverageBudget = 4'456'448;
constexpr std::size_t kMaxCoverageRanges = 131'071;
constexpr std::uint32_t kMaxCoverageFaces = 256;

std::uint64_t lookup_key(std::uint32_t cp, std::uint32_t excluded) {
  return (static_cast<std::uint64_t>(cp) << 32) | excluded;
}

// The loaded faces other than the excluded one, in fallback order.
std::vector<const FaceRef*> ranked_candidates(const std::vector<FaceRef>& faces,
                                              std::uint32_t excluded,
                                              std::span<const std::uint32_t> text) {
  const FallbackContext context = fallback_context(text);
  std::vector<std::pair<FallbackRank, const FaceRef*>> ranked;
  ranked.reserve(faces.size());
  for (const auto& face : faces) {
    if (face->id() != excluded) ranked.emplace_back(fallback_rank(*face, context), &face);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const FaceRef*> out;
  out.reserve(ranked.size());
  for (const auto& [rank, face] : ranked) out.push_back(face);
  return out;
}

bool maps_all(const FontFace& face, std::span<const std::uint32_t> text) {
  return std::all_of(text.begin(), text.end(),
                     [&](std::uint32_t cp) { return face.glyph_for_char(cp); });
}

const char* restyle_name(bool bold, bool italic) {
  if (bold && italic) return "Bold Italic";
  return bold ? "Bold" : "Italic";
}

bool in_ranges(const std::vector<CodeRange>& ranges, std::uint32_t cp) {
  auto it = std::lower_bound(ranges.begin(), ranges.end(), cp,
                             [](const CodeRange& r, std::uint32_t v) { return r.second < v; });
  return it != ranges.end() && it->first <= cp;
}

// The code points the file's faces map, as sorted disjoint ranges.
std::vector<CodeRange> file_coverage(std::span<const std::uint8_t> bytes) {
  std::vector<CodeRange> ranges;
  std::uint32_t count = 0;
  if (bytes.size() >= 12 && read_u32(bytes, 0) == make_tag("ttcf")) {
    std::uint32_t declared = std::min(*read_u32(bytes, 8), kMaxCoverageFaces);
    count = bytes.size() >= 12 + 4 * static_cast<std::uint64_t>(declared) ? declared : 0;
  } else {
    count = SfntFont::open(bytes, 0) ? 1 : 0;
  }
  std::size_t budget = kCoverageBudget;
  bool stop = false;
  for (std::uint32_t index = 0; index < count && !stop; ++index) {
    auto font = SfntFont::open(bytes, index);
    if (!font) continue;
    font->for_each_mapping([&](std::uint32_t cp, std::uint32_t glyph) {
      if (glyph == 0) return true;
      if (budget == 0) {
        stop = true;
        return false;
      }
      --budget;
      if (!ranges.empty()) {
        auto& last = ranges.back();
        if (last.second != 0xFFFFFFFFu && cp == last.second + 1) {
          last.second = cp;
          return true;
        }
        if (cp >= last.first && cp <= last.second) return true;
      }
      if (ranges.size() > kMaxCoverageRanges) {
        normalize_ranges(ranges);
        if (ranges.size() > kMaxCoverageRanges) {
          stop = true;
          return false;
        }
      }
      ranges.emplace_back(cp, cp);
      return true;
    });
  }
  normalize_ranges(ranges);
  return ranges;
}

}  // namespace

std::size_t FontDb::RunKeyHash::operator()(const RunKey& key) const {
  std::size_t h = std::hash<std::uint32_t>()(key.primary) ^ (key.bold ? 0x9e3779b9u : 0) ^
                  (key.italic ? 0x7f4a7c15u : 0);
  for (std::uint32_t cp : key.code_points) h = h * 1'000'003u ^ cp;
  return h;
}

std::pair<FaceRef, std::size_t> FontDb::loaded_fallback_for_char(std::uint32_t cp,
                                                                 std::uint32_t excluded) {
  std::shared_lock lock(faces_mutex_);
  const std::uint32_t text[] = {cp};
  for (const FaceRef* face : ranked_candidates(faces_, excluded, text)) {
    if ((*face)->glyph_for_char(cp)) return {*face, faces_.size()};
  }
  return {nullptr, faces_.size()};
}

FaceRef FontDb::fallback_face_for_chars(std::span<const std::uint32_t> code_points,
                                        std::uint32_t excluded) {
  std::shared_lock lock(faces_mutex_);
  for (const FaceRef* face : ranked_candidates(faces_, excluded, code_points)) {
    if (maps_all(**face, code_points)) return *face;
  }
  return nullptr;
}

void FontDb::remember_face_for(std::uint32_t cp, std::uint32_t excluded, const FaceRef& face,
                               std::size_t seen_count) {
  // An answer found while the loaded faces changed may already be stale.
  if (face_count() != seen_count) return;
  std::unique_lock lock(face_lookup_mutex_);
  if (seen_count != face_lookup_count_ || face_lookup_.size() > kFaceLookupLimit) {
    face_lookup_.clear();
    face_lookup_count_ = seen_count;
  }
  face_lookup_.insert_or_assign(lookup_key(cp, excluded), face);
}

FaceRef FontDb::restyle(const FaceRef& found, std::span<const std::uint32_t> code_points,
                        std::uint32_t excluded, bool bold, bool italic) {
  if (!found || (!bold && !italic)) return found;
  FaceRef styled = face(found->family(), restyle_name(bold, italic));
  if (styled && eq_ascii_ci(styled->family(), found->family()) && maps_all(*styled, code_points) &&
      styled->id() != excluded) {
    return styled;
  }
  return found;
}

FaceRef FontDb::face_for(std::uint32_t cp, std::uint32_t excluded, bool bold, bool italic) {
  std::optional<FaceRef> answer;
  // 1. The cache, valid while the number of loaded faces is unchanged.
  const std::size_t count = face_count();
  {
    std::shared_lock lock(face_lookup_mutex_);
    if (count == face_lookup_count_ && !face_lookup_.empty()) {
      auto it = face_lookup_.find(lookup_key(cp, excluded));
      if (it != face_lookup_.end()) answer = it->second;
    }
  }
  if (!answer) {
    FaceRef found;
    std::size_t seen = 0;
    bool settled = false;
    // 2. The black circle prefers Times New Roman.
    if (cp == 0x25CF) {
      auto passes = [&](const FaceRef& t) {
        return t && t->id() != excluded && t->glyph_for_char(0x25CF);
      };
      FaceRef t = find_loaded_face("Times New Roman", "Regular");
      if (!passes(t)) {
        if (fallback_loading()) load_family("Times New Roman");
        t = find_loaded_face("Times New Roman", "Regular");
      }
      if (passes(t)) {
        found = t;
        seen = face_count();
        settled = true;
      }
    }
    if (!settled) {
      // 3. The loaded faces.
      std::tie(found, seen) = loaded_fallback_for_char(cp, excluded);
      // 4. Loading, one thread at a time; search again first, as another
      // thread may have loaded a face meanwhile.
      if (!found) {
        std::lock_guard fallback_lock(fallback_mutex_);
        std::tie(found, seen) = loaded_fallback_for_char(cp, excluded);
        if (!found && load_fallback_for_char(cp)) {
          std::tie(found, seen) = loaded_fallback_for_char(cp, excluded);
        }
      }
    }
    // 5. Remember the answer, a miss included.
    remember_face_for(cp, excluded, found, seen);
    answer = found;
  }
  // 6. Bold and italic are not part of the key: restyle every time.
  const std::uint32_t text[] = {cp};
  return restyle(*answer, text, excluded, bold, italic);
}

FaceRef FontDb::fallback_face_for_run(std::span<const std::uint32_t> code_points,
                                      std::uint32_t primary, bool bold, bool italic) {
  if (code_points.empty()) return nullptr;
  RunKey key{{code_points.begin(), code_points.end()}, primary, bold, italic};
  std::sort(key.code_points.begin(), key.code_points.end());
  key.code_points.erase(std::unique(key.code_points.begin(), key.code_points.end()),
                        key.code_points.end());
  {
    const std::size_t count = face_count();
    std::shared_lock lock(run_cache_mutex_);
    if (run_cache_count_ == count && !run_cache_.empty()) {
      auto it = run_cache_.find(key);
      if (it != run_cache_.end()) return it->second;
    }
  }
  FaceRef found = fallback_face_for_chars(key.code_points, primary);
  if (!found) {
    for (std::uint32_t cp : key.code_points) {
      bool mapped = false;
      {
        std::shared_lock lock(faces_mutex_);
        for (const auto& f : faces_) {
          if (f->id() != primary && f->glyph_for_char(cp)) {
            mapped = true;
            break;
          }
        }
      }
      if (mapped) continue;
      if (load_fallback_for_char(cp)) {
        found = fallback_face_for_chars(key.code_points, primary);
        if (found) break;
      }
    }
  }
  found = restyle(found, key.code_points, primary, bold, italic);
  const std::size_t count = face_count();
  std::unique_lock lock(run_cache_mutex_);
  if (count != run_cache_count_ || run_cache_.size() > kRunCacheEntryLimit ||
      run_cache_code_points_ + key.code_points.size() > kRunCacheCodePointLimit) {
    run_cache_.clear();
    run_cache_count_ = count;
    run_cache_code_points_ = 0;
  }
  run_cache_code_points_ += key.code_points.size();
  run_cache_.insert_or_assign(std::move(key), found);
  return found;
}

bool FontDb::any_loaded_face_maps(std::uint32_t cp) {
  std::shared_lock lock(faces_mutex_);
  return std::any_of(faces_.begin(), faces_.end(),
                     [&](const FaceRef& f) { return f->glyph_for_char(cp); });
}

void FontDb::note_no_face(std::uint32_t cp) {
  std::lock_guard lock(fallback_state_mutex_);
  if (no_face_code_points_.size() >= kNoFaceLimit) no_face_code_points_.clear();
  no_face_code_points_.insert(cp);
}

void FontDb::rebuild_fallback_files_locked() {
  std::vector<std::filesystem::path> paths;
  {
    std::shared_lock lock(catalogue_mutex_);
    for (const auto& e : catalogue_) paths.push_back(e.path);
  }
  sort_font_paths(paths);
  dedup_font_paths(paths);
  std::vector<FallbackFile> files;
  files.reserve(paths.size());
  for (auto& path : paths) {
    FallbackFile file{std::move(path), std::nullopt, false};
    for (auto& old : fallback_files_) {
      if (font_path_equal(old.path, file.path)) {
        file.coverage = std::move(old.coverage);
        file.loaded = old.loaded;
        break;
      }
    }
    files.push_back(std::move(file));
  }
  fallback_files_ = std::move(files);
  fallback_files_built_ = true;
  fallback_files_change_count_ = catalogue_change_count();
}

bool FontDb::load_fallback_for_char(std::uint32_t cp) {
  // 1. Controls and white space never get a face.
  if (cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F) || u_isUWhiteSpace(static_cast<UChar32>(cp))) {
    return false;
  }
  // 2. The switch and the known misses.
  {
    std::lock_guard lock(fallback_state_mutex_);
    if (!fallback_loading_ || no_face_code_points_.contains(cp)) return false;
  }
  // 3. The catalogued family names.
  ensure_catalogue();
  std::vector<std::string> catalogued;
  {
    std::shared_lock lock(catalogue_mutex_);
    catalogued.reserve(catalogue_.size());
    for (const auto& e : catalogue_) catalogued.push_back(e.family);
  }
  // 4.–5. The candidate lists.
  std::vector<std::span<const std::string_view>> lists = {script_fallback_families(cp)};
  if (is_rtl_char(cp)) lists.push_back(rtl_fallback_families());
  lists.push_back(general_fallback_families());
  for (auto list : lists) {
    for (std::string_view name : list) {
      {
        std::shared_lock lock(faces_mutex_);
        bool loaded = std::any_of(faces_.begin(), faces_.end(),
                                  [&](const FaceRef& f) { return f->matches_family(name); });
        if (loaded) continue;
      }
      bool known = std::any_of(catalogued.begin(), catalogued.end(),
                               [&](const std::string& f) { return eq_ascii_ci(f, name); });
      if (!known) continue;
      {
        std::lock_guard lock(fallback_state_mutex_);
        if (!tried_families_.insert(std::string(name)).second) continue;
      }
      load_family(name);
      if (any_loaded_face_maps(cp)) return true;
    }
  }
  // 6.–7. Every catalogued file, by its coverage.
  {
    std::lock_guard files_lock(fallback_files_mutex_);
    if (!fallback_files_built_ || fallback_files_change_count_ != catalogue_change_count()) {
      rebuild_fallback_files_locked();
    }
    for (FallbackFile& file : fallback_files_) {
      if (file.loaded) continue;
      std::optional<std::vector<std::uint8_t>> bytes;
      if (file.coverage) {
        if (!in_ranges(*file.coverage, cp)) continue;
      } else {
        bytes = read_font_file(file.path);
        file.coverage = bytes ? file_coverage(*bytes) : std::vector<CodeRange>{};
        if (!in_ranges(*file.coverage, cp)) continue;
      }
      file.loaded = true;
      if (!bytes) bytes = read_font_file(file.path);
      if (!bytes) continue;
      std::vector<FontDataEntry> entries;
      entries.push_back({std::move(*bytes), std::nullopt});
      if (add_font_data(std::move(entries)) > 0 && any_loaded_face_maps(cp)) return true;
    }
  }
  // 8. Nothing shows it.
  note_no_face(cp);
  return false;
}

}  // namespace quiltavel::fonts
