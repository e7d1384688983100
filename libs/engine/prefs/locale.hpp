#pragma once

// The user's region: language, country and the paper and measurement choices
// that come with it, read from locale texts such as "de_DE.UTF-8@euro".

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quiltavel::engine {

struct Locale {
  std::string language = "en";        // ASCII lower case, two or three letters
  std::string region = "US";          // two ASCII upper-case letters, three digits, or empty
  std::optional<bool> letter_paper;   // true Letter, false A4, unset: by region
  std::optional<bool> us_units;       // true US customary, false metric, unset: by region

  bool operator==(const Locale&) const = default;
};

struct PaperSize {
  std::string_view name;
  float width = 0.0f;   // points
  float height = 0.0f;  // points
};

// en-US with both choices unset.
Locale default_locale();
// False for a text that is blank, "C" or "POSIX" (any case), or starts with "C.".
bool locale_text_usable(std::string_view text);
// Language and region of a locale text; the default locale for what does not parse.
Locale parse_locale(std::string_view text);
// Sets the paper choice from the region of `paper` and the unit choice from
// the region of `measurement`, each only when given.
Locale apply_locale_overrides(Locale base, std::optional<std::string_view> paper,
                              std::optional<std::string_view> measurement);
// Replaces the region by a country code of two letters or three digits.
Locale apply_home_region(Locale locale, std::string_view text);
// Letter (612 x 792) or A4 (595.28 x 841.89).
PaperSize default_paper_for_locale(const Locale& locale);
// Whether the locale measures in inches.
bool locale_uses_us_units(const Locale& locale);

// An environment variable's value: none when unset or not valid UTF-8.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// Reads the process environment.
std::optional<std::string> process_env(std::string_view name);

// The locale from QUILTAVEL_REGION, else LC_ALL, else LC_NUMERIC or LANG with
// LC_PAPER and LC_MEASUREMENT for paper and units; else `preferred_language`
// (the first of the user's interface languages, when known).
Locale detect_region(const EnvLookup& env, std::optional<std::string_view> preferred_language = std::nullopt);

}  // namespace quiltavel::engine
