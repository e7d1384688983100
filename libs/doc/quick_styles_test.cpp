#include "doc/quick_styles.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::doc::quick_styles_test {
namespace {

Style quick(std::string name, std::optional<std::uint32_t> priority,
            StyleKind kind = StyleKind::Paragraph) {
    Style s;
    s.id = name + "-id";
    s.name = std::move(name);
    s.kind = kind;
    s.priority = priority;
    s.quick = true;
    return s;
}

std::vector<std::string> names(const std::vector<const Style*>& styles) {
    std::vector<std::string> out;
    for (const Style* s : styles) out.push_back(s->name);
    return out;
}

TEST(QuickStyleGallery, DefaultSheetOrder) {
    const StyleSheet sheet = default_style_sheet();
    EXPECT_EQ(names(sheet.gallery_styles()),
              (std::vector<std::string>{"Normal", "No Spacing", "Heading 1", "Title", "Heading 2",
                                        "Subtitle", "Heading 3", "Subtle Emphasis", "Emphasis",
                                        "Intense Emphasis", "Strong", "Quote", "Intense Quote",
                                        "Subtle Reference", "Intense Reference", "Book Title",
                                        "List Paragraph"}));
}

TEST(QuickStyleGallery, PriorityThenNameBytes) {
    StyleSheet sheet;
    sheet.styles = {quick("unset b", std::nullopt), quick("p100", 100), quick("p99 a", 99),
                    quick("p98", 98),               quick("p0", 0),     quick("alpha", 5),
                    quick("Zeta", 5),               quick("Heading 2", 5), quick("Heading 10", 5),
                    quick("Quote 2", 5),            quick("Quote", 5)};
    EXPECT_EQ(names(sheet.gallery_styles()),
              (std::vector<std::string>{"p0", "Heading 10", "Heading 2", "Quote", "Quote 2", "Zeta",
                                        "alpha", "p98", "p99 a", "unset b", "p100"}));
}

TEST(QuickStyleGallery, NonAsciiNamesSortAfterAscii) {
    StyleSheet sheet;
    sheet.styles = {quick("\xC3\x89tude", 1), quick("zz", 1)};
    EXPECT_EQ(names(sheet.gallery_styles()), (std::vector<std::string>{"zz", "\xC3\x89tude"}));
}

TEST(QuickStyleGallery, FiltersAndKeepsStoredOrderOnTies) {
    StyleSheet sheet;
    Style first = quick("Same", 3);
    first.id = "first";
    Style second = quick("Same", 3);
    second.id = "second";
    Style hidden = quick("Hidden", 1);
    hidden.hidden = true;
    Style not_quick = quick("NotQuick", 1);
    not_quick.quick = false;
    sheet.styles = {second, first, hidden, not_quick, quick("Tbl", 1, StyleKind::Table),
                    quick("Num", 4, StyleKind::Numbering)};
    const auto gallery = sheet.gallery_styles();
    ASSERT_EQ(gallery.size(), 3u);
    EXPECT_EQ(gallery[0]->id, "second");
    EXPECT_EQ(gallery[1]->id, "first");
    EXPECT_EQ(gallery[2]->name, "Num");

    for (Style& s : sheet.styles) s.quick = false;
    EXPECT_TRUE(sheet.gallery_styles().empty());
}

TEST(QuickStyleCompletion, EmptySheetGetsEveryQuickNonTableDefaultOnce) {
    StyleSheet sheet;
    sheet.complete_quick_styles();
    const StyleSheet defaults = default_style_sheet();
    std::vector<std::string> expected;
    for (const Style& d : defaults.styles) {
        if (d.quick && d.kind != StyleKind::Table) expected.push_back(d.id);
    }
    std::vector<std::string> got;
    for (const Style& s : sheet.styles) got.push_back(s.id);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(*sheet.get("Heading1"), *defaults.get("Heading1"));
}

TEST(QuickStyleCompletion, MarksMatchingBuiltinsAndSkipsUserStyles) {
    StyleSheet sheet;
    Style user;  // same id as a default quick style, but user-defined
    user.id = "Title";
    user.name = "Title";
    Style builtin_by_name;  // matches "Heading 1" by name, ASCII case folded
    builtin_by_name.id = "Kop1";
    builtin_by_name.name = "HEADING 1";
    builtin_by_name.builtin = true;
    Style keeps_priority;
    keeps_priority.id = "Strong";
    keeps_priority.name = "Strong";
    keeps_priority.kind = StyleKind::Character;
    keeps_priority.builtin = true;
    keeps_priority.priority = 7;
    Style wrong_kind;
    wrong_kind.id = "Emphasis";
    wrong_kind.name = "Emphasis";
    wrong_kind.builtin = true;  // a paragraph style, the default is a character style
    sheet.styles = {user, builtin_by_name, keeps_priority, wrong_kind};

    sheet.complete_quick_styles();
    EXPECT_FALSE(sheet.styles[0].quick);
    EXPECT_TRUE(sheet.styles[1].quick);
    EXPECT_EQ(sheet.styles[1].priority, std::optional<std::uint32_t>(10));
    EXPECT_TRUE(sheet.styles[2].quick);
    EXPECT_EQ(sheet.styles[2].priority, std::optional<std::uint32_t>(7));
    EXPECT_FALSE(sheet.styles[3].quick);
    // Nothing was added for the matched defaults.
    EXPECT_EQ(sheet.get("Heading1"), nullptr);
    int titles = 0;
    for (const Style& s : sheet.styles) titles += s.id == "Title" || s.id == "Emphasis";
    EXPECT_EQ(titles, 2);
    EXPECT_NE(sheet.get("Normal"), nullptr);
}

// A style whose id equals a default style's name blocks copying that default.
TEST(QuickStyleCompletion, IdEqualToDefaultNameBlocksCopy) {
    StyleSheet sheet;
    Style s;
    s.id = "Subtle Emphasis";
    s.name = "Something else";
    sheet.styles = {s};
    sheet.complete_quick_styles();
    EXPECT_EQ(sheet.get("SubtleEmphasis"), nullptr);
}

}  // namespace
}  // namespace quiltavel::doc::quick_styles_test
