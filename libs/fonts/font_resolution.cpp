#include "fonts/font_resolution.hpp"
#include "base/unicode_ranges.hpp"

#include <algorithm>
#include <array>
#include <random>

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "fonts/face_registry.hpp"
#include "fonts/font_db.hpp"
#include "fonts/metric_families.hpp"
#include "fonts/names.hpp"
#include "fonts/script_fallback.hpp"

namespace quiltavel::fonts {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSerif[] = {"Caladea",    "Times New Roman", "Liberation Serif",
                                       "Georgia",    "Noto Serif",      "DejaVu Serif",
                                       "Source Serif 4"};
constexpr std::string_view kSans[] = {"Carlito",   "Helvetica Neue", "Arial",        "Liberation Sans",
                                      "Noto Sans", "DejaVu Sans",    "Source Sans 3"};
constexpr std::string_view kMonospace[] = {"Courier New", "Liberation Mono",  "Menlo",
                                           "Consolas",    "DejaVu Sans Mono", "JetBrains Mono"};
constexpr std::string_view kSymbol[] = {"Apple Symbols",     "Segoe UI Symbol",     "DejaVu Sans",
                                        "Noto Sans Symbols", "Noto Sans Symbols 2", "Source Sans 3"};
constexpr std::string_view kTimesLike[] = {"Liberation Serif", "Times", "Tinos", "Source Serif 4"};
constexpr std::string_view kArialUnicode[] = {"Arial", "Liberation Sans", "Helvetica",
                                              "Helvetica Neue", "Arimo", "Source Sans 3"};
constexpr std::string_view kArialLike[] = {"Liberation Sans", "Helvetica", "Helvetica Neue", "Arimo",
                                           "Source Sans 3"};
constexpr std::string_view kPalatinoLike[] = {
    "Palatino Linotype", "Palatino",   "Book Antiqua",    "TeX Gyre Pagella", "P052",
    "URW Palladio L",    "Palladio",   "Caladea",         "Times New Roman",  "Liberation Serif",
    "Georgia",           "Noto Serif", "DejaVu Serif",    "Source Serif 4"};
constexpr std::string_view kPersianSans[] = {"Vazirmatn",        "Sahel",       "Shabnam",
                                             "Samim",            "Noto Sans Arabic",
                                             "Noto Naskh Arabic", "DejaVu Sans", "Source Sans 3"};
constexpr std::string_view kPersianNaskh[] = {"Noto Naskh Arabic", "XB Zar",  "XB Niloofar",
                                              "Amiri",             "Vazirmatn", "Noto Sans Arabic",
                                              "DejaVu Sans",       "Source Serif 4"};
constexpr std::string_view kHebrew[] = {"Noto Sans Hebrew", "David",  "Miriam",      "Segoe UI",
                                        "Arial",            "Tahoma", "DejaVu Sans", "Source Sans 3"};
constexpr std::string_view kThaiSans[] = {"Cordia New",     "Leelawadee UI", "Leelawadee", "Tahoma",
                                          "Noto Sans Thai", "Browallia New", "Angsana New"};
constexpr std::string_view kThaiSerif[] = {"Angsana New",   "AngsanaUPC",    "Noto Serif Thai",
                                           "Cordia New",    "Leelawadee UI", "Tahoma",
                                           "Noto Sans Thai"};

constexpr std::string_view kThaiNames[] = {
    "cordia new",  "cordiaupc",     "angsana new",     "angsanaupc",     "browallia new",
    "browalliaupc", "leelawadee",   "leelawadee ui",   "leelawadee ui semilight",
    "th sarabun new", "th sarabunpsk", "th sarabun psk", "th sarabun",   "thonburi",
    "ayuthaya",    "sathu",         "krungthep",       "silom",          "sukhumvit set",
    "norasi",      "kinnari",       "garuda",          "laksaman",       "loma",
    "purisa",      "sawasdee",      "umpush",          "waree",          "tlwg typo",
    "tlwg typist", "tlwg mono"};
constexpr std::string_view kThaiSerifNames[] = {"norasi",      "kinnari",     "angsanaupc",
                                                "jasmineupc",  "angsana new", "eucrosiaupc",
                                                "dilleniaupc", "kodchiangupc"};
constexpr std::string_view kPersianNaskhNames[] = {
    "b nazanin", "b lotus",  "b zar",   "b mitra", "b badr",   "b yagut",   "b roya",
    "b compset", "b nazanin bold", "b lotus bold", "nazanin", "lotus", "zar", "mitra",
    "badr",      "yagut",    "roya",    "ir nazanin", "ir lotus", "ir zar", "ir mitra",
    "ir badr",   "irnazanin", "irlotus", "irzar",  "irmitra",  "irbadr",    "traditional arabic",
    "simplified arabic", "arabic typesetting", "sakkal majalla", "adobe arabic", "andalus",
    "times new roman (arabic)"};
constexpr std::string_view kPersianSansNames[] = {
    "b yekan",  "b titr",  "b homa",   "b koodak", "b traffic", "b jadid",    "b elham",
    "b kamran", "b davat", "b ferdosi", "yekan",   "titr",      "homa",       "koodak",
    "traffic",  "ir titr", "ir homa",  "irtitr",   "irhoma",    "iransans",   "iransansweb",
    "iran sans", "iranyekan", "iran yekan", "iranyekanweb", "dana", "estedad", "dubai",
    "aldhabi",  "urdu typesetting", "arabic transparent"};

template <std::size_t N>
bool one_of(std::string_view l, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), l) != std::end(names);
}

bool one_of(std::string_view l, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), l) != names.end();
}

bool contains(std::string_view l, std::string_view part) {
  return l.find(part) != std::string_view::npos;
}

// Rules 3 to 5 of the classification, shared with is_thai_family.
bool is_thai_sans_name(std::string_view l) {
  if (one_of(l, kThaiNames)) return true;
  if (l.size() >= 3 && (l.ends_with("upc") || l.starts_with("th "))) return true;
  return contains(l, "thai");
}


// The text without trailing Unicode white space.
std::string_view trim_end_white(std::string_view text) {
  std::size_t pos = 0;
  std::size_t end = 0;
  while (pos < text.size()) {
    char32_t c = base::decode_utf8(text, pos);
    if (!base::is_unicode_white_space(c)) end = pos;
  }
  return text.substr(0, end);
}

std::uint64_t fresh_seed() {
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine();
}

std::string_view style_name(bool bold, bool italic) {
  if (bold && italic) return "Bold Italic";
  if (bold) return "Bold";
  if (italic) return "Italic";
  return "Regular";
}

// The installed family of a Thai list: the first installed member whose
// regular face maps Thai and basic Latin letters and digits, else the first
// that maps Thai, else the first installed member.
std::string_view pick_thai_member(FontDb& db, std::span<const std::string_view> list) {
  // Each installed member with its regular face, or null when the database
  // answered the member with a face of another family.
  std::vector<std::pair<std::string_view, FaceRef>> installed;
  for (std::string_view member : list) {
    if (!db.has_family(member)) continue;
    FaceRef regular = db.face(member, "Regular");
    if (regular && !regular->matches_family(member)) regular = nullptr;
    installed.emplace_back(member, std::move(regular));
  }
  for (const auto& [member, face] : installed) {
    if (!face) continue;
    bool all = true;
    for (std::uint32_t cp : {0x0E19u, 0x41u, 0x7Au, 0x30u, 0x39u}) all = all && face->glyph_for_char(cp);
    if (all) return member;
  }
  for (const auto& [member, face] : installed) {
    if (face && face->glyph_for_char(0x0E19)) return member;
  }
  if (!installed.empty()) return installed.front().first;
  return kLastResortFamily;
}

FamilyResolver& process_resolver() {
  static FamilyResolver* resolver = new FamilyResolver();
  return *resolver;
}

}  // namespace

std::span<const std::string_view> fallback_list_families(FallbackList list) {
  switch (list) {
    case FallbackList::Serif: return kSerif;
    case FallbackList::Sans: return kSans;
    case FallbackList::Monospace: return kMonospace;
    case FallbackList::Symbol: return kSymbol;
    case FallbackList::TimesLike: return kTimesLike;
    case FallbackList::ArialUnicode: return kArialUnicode;
    case FallbackList::ArialLike: return kArialLike;
    case FallbackList::PalatinoLike: return kPalatinoLike;
    case FallbackList::PersianSans: return kPersianSans;
    case FallbackList::PersianNaskh: return kPersianNaskh;
    case FallbackList::Hebrew: return kHebrew;
    case FallbackList::ThaiSans: return kThaiSans;
    case FallbackList::ThaiSerif: return kThaiSerif;
  }
  return kSans;
}

FallbackList classify_family(std::string_view alias) {
  const std::string folded = ascii_lower(alias);
  const std::string_view l = folded;
  if (one_of(l, kThaiSerifNames)) return FallbackList::ThaiSerif;
  if (contains(l, "thai") && contains(l, "serif")) return FallbackList::ThaiSerif;
  if (is_thai_sans_name(l)) return FallbackList::ThaiSans;
  if (one_of(l, {"david", "miriam", "noto sans hebrew", "arial hebrew", "calibri hebrew"}) ||
      contains(l, "hebrew")) {
    return FallbackList::Hebrew;
  }
  if (one_of(l, kPersianNaskhNames)) return FallbackList::PersianNaskh;
  if (one_of(l, kPersianSansNames)) return FallbackList::PersianSans;
  if (l.starts_with("iransans") || l.starts_with("iranyekan")) return FallbackList::PersianSans;
  if (one_of(l, {"palatino", "palatino linotype", "book antiqua"})) return FallbackList::PalatinoLike;
  if (one_of(l, {"consolas", "courier", "courier new", "lucida console", "cascadia code",
                 "cascadia mono"})) {
    return FallbackList::Monospace;
  }
  if (one_of(l, {"symbol", "webdings", "wingdings", "wingdings 2", "wingdings 3", "segoe ui symbol"})) {
    return FallbackList::Symbol;
  }
  if (one_of(l, {"garamond", "sitka", "sitka text", "cambria", "cambria math", "georgia", "century",
                 "century schoolbook", "constantia", "aptos serif", "bookman old style",
                 "baskerville old face"})) {
    return FallbackList::Serif;
  }
  if (one_of(l, {"arial", "helvetica", "arial nova"})) return FallbackList::ArialLike;
  if (one_of(l, {"times", "times new roman"})) return FallbackList::TimesLike;
  if (l == "arial unicode ms") return FallbackList::ArialUnicode;
  if (contains(l, "mono") || contains(l, "code")) return FallbackList::Monospace;
  if (contains(l, "serif") && contains(l, "sans")) return FallbackList::Sans;
  if (contains(l, "serif")) return FallbackList::Serif;
  return FallbackList::Sans;
}

std::string_view strip_charset_suffix(std::string_view name) {
  const std::string_view t = trim_end_white(name);
  if (t.empty()) return name;
  const std::string folded = ascii_lower(t);
  for (std::string_view suffix : {" cyr"sv, " ce"sv, " greek"sv, " tur"sv, " baltic"sv,
                                  " (arabic)"sv, " (hebrew)"sv, " (vietnamese)"sv}) {
    if (folded.size() > suffix.size() && std::string_view(folded).ends_with(suffix)) {
      return trim_end_white(t.substr(0, t.size() - suffix.size()));
    }
  }
  return name;
}

bool is_thai_family(std::string_view name) {
  const std::string folded = ascii_lower(name);
  return is_thai_sans_name(folded) || one_of(std::string_view(folded), kThaiSerifNames);
}

std::uint32_t family_rank_for_char(std::uint32_t code_point, std::string_view family) {
  return static_cast<std::uint32_t>(script_family_rank(code_point, family));
}

bool is_complex_script_char(std::uint32_t code_point) { return needs_complex_shaping(code_point); }

ResolvedFace resolve_family_uncached(FontDb& db, std::string_view name, bool bold, bool italic) {
  // The alias: "Symbol (PCL6)" names Symbol; otherwise the name without its
  // character-set suffix.
  std::string_view trimmed = trim_white(name);
  std::string_view alias = trimmed.size() == 13 && eq_ascii_ci(trimmed, "symbol (pcl6)")
                               ? std::string_view("Symbol")
                               : strip_charset_suffix(name);
  std::string_view family;
  bool substituted = false;
  if (db.has_family(name)) {
    family = name;
  } else if (alias != name && db.has_family(alias)) {
    family = alias;
  } else if (const auto stand_in = metric_compatible_family(db, alias)) {
    // A Windows family Linux lacks becomes its metric-compatible family first.
    family = *stand_in;
    substituted = true;
  } else {
    substituted = true;
    auto list = fallback_list_families(classify_family(alias));
    if (is_thai_family(alias)) {
      family = pick_thai_member(db, list);
    } else {
      family = kLastResortFamily;
      for (std::string_view member : list) {
        if (db.has_family(member)) {
          family = member;
          break;
        }
      }
    }
  }
  FaceRef face = db.face(family, style_name(bold, italic));
  const FontFace& kept = face_registry_get(face);
  ResolvedFace result;
  result.face = &kept;
  result.synth_bold = bold && kept.weight() < 600.0f;
  result.synth_italic = italic && !kept.italic();
  result.substituted = substituted;
  return result;
}

FamilyResolver::FamilyResolver() : map_(0, KeyHash{fresh_seed()}) {}

std::size_t FamilyResolver::KeyHash::operator()(const Key& key) const {
  // FNV-1a over the name bytes and the two flags, started from the seed.
  std::uint64_t h = 0xcbf29ce484222325ull ^ seed;
  auto mix = [&h](std::uint8_t byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
  };
  for (char c : key.name) mix(static_cast<std::uint8_t>(c));
  mix(static_cast<std::uint8_t>((key.bold ? 1 : 0) | (key.italic ? 2 : 0)));
  return static_cast<std::size_t>(h ^ (h >> 29));
}

ResolvedFace FamilyResolver::resolve(FontDb& db, std::string_view name, bool bold, bool italic) {
  const std::uint64_t generation = db.generation();
  const bool cacheable = name.size() <= kMaxCachedNameBytes;
  {
    std::lock_guard lock(mutex_);
    if (generation_ != generation) {
      map_ = Map(0, KeyHash{fresh_seed()});
      generation_ = generation;
    } else if (cacheable && !map_.empty()) {
      auto it = map_.find(Key{std::string(name), bold, italic});
      if (it != map_.end()) return it->second;
    }
  }
  // The database is consulted without holding the cache's lock.
  ResolvedFace result = resolve_family_uncached(db, name, bold, italic);
  if (cacheable) {
    std::lock_guard lock(mutex_);
    // A result computed against an older set of faces is not kept.
    if (generation_ == generation) {
      if (map_.size() >= kMaxFallbackCacheEntries) map_.clear();
      map_.insert_or_assign(Key{std::string(name), bold, italic}, result);
    }
  }
  return result;
}

std::size_t FamilyResolver::size() const {
  std::lock_guard lock(mutex_);
  return map_.size();
}

ResolvedFace fallback_family_for(std::string_view name, bool bold, bool italic) {
  FontDb& db = font_db();
  return process_resolver().resolve(db, name, bold, italic);
}

}  // namespace quiltavel::fonts
