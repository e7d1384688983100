#include "doc/number_format.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "base/utf8.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::array<std::string_view, kNumFormatCount> kNames = {
    "decimal",
    "upperRoman",
    "lowerRoman",
    "upperLetter",
    "lowerLetter",
    "ordinal",
    "cardinalText",
    "ordinalText",
    "decimalZero",
    "bullet",
    "none",
    "hex",
    "chicago",
    "ideographDigital",
    "japaneseCounting",
    "aiueo",
    "iroha",
    "decimalFullWidth",
    "decimalHalfWidth",
    "japaneseLegal",
    "japaneseDigitalTenThousand",
    "decimalEnclosedCircle",
    "decimalFullWidth2",
    "aiueoFullWidth",
    "irohaFullWidth",
    "ganada",
    "chosung",
    "decimalEnclosedFullstop",
    "decimalEnclosedParen",
    "decimalEnclosedCircleChinese",
    "ideographEnclosedCircle",
    "ideographTraditional",
    "ideographZodiac",
    "ideographZodiacTraditional",
    "taiwaneseCounting",
    "ideographLegalTraditional",
    "taiwaneseCountingThousand",
    "taiwaneseDigital",
    "chineseCounting",
    "chineseLegalSimplified",
    "chineseCountingThousand",
    "koreanDigital",
    "koreanCounting",
    "koreanLegal",
    "koreanDigital2",
    "vietnameseCounting",
    "russianLower",
    "russianUpper",
    "numberInDash",
    "hebrew1",
    "hebrew2",
    "arabicAlpha",
    "arabicAbjad",
    "hindiVowels",
    "hindiConsonants",
    "hindiNumbers",
    "hindiCounting",
    "thaiLetters",
    "thaiNumbers",
    "thaiCounting",
    "bahtText",
    "dollarText",
};

struct RomanPair {
    std::uint32_t value;
    std::string_view letters;
};
constexpr std::array<RomanPair, 13> kRoman = {{{1000, "m"},
                                               {900, "cm"},
                                               {500, "d"},
                                               {400, "cd"},
                                               {100, "c"},
                                               {90, "xc"},
                                               {50, "l"},
                                               {40, "xl"},
                                               {10, "x"},
                                               {9, "ix"},
                                               {5, "v"},
                                               {4, "iv"},
                                               {1, "i"}}};

// The Russian alphabet without ё, й, ъ, ь.
constexpr std::u32string_view kRussian = U"абвгдежзиклмнопрстуфхцчшщыэюя";
constexpr std::u32string_view kChicago = U"*\u2020\u2021\u00A7";

constexpr std::array<std::string_view, 20> kOnes = {
    "zero", "one", "two",    "three",    "four",     "five",    "six",       "seven",    "eight",    "nine",
    "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                     "fifty", "sixty", "seventy", "eighty", "ninety"};

struct IrregularOrdinal {
    std::string_view cardinal;
    std::string_view ordinal;
};
constexpr std::array<IrregularOrdinal, 7> kIrregularOrdinals = {{{"one", "first"},
                                                                 {"two", "second"},
                                                                 {"three", "third"},
                                                                 {"five", "fifth"},
                                                                 {"eight", "eighth"},
                                                                 {"nine", "ninth"},
                                                                 {"twelve", "twelfth"}}};

constexpr std::array<std::string_view, 10> kKoreanTens = {"",   "열",   "스물", "서른", "마흔",
                                                          "쉰", "예순", "일흔", "여든", "아흔"};
constexpr std::array<std::string_view, 10> kKoreanUnits = {"",     "하나", "둘",   "셋",   "넷",
                                                           "다섯", "여섯", "일곱", "여덟", "아홉"};

constexpr std::u32string_view kIdeographDigits = U"〇一二三四五六七八九";
constexpr std::u32string_view kHeavenlyStems = U"甲乙丙丁戊己庚辛壬癸";
constexpr std::u32string_view kEarthlyBranches = U"子丑寅卯辰巳午未申酉戌亥";

constexpr std::u32string_view kAiueoHalf = U"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
constexpr std::u32string_view kIrohaHalf = U"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳヰﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼヱﾋﾓｾｽ";
constexpr std::u32string_view kAiueoFull = U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";
constexpr std::u32string_view kIrohaFull = U"イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセス";
constexpr std::u32string_view kGanada = U"가나다라마바사아자차카타파하";
constexpr std::u32string_view kChosung = U"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ";

static_assert(kRussian.size() == 29);
static_assert(kAiueoHalf.size() == 46 && kIrohaHalf.size() == 47);
static_assert(kAiueoFull.size() == 46 && kIrohaFull.size() == 47);
static_assert(kGanada.size() == 14 && kChosung.size() == 14);

// A counting style: digits, position units, optional zero mark and the rule
// for omitting the digit 1 (0 never, 1 only a leading 1 before ten, 2 before
// thousand, hundred and ten).
struct CountingTable {
    std::u32string_view digits;
    char32_t ten;
    char32_t hundred;
    char32_t thousand;
    char32_t ten_thousand;
    char32_t hundred_million;
    std::optional<char32_t> zero_mark;
    int mode;
};

constexpr CountingTable kJapaneseLegal{U"〇壱弐参四伍六七八九", U'拾', U'百', U'阡', U'萬', U'億', std::nullopt, 0};
constexpr CountingTable kKoreanCounting{U"영일이삼사오육칠팔구", U'십', U'백', U'천', U'만', U'억', std::nullopt, 2};
constexpr CountingTable kJapaneseCounting{U"〇一二三四五六七八九", U'十', U'百', U'千', U'万', U'億', std::nullopt, 2};
constexpr CountingTable kChineseCounting{U"〇一二三四五六七八九", U'十', U'百', U'千', U'万', U'亿', U'零', 1};
constexpr CountingTable kTaiwaneseCounting{U"〇一二三四五六七八九", U'十', U'百', U'千', U'萬', U'億', U'零', 1};
constexpr CountingTable kChineseLegalSimplified{U"零壹贰叁肆伍陆柒捌玖", U'拾', U'佰', U'仟', U'万', U'亿', U'零', 0};
constexpr CountingTable kChineseLegalTraditional{U"零壹貳參肆伍陸柒捌玖", U'拾', U'佰', U'仟', U'萬', U'億', U'零', 0};

std::string decimal(std::uint32_t n) { return std::to_string(n); }

void append_repeated(std::string& out, char32_t c, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) base::append_utf8(out, c);
}

std::string ascii_upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

std::string lower_roman(std::uint32_t n) {
    std::string out;
    std::uint32_t m = std::min<std::uint32_t>(n, 50000);
    for (const auto& pair : kRoman) {
        while (m >= pair.value) {
            out += pair.letters;
            m -= pair.value;
        }
    }
    return out;
}

std::string lower_letter(std::uint32_t n) {
    if (n == 0) return {};
    const std::uint32_t b = std::min<std::uint32_t>(n, 780) - 1;
    return std::string(b / 26 + 1, static_cast<char>('a' + b % 26));
}

std::string russian(std::uint32_t n, bool upper) {
    std::string out;
    if (n == 0) return out;
    const std::uint32_t b = std::min<std::uint32_t>(n, 870) - 1;
    char32_t letter = kRussian[b % 29];
    // а..я map to А..Я by subtracting 0x20 (ё and the others are not in the table).
    if (upper) letter -= 0x20;
    append_repeated(out, letter, b / 29 + 1);
    return out;
}

std::string chicago(std::uint32_t n) {
    std::string out;
    if (n == 0) return out;
    append_repeated(out, kChicago[(n - 1) % 4], std::min<std::uint32_t>((n - 1) / 4, 9) + 1);
    return out;
}

std::string ordinal(std::uint32_t n) {
    const std::uint32_t h = n % 100;
    const std::uint32_t t = n % 10;
    std::string_view suffix = "th";
    if (h < 11 || h > 13) {
        if (t == 1) suffix = "st";
        if (t == 2) suffix = "nd";
        if (t == 3) suffix = "rd";
    }
    return decimal(n) + std::string(suffix);
}

// English words of v (0..999999), lower case, no "and".
std::string english_words(std::uint32_t v) {
    if (v <= 19) return std::string(kOnes[v]);
    if (v <= 99) {
        std::string out(kTens[v / 10]);
        if (v % 10 != 0) {
            out += '-';
            out += kOnes[v % 10];
        }
        return out;
    }
    if (v <= 999) {
        std::string out = english_words(v / 100) + " hundred";
        if (v % 100 != 0) out += " " + english_words(v % 100);
        return out;
    }
    std::string out = english_words(v / 1000) + " thousand";
    if (v % 1000 != 0) out += " " + english_words(v % 1000);
    return out;
}

// Upper-cases the first character and every character after a space or a
// hyphen. The number words are ASCII, whose full upper-case mapping is the ASCII one.
std::string title_case(std::string s) {
    bool start = true;
    for (char& c : s) {
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        start = (c == ' ' || c == '-');
    }
    return s;
}

std::string ordinal_text(std::uint32_t n) {
    const std::string words = english_words(std::min<std::uint32_t>(n, 999999));
    const std::size_t cut = words.find_last_of(" -");
    const std::size_t split = cut == std::string::npos ? 0 : cut + 1;
    std::string prefix = words.substr(0, split);
    std::string last = words.substr(split);
    const auto irregular = std::find_if(kIrregularOrdinals.begin(), kIrregularOrdinals.end(),
                                        [&](const IrregularOrdinal& o) { return o.cardinal == last; });
    if (irregular != kIrregularOrdinals.end()) {
        last = irregular->ordinal;
    } else if (!last.empty() && last.back() == 'y') {
        while (!last.empty() && last.back() == 'y') last.pop_back();
        last += "ieth";
    } else {
        last += "th";
    }
    return title_case(prefix + last);
}

std::string digit_by_digit(std::uint32_t n, std::u32string_view digits) {
    std::string out;
    for (char d : decimal(n)) base::append_utf8(out, digits[static_cast<std::size_t>(d - '0')]);
    return out;
}

std::string full_width(std::uint32_t n) {
    std::string out;
    for (char d : decimal(n)) base::append_utf8(out, static_cast<char32_t>(d) + 0xFEE0);
    return out;
}

std::string enclosed(std::uint32_t n, char32_t first, std::uint32_t limit) {
    if (n < 1 || n > limit) return decimal(n);
    std::string out;
    base::append_utf8(out, first + n - 1);
    return out;
}

// Character n (1-based) of the table; "0" for 0 and decimal past the end (no wrap-around).
std::string sequence(std::uint32_t n, std::u32string_view table) {
    if (n < 1 || n > table.size()) return decimal(n);
    std::string out;
    base::append_utf8(out, table[n - 1]);
    return out;
}

std::string sexagenary(std::uint32_t n) {
    if (n < 1 || n > 60) return decimal(n);
    std::string out;
    base::append_utf8(out, kHeavenlyStems[(n - 1) % 10]);
    base::append_utf8(out, kEarthlyBranches[(n - 1) % 12]);
    return out;
}

std::string japanese_digital_ten_thousand(std::uint32_t n) {
    struct Group {
        std::uint32_t value;
        std::optional<char32_t> follow;
    };
    const std::array<Group, 3> groups = {{{n / 100000000, U'億'}, {(n / 10000) % 10000, U'万'}, {n % 10000, {}}}};
    std::string out;
    for (const Group& g : groups) {
        if (out.empty() && g.value == 0 && g.follow) continue;
        std::string digits = digit_by_digit(g.value, kIdeographDigits);
        if (!out.empty()) {
            const std::size_t count = base::utf8_length(digits);
            for (std::size_t i = count; i < 4; ++i) base::append_utf8(out, U'〇');
        }
        out += digits;
        if (g.follow) base::append_utf8(out, *g.follow);
    }
    return out;
}

std::string counting(std::uint32_t n, const CountingTable& t) {
    std::string out;
    if (n == 0) {
        base::append_utf8(out, t.zero_mark.value_or(U'〇'));
        return out;
    }
    struct Group {
        std::uint32_t value;
        std::optional<char32_t> follow;
    };
    const std::array<Group, 3> groups = {
        {{n / 100000000, t.hundred_million}, {(n / 10000) % 10000, t.ten_thousand}, {n % 10000, {}}}};
    const std::array<std::optional<char32_t>, 4> units = {t.thousand, t.hundred, t.ten, std::nullopt};
    const std::array<std::uint32_t, 4> divisors = {1000, 100, 10, 1};
    bool pending_zero = false;
    for (const Group& g : groups) {
        if (g.value == 0) {
            if (!out.empty()) pending_zero = true;
            continue;
        }
        for (std::size_t pos = 0; pos < 4; ++pos) {
            const std::uint32_t d = (g.value / divisors[pos]) % 10;
            if (d == 0) {
                if (!out.empty()) pending_zero = true;
                continue;
            }
            if (pending_zero && t.zero_mark) base::append_utf8(out, *t.zero_mark);
            bool omit = false;
            if (d == 1) {
                if (t.mode == 1) omit = pos == 2 && out.empty();
                if (t.mode == 2) omit = pos < 3;
            }
            if (!omit) base::append_utf8(out, t.digits[d]);
            if (units[pos]) base::append_utf8(out, *units[pos]);
            pending_zero = false;
        }
        if (g.follow) base::append_utf8(out, *g.follow);
    }
    return out;
}

std::string small_counting(std::uint32_t n, const CountingTable& t) {
    if (n <= 99) return counting(n, t);
    return digit_by_digit(n, kIdeographDigits);
}

std::string korean_legal(std::uint32_t n) {
    if (n < 1 || n > 99) return decimal(n);
    return std::string(kKoreanTens[n / 10]) + std::string(kKoreanUnits[n % 10]);
}

}  // namespace

std::string_view num_format_name(NumFormat format) {
    const auto index = static_cast<std::size_t>(format);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

NumFormat num_format_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<NumFormat>(i);
    }
    return NumFormat::Decimal;
}

std::string format_number(NumFormat format, std::uint32_t n) {
    switch (format) {
        case NumFormat::Bullet:
        case NumFormat::None:
            return {};
        case NumFormat::DecimalZero:
            return n < 10 ? "0" + decimal(n) : decimal(n);
        case NumFormat::NumberInDash:
            return "- " + decimal(n) + " -";
        case NumFormat::Ordinal:
            return ordinal(n);
        case NumFormat::LowerRoman:
            return lower_roman(n);
        case NumFormat::UpperRoman:
            return ascii_upper(lower_roman(n));
        case NumFormat::LowerLetter:
            return lower_letter(n);
        case NumFormat::UpperLetter:
            return ascii_upper(lower_letter(n));
        case NumFormat::RussianLower:
            return russian(n, false);
        case NumFormat::RussianUpper:
            return russian(n, true);
        case NumFormat::Chicago:
            return chicago(n);
        case NumFormat::CardinalText:
            return title_case(english_words(std::min<std::uint32_t>(n, 999999)));
        case NumFormat::OrdinalText:
            return ordinal_text(n);
        case NumFormat::DecimalFullWidth:
        case NumFormat::DecimalFullWidth2:
            return full_width(n);
        case NumFormat::DecimalEnclosedCircle:
            return enclosed(n, U'\u2460', 20);
        case NumFormat::DecimalEnclosedFullstop:
            return enclosed(n, U'\u2488', 20);
        case NumFormat::DecimalEnclosedParen:
            return enclosed(n, U'\u2474', 20);
        case NumFormat::DecimalEnclosedCircleChinese:
            return enclosed(n, U'\u2460', 10);
        case NumFormat::IdeographEnclosedCircle:
            return enclosed(n, U'\u3280', 10);
        case NumFormat::Aiueo:
            return sequence(n, kAiueoHalf);
        case NumFormat::Iroha:
            return sequence(n, kIrohaHalf);
        case NumFormat::AiueoFullWidth:
            return sequence(n, kAiueoFull);
        case NumFormat::IrohaFullWidth:
            return sequence(n, kIrohaFull);
        case NumFormat::Ganada:
            return sequence(n, kGanada);
        case NumFormat::Chosung:
            return sequence(n, kChosung);
        case NumFormat::IdeographTraditional:
            return sequence(n, kHeavenlyStems);
        case NumFormat::IdeographZodiac:
            return sequence(n, kEarthlyBranches);
        case NumFormat::IdeographZodiacTraditional:
            return sexagenary(n);
        case NumFormat::IdeographDigital:
        case NumFormat::TaiwaneseDigital:
        case NumFormat::KoreanDigital2:
            return digit_by_digit(n, kIdeographDigits);
        case NumFormat::KoreanDigital:
            return digit_by_digit(n, kKoreanCounting.digits);
        case NumFormat::JapaneseDigitalTenThousand:
            return japanese_digital_ten_thousand(n);
        case NumFormat::JapaneseCounting:
            return counting(n, kJapaneseCounting);
        case NumFormat::JapaneseLegal:
            return counting(n, kJapaneseLegal);
        case NumFormat::KoreanCounting:
            return counting(n, kKoreanCounting);
        case NumFormat::ChineseCountingThousand:
            return counting(n, kChineseCounting);
        case NumFormat::TaiwaneseCountingThousand:
            return counting(n, kTaiwaneseCounting);
        case NumFormat::ChineseLegalSimplified:
            return counting(n, kChineseLegalSimplified);
        case NumFormat::IdeographLegalTraditional:
            return counting(n, kChineseLegalTraditional);
        case NumFormat::ChineseCounting:
            return small_counting(n, kChineseCounting);
        case NumFormat::TaiwaneseCounting:
            return small_counting(n, kTaiwaneseCounting);
        case NumFormat::KoreanLegal:
            return korean_legal(n);
        default:
            // decimal, and the formats without a rendering of their own
            return decimal(n);
    }
}

}  // namespace quiltavel::doc
