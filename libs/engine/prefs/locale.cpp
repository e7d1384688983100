#include "engine/prefs/locale.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "base/utf8.hpp"

namespace quiltavel::engine {
namespace {

constexpr std::array<std::string_view, 14> kLetterPaperRegions = {"BZ", "CA", "CL", "CO", "CR", "GT", "MX",
                                                                  "NI", "PA", "PH", "PR", "SV", "US", "VE"};
constexpr std::array<std::string_view, 3> kUsUnitRegions = {"LR", "MM", "US"};

bool locale_is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool locale_is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool locale_is_digit(char c) { return c >= '0' && c <= '9'; }
char locale_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char locale_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view locale_trim(std::string_view text) {
  while (!text.empty() && locale_is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && locale_is_space(text.back())) text.remove_suffix(1);
  return text;
}

bool locale_iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return locale_lower(x) == locale_lower(y); });
}

bool locale_all_of_chars(std::string_view text, bool (*pred)(char)) { return std::all_of(text.begin(), text.end(), pred); }

bool locale_region_in(std::string_view region, const auto& list) {
  return std::find(list.begin(), list.end(), region) != list.end();
}

// The first `count` characters (code points) of a UTF-8 text.
std::string_view locale_first_characters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return text.substr(0, pos);
}

}  // namespace

Locale default_locale() { return Locale{}; }

bool locale_text_usable(std::string_view text) {
  const std::string_view t = locale_trim(text);
  if (t.empty() || locale_iequals(t, "C") || locale_iequals(t, "POSIX")) return false;
  return !t.starts_with("C.");
}

Locale parse_locale(std::string_view text) {
  std::string_view t = locale_first_characters(text, 64);
  t = t.substr(0, t.find_first_of(".@"));
  t = locale_trim(t);
  if (t.empty() || locale_iequals(t, "C") || locale_iequals(t, "POSIX")) return default_locale();

  std::vector<std::string_view> subtags;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = t.find_first_of("-_", start);
    subtags.push_back(t.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  const std::string_view lang = subtags.front();
  if (lang.size() < 2 || lang.size() > 3 || !locale_all_of_chars(lang, locale_is_alpha)) return default_locale();

  Locale out;
  out.language.clear();
  for (char c : lang) out.language += locale_lower(c);
  out.region.clear();
  for (std::size_t i = 1; i < subtags.size(); ++i) {
    const std::string_view tag = subtags[i];
    if (tag.size() == 1) break;
    if (tag.size() == 2 && locale_all_of_chars(tag, locale_is_alpha)) {
      for (char c : tag) out.region += locale_upper(c);
      break;
    }
    if (tag.size() == 3 && locale_all_of_chars(tag, locale_is_digit)) {
      out.region = std::string(tag);
      break;
    }
  }
  if (out.language == "en" && out.region.empty()) out.region = "US";
  return out;
}

Locale apply_locale_overrides(Locale base, std::optional<std::string_view> paper,
                              std::optional<std::string_view> measurement) {
  if (paper) base.letter_paper = locale_region_in(parse_locale(*paper).region, kLetterPaperRegions);
  if (measurement) base.us_units = locale_region_in(parse_locale(*measurement).region, kUsUnitRegions);
  return base;
}

Locale apply_home_region(Locale locale, std::string_view text) {
  const std::string_view t = locale_trim(text);
  const bool letters = t.size() == 2 && locale_all_of_chars(t, locale_is_alpha);
  const bool digits = t.size() == 3 && locale_all_of_chars(t, locale_is_digit);
  if (!letters && !digits) return locale;
  locale.region.clear();
  for (char c : t) locale.region += locale_upper(c);
  return locale;
}

PaperSize default_paper_for_locale(const Locale& locale) {
  const bool letter = locale.letter_paper.value_or(locale_region_in(locale.region, kLetterPaperRegions));
  if (letter) return PaperSize{"Letter", 612.0f, 792.0f};
  return PaperSize{"A4", 595.28f, 841.89f};
}

bool locale_uses_us_units(const Locale& locale) {
  return locale.us_units.value_or(locale_region_in(locale.region, kUsUnitRegions));
}

std::optional<std::string> process_env(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  if (!base::is_valid_utf8(text)) return std::nullopt;
  return text;
}

Locale detect_region(const EnvLookup& env, std::optional<std::string_view> preferred_language) {
  const auto usable = [&](std::string_view name) -> std::optional<std::string> {
    auto value = env(name);
    if (value && locale_text_usable(*value)) return value;
    return std::nullopt;
  };
  if (auto value = usable("QUILTAVEL_REGION")) return parse_locale(*value);
  if (auto value = usable("LC_ALL")) return parse_locale(*value);

  Locale base;
  if (auto value = usable("LC_NUMERIC")) {
    base = parse_locale(*value);
  } else if (auto lang = usable("LANG")) {
    base = parse_locale(*lang);
  } else {
    base = parse_locale(preferred_language.value_or(""));
  }
  const auto paper = usable("LC_PAPER");
  const auto measurement = usable("LC_MEASUREMENT");
  return apply_locale_overrides(std::move(base), paper ? std::optional<std::string_view>(*paper) : std::nullopt,
                                measurement ? std::optional<std::string_view>(*measurement) : std::nullopt);
}

}  // namespace quiltavel::engine
