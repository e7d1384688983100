#include "fonts/script_fallback.hpp"

#include <string>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "fonts/names.hpp"

namespace quiltavel::fonts {

namespace {

constexpr std::string_view kBengali[] = {"Nirmala UI",        "Vrinda",
                                         "Kohinoor Bangla",   "Noto Sans Bengali",
                                         "Noto Serif Bengali", "Lohit Bengali"};
constexpr std::string_view kDevanagari[] = {"Nirmala UI",           "Mangal",
                                            "Kohinoor Devanagari",  "Noto Sans Devanagari",
                                            "Noto Serif Devanagari", "Lohit Devanagari"};
constexpr std::string_view kIndic[] = {"Nirmala UI"};
constexpr std::string_view kKhmer[] = {"Leelawadee UI",   "Khmer UI", "Noto Sans Khmer",
                                       "Noto Serif Khmer", "Khmer OS", "Khmer Sangam MN",
                                       "Khmer MN"};
constexpr std::string_view kLao[] = {"Leelawadee UI", "Lao UI", "Noto Sans Lao", "Noto Serif Lao",
                                     "Lao Sangam MN"};
constexpr std::string_view kMyanmar[] = {"Myanmar Text",      "Noto Sans Myanmar",
                                         "Padauk",            "Pyidaungsu",
                                         "Noto Serif Myanmar", "Myanmar Sangam MN",
                                         "Myanmar MN"};
constexpr std::string_view kThai[] = {"Leelawadee UI",  "Leelawadee",     "Tahoma",
                                      "Thonburi",       "Noto Sans Thai", "Noto Serif Thai"};

constexpr std::string_view kRtl[] = {
    "Vazirmatn", "Noto Naskh Arabic", "Noto Sans Arabic", "Noto Sans Arabic UI", "Sahel",
    "Shabnam",   "Samim",             "Noto Sans Hebrew", "David",               "Miriam",
    "Segoe UI",  "Tahoma",            "Arial",            "DejaVu Sans"};

constexpr std::string_view kGeneral[] = {
    "Helvetica Neue",   "Arial",           "Segoe UI",          "Noto Sans",
    "DejaVu Sans",      "PingFang SC",     "Hiragino Sans",     "Hiragino Kaku Gothic ProN",
    "Apple SD Gothic Neo", "Heiti SC",     "STHeiti",           "Microsoft YaHei",
    "Yu Gothic",        "Malgun Gothic",   "Noto Sans CJK SC",  "Noto Sans CJK JP",
    "Arial Unicode MS", "Apple Symbols",   "Segoe UI Symbol",   "Noto Sans Symbols",
    "Noto Sans Symbols2", "Noto Emoji",    "Segoe UI Emoji",    "Apple Color Emoji",
    "Noto Color Emoji"};

UScriptCode script_of(std::uint32_t cp) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
  return U_FAILURE(status) ? USCRIPT_INVALID_CODE : script;
}

}  // namespace

std::span<const std::string_view> script_fallback_families(std::uint32_t cp) {
  switch (script_of(cp)) {
    case USCRIPT_BENGALI: return kBengali;
    case USCRIPT_DEVANAGARI: return kDevanagari;
    case USCRIPT_GUJARATI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_KANNADA:
    case USCRIPT_MALAYALAM:
    case USCRIPT_ORIYA:
    case USCRIPT_TAMIL:
    case USCRIPT_TELUGU: return kIndic;
    case USCRIPT_KHMER: return kKhmer;
    case USCRIPT_LAO: return kLao;
    case USCRIPT_MYANMAR: return kMyanmar;
    case USCRIPT_THAI: return kThai;
    default: return {};
  }
}

std::span<const std::string_view> rtl_fallback_families() { return kRtl; }

std::span<const std::string_view> general_fallback_families() { return kGeneral; }

bool is_rtl_char(std::uint32_t cp) {
  auto dir = u_charDirection(static_cast<UChar32>(cp));
  if (dir == U_RIGHT_TO_LEFT_ARABIC || dir == U_RIGHT_TO_LEFT) return true;
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
         (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
         (cp >= 0xFE70 && cp <= 0xFEFF);
}

bool needs_complex_shaping(std::uint32_t cp) {
  switch (script_of(cp)) {
    case USCRIPT_ARABIC:
    case USCRIPT_BALINESE:
    case USCRIPT_BENGALI:
    case USCRIPT_DEVANAGARI:
    case USCRIPT_GUJARATI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_JAVANESE:
    case USCRIPT_KANNADA:
    case USCRIPT_KHMER:
    case USCRIPT_LAO:
    case USCRIPT_MALAYALAM:
    case USCRIPT_MYANMAR:
    case USCRIPT_ORIYA:
    case USCRIPT_SINHALA:
    case USCRIPT_SYRIAC:
    case USCRIPT_LANNA:  // Tai Tham
    case USCRIPT_TAMIL:
    case USCRIPT_TELUGU:
    case USCRIPT_THAI:
    case USCRIPT_TIBETAN:
      return true;
    default:
      return false;
  }
}

std::size_t script_family_rank(std::uint32_t cp, std::string_view family) {
  auto list = script_fallback_families(cp);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (eq_ascii_ci(list[i], family)) return i;
  }
  if (needs_complex_shaping(cp)) {
    if (const char* name = uscript_getName(script_of(cp))) {
      std::string script = ascii_lower(name);
      for (char& c : script) {
        if (c == '_') c = ' ';
      }
      if (ascii_lower(family).find(script) != std::string::npos) return list.size();
    }
  }
  return list.size() + 1;
}

}  // namespace quiltavel::fonts
