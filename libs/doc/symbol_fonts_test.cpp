#include "doc/symbol_fonts.hpp"

#include <gtest/gtest.h>

namespace quiltavel::doc::symbol_fonts_test {
namespace {

TEST(SymbolFonts, FontNames) {
    const auto symbol = is_symbol_font("  SYMBOL ");
    ASSERT_TRUE(symbol);
    EXPECT_EQ((*symbol)[0x61 - 0x20], 0x03B1u);
    EXPECT_TRUE(is_symbol_font("Symbol (PCL6)"));
    EXPECT_TRUE(is_symbol_font("Wingdings 3"));
    EXPECT_FALSE(is_symbol_font("wingdings2"));
    EXPECT_FALSE(is_symbol_font("Arial"));
}

TEST(SymbolFonts, SymbolToUnicode) {
    struct Case {
        const char* font;
        char32_t in;
        std::optional<char32_t> out;
    };
    const Case cases[] = {
        {"Symbol", 0xF061, 0x03B1}, {"Symbol", 0x61, 0x03B1},     {"Symbol", 0xAD, std::nullopt},
        {"Symbol", 0xD2, std::nullopt}, {"Symbol", 0xA0, 0x20AC}, {"Symbol", 0x100, std::nullopt},
        {"Wingdings", 0x21, 0x1F589}, {"Wingdings", 0x4A, 0x263A}, {"Wingdings", 0x81, 0x2780},
        {"Wingdings", 0x95, 0x2793}, {"Wingdings", 0xFC, 0x2713},  {"Wingdings", 0xFF, std::nullopt},
        {"Wingdings", 0x7F, std::nullopt}, {"Wingdings 2", 0x52, 0x2611}, {"Wingdings 2", 0xA3, 0x25A1},
        {"Wingdings 2", 0xFA, std::nullopt}, {"Wingdings 3", 0x75, 0x25B6}, {"Wingdings 3", 0xF1, std::nullopt},
        {"Webdings", 0x61, 0x2714},   {"Webdings", 0xFF, 0x1F54A},  {"Webdings", 0x20, 0x20},
        {"Arial", 0x61, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.font << " " << std::hex << static_cast<unsigned>(c.in));
        EXPECT_EQ(symbol_to_unicode(c.font, c.in), c.out);
    }
}

TEST(CodePages, AnsiAndDosBytes) {
    EXPECT_EQ(decode_ansi_byte(1252, 0x80), U'\u20AC');
    EXPECT_EQ(decode_ansi_byte(1252, 0x81), char32_t{0x81});
    EXPECT_EQ(decode_ansi_byte(1252, 0xE9), U'\u00E9');
    EXPECT_EQ(decode_ansi_byte(1251, 0x98), U'\uFFFD');
    EXPECT_EQ(decode_ansi_byte(1251, 0xC0), U'\u0410');
    EXPECT_EQ(decode_ansi_byte(437, 0x80), U'\u20AC');
    EXPECT_EQ(decode_codepage_byte(437, 0x80), U'\u00C7');
    EXPECT_EQ(decode_codepage_byte(866, 0x80), U'\u0410');
    EXPECT_EQ(decode_codepage_byte(1253, 0x41), U'A');
    EXPECT_EQ(decode_codepage_byte(9999, 0x9D), char32_t{0x9D});
    EXPECT_TRUE(is_supported_codepage(1252));
    EXPECT_TRUE(is_supported_codepage(10000));
    EXPECT_FALSE(is_supported_codepage(65001));
}

}  // namespace
}  // namespace quiltavel::doc::symbol_fonts_test
