#include "doc/list_label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::doc::list_label_test {
namespace {

using K = ListKind::Kind;

// Labels of consecutive paragraphs at these (num, level) pairs in one walk;
// "-" for a paragraph without a label.
std::vector<std::string> walk(const Numbering& numbering, const std::vector<std::pair<std::uint32_t, int>>& paras) {
    ListCounters counters;
    std::vector<std::string> out;
    for (const auto& [num, level] : paras) {
        const auto label = numbering_label(counters, numbering, num, static_cast<std::uint8_t>(level));
        out.push_back(label ? label->text : "-");
    }
    return out;
}

std::vector<std::pair<std::uint32_t, int>> levels_of(std::uint32_t num, std::vector<int> levels) {
    std::vector<std::pair<std::uint32_t, int>> out;
    for (int l : levels) out.emplace_back(num, l);
    return out;
}

class ListLabelTest : public ::testing::Test {
protected:
    Numbering numbering;
    std::uint32_t numbered = numbering.add_list_or_zero(ListKind(K::Numbered));
};

TEST_F(ListLabelTest, NestedNumberedList) {
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 0, 1, 1, 0, 1})),
              (std::vector<std::string>{"1.", "2.", "a.", "b.", "3.", "a."}));
}

TEST_F(ListLabelTest, LegalList) {
    const auto legal = numbering.add_list_or_zero(ListKind(K::Legal));
    EXPECT_EQ(walk(numbering, levels_of(legal, {0, 0, 1, 2})),
              (std::vector<std::string>{"1.", "2.", "2.1.", "2.1.1."}));
}

TEST_F(ListLabelTest, NumsOnOneDefinitionShareCounters) {
    Num second;
    second.id = 50;
    second.abstract_id = numbering.nums[0].abstract_id;
    numbering.nums.push_back(second);
    EXPECT_EQ(walk(numbering, {{numbered, 0}, {numbered, 0}, {50, 0}}),
              (std::vector<std::string>{"1.", "2.", "3."}));

    numbering.nums.back().start_overrides.push_back({0, 5});
    EXPECT_EQ(walk(numbering, {{numbered, 0}, {numbered, 0}, {50, 0}, {50, 0}, {numbered, 0}}),
              (std::vector<std::string>{"1.", "2.", "5.", "6.", "7."}));
}

TEST_F(ListLabelTest, RestartedNumStartsAgain) {
    const auto restarted = numbering.restart_num(numbered).value();
    EXPECT_EQ(walk(numbering, {{numbered, 0}, {numbered, 0}, {numbered, 1}, {restarted, 0}, {restarted, 0}}),
              (std::vector<std::string>{"1.", "2.", "a.", "1.", "2."}));
}

TEST_F(ListLabelTest, StartOverrideOfZeroOrOneUsesTheLevelStart) {
    numbering.abstracts[0].levels[0].start = 3;
    Num other;
    other.id = 9;
    other.abstract_id = numbering.nums[0].abstract_id;
    other.start_overrides = {{0, 1}};
    numbering.nums.push_back(other);
    EXPECT_EQ(walk(numbering, {{numbered, 0}, {9, 0}}), (std::vector<std::string>{"3.", "3."}));
}

TEST_F(ListLabelTest, RestartFlags) {
    auto& levels = numbering.abstracts[0].levels;
    levels[1].restart = false;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 1, 1, 0, 1})),
              (std::vector<std::string>{"1.", "a.", "b.", "2.", "c."}));

    levels[1].restart = true;
    levels[2].restart_after = 1;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 1, 2, 1, 2, 0, 1, 2})),
              (std::vector<std::string>{"1.", "a.", "i.", "b.", "ii.", "2.", "a.", "i."}));
}

TEST_F(ListLabelTest, LevelAboveEightIsLevelEight) {
    ListCounters counters;
    const auto label = numbering_label(counters, numbering, numbered, 12);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->text, "i.");
    EXPECT_EQ(label->level, numbering.abstracts[0].levels[8]);
    EXPECT_EQ(counters.counters_of(numbering, numbered).value()[8], 1U);
}

TEST_F(ListLabelTest, LevelTextPlaceholders) {
    auto& level0 = numbering.abstracts[0].levels[0];
    level0.text = "Chapter %1";
    level0.format = NumFormat::UpperRoman;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 0, 0, 0})).back(), "Chapter IV");

    numbering.abstracts[0].levels.resize(8);
    level0.text = "%9-%0|%%1|x%";
    level0.format = NumFormat::Decimal;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0})), (std::vector<std::string>{"1-1|%1|x%"}));
}

TEST_F(ListLabelTest, LegalLevelWritesDecimalExceptDecimalZero) {
    auto& levels = numbering.abstracts[0].levels;
    levels[0].format = NumFormat::UpperRoman;
    levels[1].text = "%1.%2.";
    levels[1].legal = true;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 1})), (std::vector<std::string>{"I.", "1.1."}));

    levels[0].format = NumFormat::DecimalZero;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 1})), (std::vector<std::string>{"01.", "01.1."}));
}

TEST_F(ListLabelTest, BulletTextIsNotExpanded) {
    numbering.abstracts[0].levels[0].format = NumFormat::Bullet;
    numbering.abstracts[0].levels[0].text = "%1•";
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0})), (std::vector<std::string>{"%1•"}));
}

TEST_F(ListLabelTest, NoneLevelGivesNoLabelAndDoesNotCount) {
    numbering.abstracts[0].levels[1].format = NumFormat::None;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 1, 0})), (std::vector<std::string>{"1.", "-", "2."}));

    ListCounters counters;
    numbering.abstracts[0].levels[0].format = NumFormat::None;
    EXPECT_FALSE(numbering_label(counters, numbering, numbered, 0).has_value());
    EXPECT_TRUE(counters.counters.empty());
    EXPECT_TRUE(counters.seen.empty());
}

TEST_F(ListLabelTest, MissingDefinitionsGiveNoLabel) {
    ListCounters counters;
    EXPECT_FALSE(numbering_label(counters, numbering, 77, 0).has_value());
    Num orphan;
    orphan.id = 8;
    orphan.abstract_id = 1234;
    numbering.nums.push_back(orphan);
    EXPECT_FALSE(numbering_label(counters, numbering, 8, 0).has_value());
    EXPECT_EQ(counters.counters_of(numbering, 8), std::nullopt);
    EXPECT_EQ(counters.counters_of(numbering, numbered), (std::array<std::uint32_t, 9>{}));
}

TEST_F(ListLabelTest, CounterStopsAtTheMaximum) {
    numbering.abstracts[0].levels[0].start = 4294967295U;
    EXPECT_EQ(walk(numbering, levels_of(numbered, {0, 0})), (std::vector<std::string>{"4294967295.", "4294967295."}));
}

}  // namespace
}  // namespace quiltavel::doc::list_label_test
