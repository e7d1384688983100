#include "engine/prefs/locale.hpp"

#include <map>

#include <gtest/gtest.h>

namespace quiltavel::engine::locale_test {
namespace {

TEST(Locale, ParseLocaleTexts) {
  struct Case {
    const char* text;
    const char* language;
    const char* region;
  };
  const Case cases[] = {
      {"de_DE.UTF-8@euro", "de", "DE"}, {"zh-Hans-CN", "zh", "CN"}, {"es-419", "es", "419"},
      {"fr", "fr", ""},                 {"en", "en", "US"},         {"C", "en", "US"},
      {"POSIX", "en", "US"},            {"english", "en", "US"},    {"  pt_br  ", "pt", "BR"},
      {"de-x-CH", "de", ""},            {"", "en", "US"},           {"fil_PH", "fil", "PH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Locale l = parse_locale(c.text);
    EXPECT_EQ(l.language, c.language);
    EXPECT_EQ(l.region, c.region);
    EXPECT_FALSE(l.letter_paper);
    EXPECT_FALSE(l.us_units);
  }
}

TEST(Locale, UsableTextsAndPaper) {
  EXPECT_FALSE(locale_text_usable("  "));
  EXPECT_FALSE(locale_text_usable("posix"));
  EXPECT_FALSE(locale_text_usable("C.UTF-8"));
  EXPECT_TRUE(locale_text_usable("c.UTF-8"));
  EXPECT_TRUE(locale_text_usable("de_DE"));

  EXPECT_EQ(default_paper_for_locale(parse_locale("en_CA")).name, "Letter");
  const PaperSize a4 = default_paper_for_locale(parse_locale("es-419"));
  EXPECT_EQ(a4.name, "A4");
  EXPECT_FLOAT_EQ(a4.width, 595.28f);
  EXPECT_FLOAT_EQ(a4.height, 841.89f);
  Locale forced = parse_locale("de_DE");
  forced.letter_paper = true;
  EXPECT_EQ(default_paper_for_locale(forced).width, 612.0f);
  EXPECT_TRUE(locale_uses_us_units(parse_locale("my_MM")));
  EXPECT_FALSE(locale_uses_us_units(parse_locale("en_GB")));
}

TEST(Locale, HomeRegion) {
  const Locale fr = parse_locale("fr_FR");
  EXPECT_EQ(apply_home_region(fr, " us ").region, "US");
  EXPECT_EQ(apply_home_region(fr, "419").region, "419");
  EXPECT_EQ(apply_home_region(fr, "USA").region, "FR");
  EXPECT_EQ(apply_home_region(fr, "").region, "FR");
  EXPECT_EQ(apply_home_region(fr, "U S").region, "FR");
  EXPECT_EQ(apply_home_region(fr, "us").language, "fr");
}

TEST(Locale, DetectRegionOrder) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    Env env;
    const char* language;
    const char* region;
    std::optional<bool> letter;
    std::optional<bool> us_units;
  };
  const Case cases[] = {
      {"region variable wins", {{"QUILTAVEL_REGION", "de_CH"}, {"LC_ALL", "fr_FR"}}, "de", "CH", {}, {}},
      {"unusable region variable", {{"QUILTAVEL_REGION", "C"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr", "FR", {}, {}},
      {"LC_ALL ignores paper", {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_PAPER", "en_US.UTF-8"}}, "fr", "FR", {}, {}},
      {"paper override", {{"LANG", "de_DE.UTF-8"}, {"LC_PAPER", "en_US.UTF-8"}}, "de", "DE", true, {}},
      {"C.UTF-8 numeric passed over", {{"LC_NUMERIC", "C.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}, "pt", "BR", {}, {}},
      {"measurement", {{"LANG", "en_US.UTF-8"}, {"LC_MEASUREMENT", "de_DE"}}, "en", "US", {}, false},
      {"nothing", {}, "en", "US", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Env env = c.env;
    const Locale l = detect_region([&env](std::string_view name) -> std::optional<std::string> {
      auto it = env.find(std::string(name));
      if (it == env.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(l.language, c.language);
    EXPECT_EQ(l.region, c.region);
    EXPECT_EQ(l.letter_paper, c.letter);
    EXPECT_EQ(l.us_units, c.us_units);
  }
  const auto empty_env = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(detect_region(empty_env, "de-AT").region, "AT");
}

}  // namespace
}  // namespace quiltavel::engine::locale_test
