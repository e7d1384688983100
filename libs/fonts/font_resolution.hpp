#pragma once

// Resolution of a family name from a document to a face: the family itself
// when it is installed, else the first installed member of a substitute list
// chosen by the name's class (Thai, Hebrew, Persian, Palatino-like,
// Times-like, Arial-like, symbol, monospace, serif or sans). Results are
// cached process-wide and dropped when the font database's set of faces
// changes.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quiltavel::fonts {

class FontDb;
class FontFace;

// A face for a family name, with what the renderer must synthesise.
struct ResolvedFace {
  // Never null: a face of the face registry, valid for the life of the process.
  const FontFace* face = nullptr;
  bool synth_bold = false;    // bold asked for, face weight below 600
  bool synth_italic = false;  // italic asked for, face upright
  bool substituted = false;   // the face comes from a fallback list or the last resort
  bool operator==(const ResolvedFace&) const = default;
};

// The substitute lists, one per class of family name.
enum class FallbackList : std::uint8_t {
  Serif,
  Sans,
  Monospace,
  Symbol,
  TimesLike,
  ArialUnicode,
  ArialLike,
  PalatinoLike,
  PersianSans,
  PersianNaskh,
  Hebrew,
  ThaiSans,
  ThaiSerif,
};

// The families of a list, in order of preference.
std::span<const std::string_view> fallback_list_families(FallbackList list);

// The list a (charset-stripped) family name is sent to.
FallbackList classify_family(std::string_view alias);

// The family used when no member of the chosen list is installed.
inline constexpr std::string_view kLastResortFamily = "Source Sans 3";

// Names longer than this are resolved on every call and never cached.
inline constexpr std::size_t kMaxCachedNameBytes = 256;
// An insertion that finds this many entries empties the cache first.
inline constexpr std::size_t kMaxFallbackCacheEntries = 4096;

// A face for the family, bold and italic wishes; never fails; any thread.
// Uses the process-wide font database and cache.
ResolvedFace fallback_family_for(std::string_view name, bool bold, bool italic);

// The resolution of one name against one database, without any cache.
ResolvedFace resolve_family_uncached(FontDb& db, std::string_view name, bool bold, bool italic);

// A cache of resolutions valid for one generation of a database. The
// process has one (behind fallback_family_for); tests make their own.
class FamilyResolver {
 public:
  FamilyResolver();
  ResolvedFace resolve(FontDb& db, std::string_view name, bool bold, bool italic);
  std::size_t size() const;

 private:
  struct Key {
    std::string name;
    bool bold = false;
    bool italic = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::uint64_t seed = 0;
    std::size_t operator()(const Key& key) const;
  };
  using Map = std::unordered_map<Key, ResolvedFace, KeyHash>;

  mutable std::mutex mutex_;
  std::uint64_t generation_ = 0;
  Map map_;
};

// The name without a trailing legacy character-set suffix (" CYR", " CE",
// " Greek", " Tur", " Baltic", " (Arabic)", " (Hebrew)", " (Vietnamese)"),
// or the name unchanged; a sub-range of the argument either way.
std::string_view strip_charset_suffix(std::string_view name);

// Whether the name denotes a Thai family (exactly the names that the
// classification sends to a Thai list).
bool is_thai_family(std::string_view name);

// Rank of a family for one character of a complex script, smaller is better:
// its place in the script's preference chain, else the chain's length when
// the family's name contains the script's name, else the length plus one.
std::uint32_t family_rank_for_char(std::uint32_t code_point, std::string_view family);

// Whether the character's script is one of the twenty complex scripts.
bool is_complex_script_char(std::uint32_t code_point);

}  // namespace quiltavel::fonts
