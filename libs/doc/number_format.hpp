#pragma once

// Number formats of list levels, page numbers and note numbering, and the
// rendering of a counter in one of them.

#include <cstdint>
#include <string>
#include <string_view>

namespace quiltavel::doc {

// The 62 WordprocessingML number formats. The order is fixed (stored forms
// depend on it): DecimalZero, Bullet and None follow OrdinalText.
enum class NumFormat : std::uint8_t {
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLetter,
    LowerLetter,
    Ordinal,
    CardinalText,
    OrdinalText,
    DecimalZero,
    Bullet,
    None,
    Hex,
    Chicago,
    IdeographDigital,
    JapaneseCounting,
    Aiueo,
    Iroha,
    DecimalFullWidth,
    DecimalHalfWidth,
    JapaneseLegal,
    JapaneseDigitalTenThousand,
    DecimalEnclosedCircle,
    DecimalFullWidth2,
    AiueoFullWidth,
    IrohaFullWidth,
    Ganada,
    Chosung,
    DecimalEnclosedFullstop,
    DecimalEnclosedParen,
    DecimalEnclosedCircleChinese,
    IdeographEnclosedCircle,
    IdeographTraditional,
    IdeographZodiac,
    IdeographZodiacTraditional,
    TaiwaneseCounting,
    IdeographLegalTraditional,
    TaiwaneseCountingThousand,
    TaiwaneseDigital,
    ChineseCounting,
    ChineseLegalSimplified,
    ChineseCountingThousand,
    KoreanDigital,
    KoreanCounting,
    KoreanLegal,
    KoreanDigital2,
    VietnameseCounting,
    RussianLower,
    RussianUpper,
    NumberInDash,
    Hebrew1,
    Hebrew2,
    ArabicAlpha,
    ArabicAbjad,
    HindiVowels,
    HindiConsonants,
    HindiNumbers,
    HindiCounting,
    ThaiLetters,
    ThaiNumbers,
    ThaiCounting,
    BahtText,
    DollarText,
};

inline constexpr std::size_t kNumFormatCount = 62;

// The WordprocessingML (and JSON) name of the format, e.g. "upperRoman".
std::string_view num_format_name(NumFormat format);

// The format with exactly this name (case-sensitive); any other text gives Decimal.
NumFormat num_format_from_name(std::string_view name);

// The counter n written in the format. Never fails; formats without a
// rendering of their own give plain decimal digits.
std::string format_number(NumFormat format, std::uint32_t n);

}  // namespace quiltavel::doc
