#pragma once

// The process-wide font database: the loaded faces (compiled-in, loaded from
// the catalogue of system fonts, user fonts and fonts handed over at run
// time), the catalogue, face lookup by name and by character, and the caches
// behind them. Every operation may run on any thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fonts/face_info.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_files.hpp"
#include "fonts/glyph_cache.hpp"

namespace quiltavel::fonts {

// One catalogued face of a system font file.
struct CatalogEntry {
  std::string family;
  std::string style;
  std::string key_name;
  std::vector<LocalizedFamily> localized;
  std::filesystem::path path;
  std::optional<std::string> full_name;
  bool cjk = false;
};

// Font bytes handed over at run time, with the family name a document uses.
struct FontDataEntry {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> name;
};

// The face id that excludes nothing.
inline constexpr std::uint32_t kNoExcludedFace = 0xFFFFFFFFu;

class FontDb {
 public:
  // A database holding the compiled-in faces; the folders are catalogued
  // only when a request first needs the catalogue.
  static std::unique_ptr<FontDb> create(std::vector<std::filesystem::path> folders);
  FontDb(const FontDb&) = delete;
  FontDb& operator=(const FontDb&) = delete;
  ~FontDb();

  // ---- Face lookup by name.
  // A loaded face of the family (or key or full name) nearest to the style;
  // a style with "{axis:value,…}" makes or finds a variable-font instance.
  FaceRef find_loaded_face(std::string_view family, std::string_view style);
  // Never null: falls back through loading, the English name, Source Sans 3
  // and finally the compiled-in interface face.
  FaceRef face(std::string_view family, std::string_view style);
  // Loads every catalogued file of the families the name denotes, unless a
  // loaded face already answers to it.
  void load_family(std::string_view name);
  // The family's most regular face without loading the whole family.
  FaceRef regular_face(std::string_view family);
  // The most regular catalogued face of a family, built from its file and
  // not added to the loaded faces.
  FaceRef load_regular_face(std::string_view family);

  // ---- Fallback by character.
  FaceRef face_for(std::uint32_t code_point, std::uint32_t excluded_face, bool bold, bool italic);
  // The first loaded face (other than the excluded one) in fallback order
  // that maps the character, with the number of loaded faces seen.
  std::pair<FaceRef, std::size_t> loaded_fallback_for_char(std::uint32_t code_point,
                                                           std::uint32_t excluded_face);
  FaceRef fallback_face_for_chars(std::span<const std::uint32_t> code_points,
                                  std::uint32_t excluded_face);
  FaceRef fallback_face_for_run(std::span<const std::uint32_t> code_points,
                                std::uint32_t primary_face, bool bold, bool italic);
  // Loads faces until some loaded face maps the character; false when none does.
  bool load_fallback_for_char(std::uint32_t code_point);

  // ---- Catalogue and family lists.
  void ensure_catalogue();
  std::size_t build_font_catalogue();
  bool has_family(std::string_view name);
  std::optional<std::string> english_family_name(std::string_view name);
  std::vector<std::pair<std::string, std::string>> localized_family_pairs(std::string_view language);
  std::vector<std::string> picker_family_names(std::string_view language);
  std::vector<std::string> cjk_family_names();
  std::vector<std::string> family_names();

  // ---- Registration of font data; the number of faces appended.
  std::size_t add_font_data(std::vector<FontDataEntry> entries);

  // ---- Glyph outlines through the process cache.
  std::shared_ptr<const GlyphOutline> glyph_cache_get(const FontFace& face, std::uint32_t glyph) {
    return glyph_cache_.get(face, glyph);
  }
  GlyphCache& glyph_cache() { return glyph_cache_; }

  // ---- State.
  const std::vector<std::filesystem::path>& folders() const { return folders_; }
  std::vector<FaceRef> faces() const;
  std::size_t face_count() const;
  std::vector<CatalogEntry> catalogue() const;
  std::uint32_t catalogue_change_count() const { return catalogue_changes_.load(); }
  // Raised whenever the set of fonts changes (user fonts, document fonts).
  std::uint64_t generation() const { return generation_.load(); }
  // The switch that allows fallback loading (on at creation).
  void set_fallback_loading(bool on);
  bool fallback_loading() const;
  std::size_t face_lookup_cache_size() const;
  std::size_t run_cache_size() const;
  std::size_t no_face_code_point_count() const;

 private:
  explicit FontDb(std::vector<std::filesystem::path> folders);

  struct RunKey {
    std::vector<std::uint32_t> code_points;
    std::uint32_t primary = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const RunKey&) const = default;
  };
  struct RunKeyHash {
    std::size_t operator()(const RunKey& key) const;
  };
  struct FallbackFile {
    std::filesystem::path path;
    std::optional<std::vector<CodeRange>> coverage;
    bool loaded = false;
  };

  FaceRef variable_instance(std::string_view family, std::string_view request);
  void remember_face_for(std::uint32_t code_point, std::uint32_t excluded, const FaceRef& face,
                         std::size_t seen_count);
  FaceRef restyle(const FaceRef& found, std::span<const std::uint32_t> code_points,
                  std::uint32_t excluded, bool bold, bool italic);
  bool any_loaded_face_maps(std::uint32_t code_point);
  void rebuild_fallback_files_locked();
  void note_no_face(std::uint32_t code_point);

  friend std::expected<UserFont, UserFontError> register_font_data(
      FontDb& db, std::string_view file_name, std::vector<std::uint8_t> bytes,
      std::optional<std::filesystem::path> stored_path);
  friend struct UserFontAccess;

  const std::vector<std::filesystem::path> folders_;

  mutable std::shared_mutex faces_mutex_;
  std::vector<FaceRef> faces_;

  GlyphCache glyph_cache_;

  mutable std::shared_mutex face_lookup_mutex_;
  std::unordered_map<std::uint64_t, FaceRef> face_lookup_;
  std::size_t face_lookup_count_ = 0;

  mutable std::shared_mutex run_cache_mutex_;
  std::unordered_map<RunKey, FaceRef, RunKeyHash> run_cache_;
  std::size_t run_cache_count_ = 0;
  std::size_t run_cache_code_points_ = 0;

  std::once_flag catalogue_once_;
  mutable std::shared_mutex catalogue_mutex_;
  std::vector<CatalogEntry> catalogue_;
  std::atomic<std::uint32_t> catalogue_changes_{0};

  mutable std::shared_mutex user_mutex_;
  std::vector<UserFont> user_fonts_;
  std::optional<std::filesystem::path> user_fonts_dir_;

  std::atomic<std::uint64_t> generation_{0};

  mutable std::mutex fallback_state_mutex_;
  std::unordered_set<std::uint32_t> no_face_code_points_;
  std::set<std::string> tried_families_;
  bool fallback_loading_ = true;

  std::mutex fallback_files_mutex_;
  std::vector<FallbackFile> fallback_files_;
  bool fallback_files_built_ = false;
  std::uint32_t fallback_files_change_count_ = 0;

  std::mutex family_load_mutex_;
  std::mutex fallback_mutex_;
};

// The process-wide database, created on first use over system_font_dirs().
FontDb& font_db();

// The compiled-in interface face: Source Sans 3 Regular, built once.
FaceRef ui_face();

inline constexpr std::size_t kMaxFacesPerFile = 256;

// Faces of font bytes: describes faces 0 to count − 1 and builds each, at
// most kMaxFacesPerFile of them.
std::vector<std::pair<FaceInfo, std::shared_ptr<FontFace>>> build_faces(const FontData& data);

}  // namespace quiltavel::fonts
