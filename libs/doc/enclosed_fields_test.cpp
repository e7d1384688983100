#include "doc/enclosed_fields.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quiltavel::doc::enclosed_fields_test {
namespace {

TEST(EnclosureParse, SymbolFirstOrSecond) {
    const auto circle = parse_enclosure_field("eq \\o\\ac(\u25CB,A)");
    ASSERT_TRUE(circle.has_value());
    EXPECT_EQ(*circle, (EnclosedChars{"A", false, EnclosureShape::Circle}));

    const auto enlarged = parse_enclosure_field("eq \\o\\ac(\u25CB,A) \\* ENLARGE");
    ASSERT_TRUE(enlarged.has_value());
    EXPECT_TRUE(enlarged->enlarge);

    const auto square = parse_enclosure_field("eq \\o\\ac(A,\u25A1)");
    ASSERT_TRUE(square.has_value());
    EXPECT_EQ(*square, (EnclosedChars{"A", false, EnclosureShape::Square}));

    const auto both = parse_enclosure_field("eq \\o\\ac(\u25C7,\u25CB)");
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->shape, EnclosureShape::Diamond);
    EXPECT_EQ(both->text, "\u25CB");
}

TEST(EnclosureParse, EnlargeSwitchMustBeExact) {
    for (const char* tail : {" \\*enlarge", " \\*  enlarge", " \\* enlarged", ""}) {
        const std::string code = std::string("eq \\o\\ac(\u25CB,A)") + tail;
        const auto e = parse_enclosure_field(code);
        ASSERT_TRUE(e.has_value()) << code;
        EXPECT_FALSE(e->enlarge) << code;
    }
    const auto spaced = parse_enclosure_field("eq \\o\\ac(\u25CB,A)   \\* enlarge  ");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_TRUE(spaced->enlarge);
}

TEST(OverstrikeParse, KeywordSwitchesAndAlignment) {
    const auto right = parse_overstrike_field("  EQ \\O\\AR (a,b)");
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->align, OverstrikeAlign::Right);
    EXPECT_EQ(right->items, (std::vector<std::string>{"a", "b"}));

    const auto bare = parse_overstrike_field("eq\\o(x)");
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->align, OverstrikeAlign::Center);
    EXPECT_EQ(bare->items, (std::vector<std::string>{"x"}));

    const auto last_wins = parse_overstrike_field("eq \\o \\al \\ac \\al(x;y)");
    ASSERT_TRUE(last_wins.has_value());
    EXPECT_EQ(last_wins->align, OverstrikeAlign::Left);
    EXPECT_EQ(last_wins->items.size(), 2U);

    for (const char* bad : {"eq \\o\\ad(a,b)", "eq \\ox(a,b)", "eq \\o\\ac(a,b", "eqn \\o(a)", "e \\o(a)",
                            "eq \\s(a)", "eq \\o", "eq \\o\\a(a)", "", "eq \\o x(a)"}) {
        EXPECT_FALSE(parse_overstrike_field(bad).has_value()) << bad;
    }
}

TEST(OverstrikeParse, NestingEscapesAndItemLimit) {
    const auto nested = parse_overstrike_field("eq \\o\\ac(\\s\\up5(A),b\\,c,(p,q))");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(nested->items, (std::vector<std::string>{"A", "b,c", "p,q"}));

    std::string many = "eq \\o(";
    for (int i = 0; i < 17; ++i) many += std::to_string(i) + (i < 16 ? "," : ")");
    const auto limited = parse_overstrike_field(many);
    ASSERT_TRUE(limited.has_value());
    ASSERT_EQ(limited->items.size(), 16U);
    EXPECT_EQ(limited->items.back(), "15");

    EXPECT_FALSE(parse_enclosure_field("eq \\o\\ac(\u25CB,A,B)").has_value());
    EXPECT_FALSE(parse_enclosure_field("eq \\o\\ac(\u25CB)").has_value());
    EXPECT_FALSE(parse_enclosure_field("eq \\o\\ac(\u25CB, )").has_value());
    EXPECT_FALSE(parse_enclosure_field("eq \\o\\ac(A,B)").has_value());
    EXPECT_TRUE(parse_overstrike_field("eq \\o\\ac(\u25CB, )").has_value());
}

TEST(OverstrikeClean, SwitchesAndEscapes) {
    struct Case {
        const char* raw;
        const char* clean;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"\\s\\up5(x)", "x"},
             {"\\b abc", "abc"},
             {"\\s\\do -2.5y", "y"},
             {"a\\(b\\)c\\,d\\;e\\\\f", "a(b)c,d;e\\f"},
             {"(x)", "x"},
             {"\\ 12z", "z"},
             {"\\-3.4q", "q"},
             {"\\*k", "*k"},
             {"end\\", "end"},
             {"\\u00e9", "e9"},
         }) {
        EXPECT_EQ(clean_overstrike_item(c.raw), c.clean) << c.raw;
    }
}

TEST(EnclosureWrite, CodesAndRoundTrip) {
    EXPECT_EQ(enclosure_base_code({"a,b", true, EnclosureShape::Triangle}), "eq \\o\\ac(\u25B3,a\\,b)");
    EXPECT_EQ(enclosure_field_code({"a,b", true, EnclosureShape::Triangle}), "eq \\o\\ac(\u25B3,a\\,b) \\* enlarge");
    EXPECT_EQ(enclosure_field_code({"A", false, EnclosureShape::Circle}), "eq \\o\\ac(\u25CB,A)");

    const std::vector<std::string> texts = {"A", "a,b", "(x)", "a;b", "\\", "\\s", " x ", "\u25CB", "中", ")("};
    for (const auto& text : texts) {
        for (int s = 0; s < 4; ++s) {
            for (bool enlarge : {false, true}) {
                const EnclosedChars e{text, enlarge, static_cast<EnclosureShape>(s)};
                EXPECT_EQ(parse_enclosure_field(enclosure_field_code(e)), e) << enclosure_field_code(e);
            }
        }
    }
}

TEST(EnclosureSymbols, ReadingTable) {
    EXPECT_EQ(enclosure_shape_of("  \u25CB "), EnclosureShape::Circle);
    EXPECT_EQ(enclosure_shape_of("\u3007"), EnclosureShape::Circle);
    EXPECT_EQ(enclosure_shape_of("\u2B1C"), EnclosureShape::Square);
    EXPECT_EQ(enclosure_shape_of("\u22BF"), EnclosureShape::Triangle);
    EXPECT_EQ(enclosure_shape_of("\u25CA"), EnclosureShape::Diamond);
    EXPECT_EQ(enclosure_shape_of("\u25CB\u25CB"), std::nullopt);
    EXPECT_EQ(enclosure_shape_of(""), std::nullopt);
    EXPECT_EQ(enclosure_shape_of("O"), std::nullopt);
}

TEST(EnclosureArguments, ShapeAndStyleNames) {
    EXPECT_EQ(parse_enclosure_shape_name(" Circle "), EnclosureShape::Circle);
    EXPECT_EQ(parse_enclosure_shape_name("DIAMOND"), EnclosureShape::Diamond);
    EXPECT_EQ(parse_enclosure_shape_name(""), std::nullopt);
    EXPECT_EQ(parse_enclosure_shape_name("circles"), std::nullopt);
    EXPECT_EQ(parse_enclosure_style_name("Enlarge"), std::optional<bool>(true));
    EXPECT_EQ(parse_enclosure_style_name(" shrink\t"), std::optional<bool>(false));
    EXPECT_EQ(parse_enclosure_style_name(""), std::nullopt);
}

TEST(EnclosureArguments, ValidTexts) {
    EXPECT_TRUE(is_valid_enclosure_text("AB"));
    EXPECT_TRUE(is_valid_enclosure_text("中"));
    EXPECT_TRUE(is_valid_enclosure_text("\U00020000"));
    EXPECT_FALSE(is_valid_enclosure_text("中A"));
    EXPECT_FALSE(is_valid_enclosure_text("ABC"));
    EXPECT_FALSE(is_valid_enclosure_text("\t"));
    EXPECT_FALSE(is_valid_enclosure_text(""));
    EXPECT_FALSE(is_valid_enclosure_text("\u0085"));
    EXPECT_FALSE(is_valid_enclosure_text("A\uFFFC"));
}

}  // namespace
}  // namespace quiltavel::doc::enclosed_fields_test
