#include "doc/number_format.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::doc::number_format_test {
namespace {

struct Case {
    NumFormat format;
    std::uint32_t n;
    std::string expected;
};

constexpr std::uint32_t kMax = 4294967295U;

std::string repeat(const std::string& s, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += s;
    return out;
}

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.format, c.n), c.expected)
            << num_format_name(c.format) << " of " << c.n;
    }
}

TEST(NumberFormat, NamesRoundTripAndUnknownNamesGiveDecimal) {
    for (std::size_t i = 0; i < kNumFormatCount; ++i) {
        const auto f = static_cast<NumFormat>(i);
        EXPECT_EQ(num_format_from_name(num_format_name(f)), f) << num_format_name(f);
    }
    EXPECT_EQ(num_format_name(NumFormat::DecimalZero), "decimalZero");
    EXPECT_EQ(static_cast<int>(NumFormat::DecimalZero), 8);
    EXPECT_EQ(static_cast<int>(NumFormat::DollarText), 61);
    EXPECT_EQ(num_format_from_name("upperRoman"), NumFormat::UpperRoman);
    EXPECT_EQ(num_format_from_name("Decimal"), NumFormat::Decimal);
    EXPECT_EQ(num_format_from_name("UpperRoman"), NumFormat::Decimal);
    EXPECT_EQ(num_format_from_name(""), NumFormat::Decimal);
}

TEST(NumberFormat, LatinFormats) {
    check({
        {NumFormat::Decimal, 0, "0"},
        {NumFormat::Decimal, kMax, "4294967295"},
        {NumFormat::Hex, 255, "255"},
        {NumFormat::ThaiCounting, 42, "42"},
        {NumFormat::Bullet, 5, ""},
        {NumFormat::None, 5, ""},
        {NumFormat::DecimalZero, 0, "00"},
        {NumFormat::DecimalZero, 7, "07"},
        {NumFormat::DecimalZero, 123, "123"},
        {NumFormat::NumberInDash, 5, "- 5 -"},
        {NumFormat::NumberInDash, 0, "- 0 -"},
        {NumFormat::Ordinal, 0, "0th"},
        {NumFormat::Ordinal, 11, "11th"},
        {NumFormat::Ordinal, 12, "12th"},
        {NumFormat::Ordinal, 13, "13th"},
        {NumFormat::Ordinal, 111, "111th"},
        {NumFormat::Ordinal, 21, "21st"},
        {NumFormat::Ordinal, 22, "22nd"},
        {NumFormat::Ordinal, 23, "23rd"},
        {NumFormat::Ordinal, 101, "101st"},
        {NumFormat::LowerRoman, 0, ""},
        {NumFormat::LowerRoman, 1994, "mcmxciv"},
        {NumFormat::UpperRoman, 4, "IV"},
        {NumFormat::UpperRoman, 3999, "MMMCMXCIX"},
        {NumFormat::LowerRoman, kMax, repeat("m", 50)},
        {NumFormat::LowerLetter, 0, ""},
        {NumFormat::LowerLetter, 1, "a"},
        {NumFormat::LowerLetter, 26, "z"},
        {NumFormat::LowerLetter, 27, "aa"},
        {NumFormat::LowerLetter, 53, "aaa"},
        {NumFormat::UpperLetter, 28, "BB"},
        {NumFormat::LowerLetter, kMax, repeat("z", 30)},
        {NumFormat::RussianLower, 0, ""},
        {NumFormat::RussianLower, 1, "а"},
        {NumFormat::RussianLower, 10, "к"},
        {NumFormat::RussianUpper, 30, "АА"},
        {NumFormat::RussianLower, kMax, repeat("я", 30)},
        {NumFormat::Chicago, 0, ""},
        {NumFormat::Chicago, 1, "*"},
        {NumFormat::Chicago, 4, "§"},
        {NumFormat::Chicago, 5, "**"},
        {NumFormat::Chicago, 36, repeat("§", 9)},
        {NumFormat::Chicago, kMax, repeat("‡", 10)},
        {NumFormat::DecimalFullWidth, 205, "２０５"},
        {NumFormat::DecimalFullWidth2, 0, "０"},
    });
}

TEST(NumberFormat, EnglishWords) {
    check({
        {NumFormat::CardinalText, 0, "Zero"},
        {NumFormat::CardinalText, 21, "Twenty-One"},
        {NumFormat::CardinalText, 105, "One Hundred Five"},
        {NumFormat::CardinalText, 999999, "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine"},
        {NumFormat::CardinalText, kMax, "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine"},
        {NumFormat::OrdinalText, 0, "Zeroth"},
        {NumFormat::OrdinalText, 1, "First"},
        {NumFormat::OrdinalText, 12, "Twelfth"},
        {NumFormat::OrdinalText, 20, "Twentieth"},
        {NumFormat::OrdinalText, 21, "Twenty-First"},
        {NumFormat::OrdinalText, 40, "Fortieth"},
        {NumFormat::OrdinalText, 90, "Ninetieth"},
        {NumFormat::OrdinalText, 100, "One Hundredth"},
        {NumFormat::OrdinalText, 1000, "One Thousandth"},
        {NumFormat::OrdinalText, kMax, "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Ninth"},
    });
}

TEST(NumberFormat, EnclosedSequencesAndCycles) {
    check({
        {NumFormat::DecimalEnclosedCircle, 0, "0"},
        {NumFormat::DecimalEnclosedCircle, 20, "⑳"},
        {NumFormat::DecimalEnclosedCircle, 21, "21"},
        {NumFormat::DecimalEnclosedFullstop, 1, "⒈"},
        {NumFormat::DecimalEnclosedParen, 2, "⑵"},
        {NumFormat::DecimalEnclosedCircleChinese, 10, "⑩"},
        {NumFormat::DecimalEnclosedCircleChinese, 11, "11"},
        {NumFormat::IdeographEnclosedCircle, 1, "㊀"},
        {NumFormat::Aiueo, 0, "0"},
        {NumFormat::Aiueo, 1, "ｱ"},
        {NumFormat::Aiueo, 46, "ﾝ"},
        {NumFormat::Aiueo, 47, "47"},
        {NumFormat::Iroha, 47, "ｽ"},
        {NumFormat::Iroha, 25, "ヰ"},
        {NumFormat::AiueoFullWidth, 46, "ン"},
        {NumFormat::IrohaFullWidth, 1, "イ"},
        {NumFormat::Ganada, 14, "하"},
        {NumFormat::Ganada, 15, "15"},
        {NumFormat::Chosung, 1, "ㄱ"},
        {NumFormat::IdeographTraditional, 10, "癸"},
        {NumFormat::IdeographTraditional, 11, "11"},
        {NumFormat::IdeographZodiac, 12, "亥"},
        {NumFormat::IdeographZodiac, 0, "0"},
        {NumFormat::IdeographZodiacTraditional, 1, "甲子"},
        {NumFormat::IdeographZodiacTraditional, 60, "癸亥"},
        {NumFormat::IdeographZodiacTraditional, 61, "61"},
        {NumFormat::KoreanLegal, 0, "0"},
        {NumFormat::KoreanLegal, 10, "열"},
        {NumFormat::KoreanLegal, 11, "열하나"},
        {NumFormat::KoreanLegal, 25, "스물다섯"},
        {NumFormat::KoreanLegal, 99, "아흔아홉"},
        {NumFormat::KoreanLegal, 100, "100"},
    });
}

TEST(NumberFormat, DigitByDigitAndTenThousandGroups) {
    check({
        {NumFormat::IdeographDigital, 0, "〇"},
        {NumFormat::IdeographDigital, 205, "二〇五"},
        {NumFormat::TaiwaneseDigital, 19, "一九"},
        {NumFormat::KoreanDigital2, 3, "三"},
        {NumFormat::KoreanDigital, 0, "영"},
        {NumFormat::KoreanDigital, 120, "일이영"},
        {NumFormat::JapaneseDigitalTenThousand, 0, "〇"},
        {NumFormat::JapaneseDigitalTenThousand, 5, "五"},
        {NumFormat::JapaneseDigitalTenThousand, 10005, "一万〇〇〇五"},
        {NumFormat::JapaneseDigitalTenThousand, 100000000, "一億〇〇〇〇万〇〇〇〇"},
    });
}

TEST(NumberFormat, CountingStyles) {
    check({
        {NumFormat::JapaneseCounting, 0, "〇"},
        {NumFormat::JapaneseCounting, 10, "十"},
        {NumFormat::JapaneseCounting, 1111, "千百十一"},
        {NumFormat::JapaneseCounting, 10000, "一万"},
        {NumFormat::JapaneseCounting, 20015, "二万十五"},
        {NumFormat::JapaneseCounting, kMax, "四十二億九千四百九十六万七千二百九十五"},
        {NumFormat::ChineseCountingThousand, 0, "零"},
        {NumFormat::ChineseCountingThousand, 10, "十"},
        {NumFormat::ChineseCountingThousand, 110, "一百一十"},
        {NumFormat::ChineseCountingThousand, 1001, "一千零一"},
        {NumFormat::ChineseCountingThousand, 100010, "十万零一十"},
        {NumFormat::TaiwaneseCountingThousand, 100010, "十萬零一十"},
        {NumFormat::JapaneseLegal, 10, "壱拾"},
        {NumFormat::JapaneseLegal, 1000, "壱阡"},
        {NumFormat::JapaneseLegal, 0, "〇"},
        {NumFormat::ChineseLegalSimplified, 101, "壹佰零壹"},
        {NumFormat::IdeographLegalTraditional, 20, "貳拾"},
        {NumFormat::KoreanCounting, 0, "〇"},
        {NumFormat::KoreanCounting, 111, "백십일"},
        {NumFormat::ChineseCounting, 0, "零"},
        {NumFormat::ChineseCounting, 10, "十"},
        {NumFormat::ChineseCounting, 21, "二十一"},
        {NumFormat::ChineseCounting, 100, "一〇〇"},
        {NumFormat::TaiwaneseCounting, 99, "九十九"},
        {NumFormat::TaiwaneseCounting, 100, "一〇〇"},
    });
}

}  // namespace
}  // namespace quiltavel::doc::number_format_test
