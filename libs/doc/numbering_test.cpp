#include "doc/numbering.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::doc::numbering_test {
namespace {

using K = ListKind::Kind;

AbstractNum abstract_with(std::uint32_t id, std::vector<Level> levels) {
    AbstractNum a;
    a.id = id;
    a.levels = std::move(levels);
    return a;
}

Num num_on(std::uint32_t id, std::uint32_t abstract_id) {
    Num n;
    n.id = id;
    n.abstract_id = abstract_id;
    return n;
}

TEST(ListKindNames, NamesAndSingleCharacters) {
    EXPECT_EQ(ListKind::from_name("number"), ListKind(K::Numbered));
    EXPECT_EQ(ListKind::from_name("numbered"), ListKind(K::Numbered));
    EXPECT_EQ(ListKind::from_name("multilevel"), ListKind(K::Legal));
    EXPECT_EQ(ListKind::from_name("lowerLetterDot"), ListKind(K::LowerLetterDot));
    EXPECT_EQ(ListKind::from_name("➢"), ListKind::bullet_char(U'➢'));
    EXPECT_EQ(ListKind::from_name("-"), ListKind::bullet_char(U'-'));
    EXPECT_EQ(ListKind::from_name("ab"), std::nullopt);
    EXPECT_EQ(ListKind::from_name(""), std::nullopt);
    EXPECT_EQ(ListKind::from_name("Bullet"), std::nullopt);
}

TEST(NewListLevels, BulletCharacterAndCycle) {
    const auto levels = new_list_levels(ListKind::bullet_char(U'-'));
    ASSERT_EQ(levels.size(), 9U);
    EXPECT_EQ(levels[0].text, "-");
    EXPECT_FALSE(levels[0].chr.font.has_value());
    EXPECT_EQ(levels[1].text, "○");
    EXPECT_EQ(levels[1].chr.font, std::optional<std::string>("Arial"));
    EXPECT_EQ(levels[2].text, "▪");
    EXPECT_EQ(levels[3].text, "•");
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(levels[i].format, NumFormat::Bullet);
        EXPECT_FLOAT_EQ(levels[i].indent, static_cast<float>(i + 1) * 36.0F);
        EXPECT_FLOAT_EQ(levels[i].hanging, 18.0F);
    }
}

TEST(NewListLevels, BulletFonts) {
    EXPECT_EQ(bullet_level(0, U'•').chr.font, std::optional<std::string>("Arial"));
    EXPECT_FALSE(bullet_level(0, U'\u2013').chr.font.has_value());
    EXPECT_FALSE(bullet_level(0, U'>').chr.font.has_value());
    EXPECT_EQ(bullet_level(2, U'➢').chr.font, std::optional<std::string>("Segoe UI Symbol"));
    EXPECT_FLOAT_EQ(bullet_level(2, U'➢').indent, 108.0F);
}

TEST(NewListLevels, NumberedKinds) {
    const auto numbered = new_list_levels(ListKind(K::Numbered));
    EXPECT_EQ(numbered[0].text, "%1.");
    EXPECT_EQ(numbered[4].format, NumFormat::LowerLetter);
    EXPECT_EQ(numbered[5].format, NumFormat::LowerRoman);
    EXPECT_TRUE(numbered[0].chr.is_empty());

    const auto paren = new_list_levels(ListKind(K::NumberedParen));
    EXPECT_EQ(paren[2].text, "%3)");

    const auto outline = new_list_levels(ListKind(K::Outline));
    EXPECT_EQ(outline[0].format, NumFormat::UpperRoman);
    EXPECT_EQ(outline[4].format, NumFormat::LowerRoman);
    EXPECT_EQ(outline[5].format, NumFormat::Decimal);
    EXPECT_EQ(outline[5].text, "%6.");

    const auto lower = new_list_levels(ListKind(K::LowerLetter));
    EXPECT_EQ(lower[0].text, "%1)");
    EXPECT_EQ(lower[2].format, NumFormat::Decimal);

    const auto legal = new_list_levels(ListKind(K::Legal));
    EXPECT_EQ(legal[1].text, "%1.%2.");
    EXPECT_EQ(legal[8].text, "%1.%2.%3.%4.%5.%6.%7.%8.%9.");
    EXPECT_FLOAT_EQ(legal[8].indent, 218.0F);
    EXPECT_FLOAT_EQ(legal[8].hanging, 74.0F);
    EXPECT_FALSE(legal[8].legal);
    EXPECT_EQ(legal[8].format, NumFormat::Decimal);
}

TEST(NumberingRegister, IdsGrowFromZeroAndOne) {
    Numbering n;
    EXPECT_EQ(n.add_list(ListKind(K::Numbered)), EditResult<std::uint32_t>(1U));
    EXPECT_EQ(n.add_list(ListKind(K::Bullet)), EditResult<std::uint32_t>(2U));
    ASSERT_EQ(n.abstracts.size(), 2U);
    EXPECT_EQ(n.abstracts[0].id, 0U);
    EXPECT_EQ(n.abstracts[1].id, 1U);
    EXPECT_EQ(n.nums[1].abstract_id, 1U);
    EXPECT_EQ(n.abstracts[0].levels.size(), 9U);
}

TEST(NumberingRegister, NextIdsAfterGapsAndAtTheMaximum) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    Numbering n;
    n.abstracts = {abstract_with(3, {})};
    n.nums = {num_on(1, 3), num_on(5, 3)};
    EXPECT_EQ(n.register_list("x", {}), EditResult<std::uint32_t>(6U));
    EXPECT_EQ(n.abstracts.back().id, 4U);
    EXPECT_EQ(n.abstracts.back().name, std::optional<std::string>("x"));

    Numbering full;
    full.abstracts = {abstract_with(0, {}), abstract_with(kMax, {})};
    full.nums = {num_on(1, 0), num_on(2, 0), num_on(kMax, 0)};
    EXPECT_EQ(full.add_list(ListKind(K::Numbered)), EditResult<std::uint32_t>(3U));
    EXPECT_EQ(full.abstracts.back().id, 1U);

    Numbering zero;
    zero.nums = {num_on(0, 0)};
    EXPECT_EQ(zero.add_list(ListKind(K::Numbered)), EditResult<std::uint32_t>(1U));
}

TEST(NumberingFind, MatchesLevelZeroFormatAndText) {
    Numbering n;
    n.nums = {num_on(1, 99), num_on(2, 7)};  // num 1 has no abstract definition
    n.abstracts = {abstract_with(7, {})};    // no levels
    EXPECT_EQ(n.find_list(ListKind(K::Numbered)), std::nullopt);

    const auto id = n.add_list_or_zero(ListKind(K::Numbered));
    n.add_list_or_zero(ListKind(K::Bullet));
    EXPECT_EQ(n.find_list(ListKind(K::Numbered)), std::optional<std::uint32_t>(id));
    EXPECT_EQ(n.find_list(ListKind(K::NumberedParen)), std::nullopt);
    EXPECT_NE(n.find_list(ListKind(K::Bullet)), std::nullopt);
    // Same level-0 format and text as numbered.
    EXPECT_EQ(n.find_list(ListKind(K::LowerLetterDot)), std::nullopt);
}

TEST(NumberingLevel, OverridesComeFirstAndIndexIsNotClamped) {
    Numbering n;
    const auto id = n.add_list_or_zero(ListKind(K::Numbered));
    Level replaced = Level::default_decimal();
    replaced.text = "(%2)";
    n.nums[0].level_overrides.push_back({1, replaced});
    ASSERT_NE(n.level(id, 1), nullptr);
    EXPECT_EQ(n.level(id, 1)->text, "(%2)");
    EXPECT_EQ(n.level(id, 0)->text, "%1.");
    EXPECT_EQ(n.level(id, 9), nullptr);
    EXPECT_EQ(n.level(42, 0), nullptr);

    EXPECT_TRUE(n.level_is_numbered(id, 12));  // clamped to 8
    n.abstracts[0].levels[8].format = NumFormat::None;
    EXPECT_FALSE(n.level_is_numbered(id, 12));
    EXPECT_FALSE(n.level_is_numbered(42, 0));
}

TEST(NumberingRestart, NewNumRestartsEveryLevel) {
    Numbering n;
    const auto id = n.add_list_or_zero(ListKind(K::Numbered));
    n.abstracts[0].levels[2].start = 4;
    Level over = Level::default_decimal();
    over.start = 7;
    n.nums[0].level_overrides.push_back({1, over});

    const auto fresh = n.restart_num(id);
    ASSERT_EQ(fresh, std::optional<std::uint32_t>(id + 1));
    const Num& num = n.nums.back();
    EXPECT_EQ(num.abstract_id, n.nums[0].abstract_id);
    ASSERT_EQ(num.start_overrides.size(), 9U);
    EXPECT_EQ(num.start_overrides[1].start, 7U);
    EXPECT_EQ(num.start_overrides[2].start, 4U);
    EXPECT_EQ(num.level_overrides, n.nums[0].level_overrides);
    EXPECT_EQ(n.restart_num(999), std::nullopt);
}

}  // namespace
}  // namespace quiltavel::doc::numbering_test
