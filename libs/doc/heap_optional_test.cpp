#include "doc/heap_optional.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "doc/char_props.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::doc::heap_optional_test {
namespace {

using Text = HeapOptional<std::string>;

TEST(HeapOptional, ReadsAndComparesLikeStdOptional) {
    static_assert(sizeof(Text) == sizeof(void*));
    Text empty;
    EXPECT_FALSE(empty.has_value());
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, std::nullopt);
    EXPECT_EQ(empty, std::optional<std::string>());
    EXPECT_NE(empty, "");
    EXPECT_EQ(empty.value_or("fallback"), "fallback");
    EXPECT_THROW((void)empty.value(), std::bad_optional_access);

    Text name = std::string("Arial");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Arial");
    EXPECT_EQ(name->size(), 5u);
    EXPECT_EQ(name, "Arial");
    EXPECT_NE(name, "Aria");
    EXPECT_EQ(name, std::optional<std::string>("Arial"));
    EXPECT_NE(name, std::optional<std::string>());
    EXPECT_NE(name, empty);
    EXPECT_EQ(name.value_or("fallback"), "Arial");
    const std::optional<std::string> as_std = name;
    EXPECT_EQ(as_std, std::optional<std::string>("Arial"));
}

TEST(HeapOptional, CopiesAreDeepAndAssignmentsFollowTheSource) {
    Text a = std::string("one");
    Text b = a;
    *b += "!";
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "one!");

    b = a;
    EXPECT_EQ(b, a);
    b = std::optional<std::string>();
    EXPECT_FALSE(b);
    b = std::optional<std::string>("two");
    EXPECT_EQ(b, "two");
    b = {};
    EXPECT_FALSE(b);
    b = "three";
    EXPECT_EQ(b, "three");
    b = std::nullopt;
    EXPECT_FALSE(b);
    b.emplace(3, 'x');
    EXPECT_EQ(b, "xxx");
    b.reset();
    EXPECT_EQ(b, std::nullopt);

    Text moved = std::move(a);
    EXPECT_EQ(moved, "one");
    a = moved;
    a.swap(b);
    EXPECT_FALSE(a);
    EXPECT_EQ(b, "one");
}

// The records that hold heap fields still copy deep and compare by content.
TEST(HeapOptional, PropertyRecordsKeepValueSemantics) {
    CharProps props;
    props.font_cs = "Arial";
    EastAsianLayout combined;
    combined.combine = true;
    props.east_asian_layout = combined;
    props.text_effects.emplace();
    props.text_effects->glow = Glow{};
    CharProps copy = props;
    EXPECT_EQ(copy, props);
    copy.font_cs = "Times";
    copy.east_asian_layout->combine = false;
    EXPECT_EQ(props.font_cs, "Arial");
    EXPECT_EQ(props.east_asian_layout->combine, true);
    EXPECT_NE(copy, props);
    EXPECT_FALSE(props.is_empty());

    CharProps base;
    base.font_cs = "Arial";
    EXPECT_FALSE(props.without_matching(base).font_cs);
    CharProps over;
    over.overlay(props);
    EXPECT_EQ(over, props);

    Paragraph p = Paragraph::create("x", {});
    p.section = SectionProps{};
    TextFrame frame;
    frame.wrap = "around";
    p.props.frame = frame;
    const Paragraph q = p;
    p.props.frame->wrap = "none";
    EXPECT_EQ(q.props.frame->wrap, "around");
    EXPECT_TRUE(q.section.has_value());
    EXPECT_NE(p, q);
}

}  // namespace
}  // namespace quiltavel::doc::heap_optional_test
