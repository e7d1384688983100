#include "doc/shared_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/heap_optional.hpp"
#include "doc/para_props.hpp"

namespace quiltavel::doc::shared_text_test {
namespace {

TEST(SharedText, ReadsAndComparesLikeStdOptional) {
    static_assert(sizeof(SharedText) == sizeof(void*));
    SharedText empty;
    EXPECT_FALSE(empty.has_value());
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, std::nullopt);
    EXPECT_EQ(empty, std::optional<std::string>());
    EXPECT_EQ(empty, SharedText());
    EXPECT_NE(empty, "");
    EXPECT_NE(empty, std::optional<std::string>(""));
    EXPECT_EQ(empty.value_or("fallback"), "fallback");
    EXPECT_THROW((void)empty.value(), std::bad_optional_access);

    SharedText name = std::string("Arial");
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "Arial");
    EXPECT_EQ(name->size(), 5u);
    EXPECT_EQ(name.value(), "Arial");
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(name, std::string_view("Arial"));
    EXPECT_NE(name, "Aria");
    EXPECT_EQ(name, std::optional<std::string>("Arial"));
    EXPECT_NE(name, std::optional<std::string>());
    EXPECT_NE(name, std::nullopt);
    EXPECT_NE(name, empty);
    EXPECT_EQ(name.value_or("fallback"), "Arial");

    const SharedText copy = name;
    EXPECT_TRUE(copy.shares_with(name));
    EXPECT_FALSE(empty.shares_with(SharedText()));
}

// Short texts made one after the other on a thread share one object; long ones get their own. Either way
// equal texts compare equal and every holder keeps its own value.
TEST(SharedText, RecentShortTextsAreShared) {
    SharedText first = std::string("Calibri");
    SharedText second;
    second = std::string_view("Calibri");
    const SharedText third("Calibri");
    EXPECT_TRUE(first.shares_with(second));
    EXPECT_TRUE(first.shares_with(third));
    first = "Cambria";
    EXPECT_EQ(second, "Calibri");
    EXPECT_EQ(third, "Calibri");
    EXPECT_EQ(first, "Cambria");

    const std::string long_text(200, 'x');
    SharedText a = long_text;
    const SharedText b = long_text;
    EXPECT_FALSE(a.shares_with(b));
    EXPECT_EQ(a, b);
    const SharedText a_copy = a;
    a = std::string(150, 'y');  // a shared long text is replaced, not rewritten
    EXPECT_EQ(a_copy, long_text);
    EXPECT_EQ(a, std::string(150, 'y'));
    a = "z";  // a sole long text may be rewritten in place
    EXPECT_EQ(a, "z");
    EXPECT_EQ(a_copy, long_text);

    // Many different names in turn: the earlier ones stay intact in their holders.
    std::vector<SharedText> names;
    for (int i = 0; i < 40; ++i) names.emplace_back("Font " + std::to_string(i));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)], "Font " + std::to_string(i));
}

TEST(SharedText, ConvertsToAndFromOptionals) {
    const std::optional<std::string> some("Times");
    SharedText from_std = some;
    EXPECT_EQ(from_std, "Times");
    const std::optional<std::string> back = from_std;
    EXPECT_EQ(back, some);
    const std::optional<std::string> none = SharedText();
    EXPECT_FALSE(none);

    const HeapOptional<std::string> heap = std::string("Cambria");
    SharedText from_heap = heap;
    EXPECT_EQ(from_heap, heap);
    EXPECT_EQ(from_heap, "Cambria");
    HeapOptional<std::string> heap_back;
    heap_back = from_heap;
    EXPECT_EQ(heap_back, "Cambria");
    heap_back = SharedText();
    EXPECT_FALSE(heap_back);
    from_heap = HeapOptional<std::string>();
    EXPECT_FALSE(from_heap);
    EXPECT_EQ(from_heap, HeapOptional<std::string>());

    SharedText in_place(std::in_place, 3, 'z');
    EXPECT_EQ(in_place, "zzz");
    SharedText from_view(std::string_view("view"));
    EXPECT_EQ(from_view, "view");
}

// Assignments replace the value of this holder only, never of the copies that share its text.
TEST(SharedText, AssignmentsNeverReachCopies) {
    SharedText a = std::string("one");
    SharedText b = a;
    b = "two";
    EXPECT_EQ(a, "one");
    EXPECT_EQ(b, "two");

    SharedText c = a;
    c.emplace("three");
    EXPECT_EQ(a, "one");
    EXPECT_EQ(c, "three");

    SharedText d = a;
    d = std::string_view("four");
    EXPECT_EQ(a, "one");
    d.reset();
    EXPECT_EQ(a, "one");
    EXPECT_FALSE(d);

    // Sole holders are rewritten in place; the value is the same either way.
    SharedText sole = std::string("alone");
    sole = "still alone";
    EXPECT_EQ(sole, "still alone");
    sole = *sole;  // assigning its own text
    EXPECT_EQ(sole, "still alone");

    b = a;
    EXPECT_EQ(b, a);
    const SharedText& same = b;
    b = same;
    EXPECT_EQ(b, "one");
    b = std::optional<std::string>();
    EXPECT_FALSE(b);
    b = std::optional<std::string>("five");
    EXPECT_EQ(b, "five");
    b = {};
    EXPECT_FALSE(b);
    b = std::nullopt;
    EXPECT_FALSE(b);

    SharedText moved = std::move(a);
    EXPECT_EQ(moved, "one");
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from holder is empty
    a = moved;
    a.swap(b);
    EXPECT_FALSE(a);
    EXPECT_EQ(b, "one");
    EXPECT_EQ(moved, "one");
}

// Copies on several threads share one count; the text outlives every holder but the last.
TEST(SharedText, CopiesOnSeveralThreadsKeepTheText) {
    const SharedText source = std::string("a text long enough to live on the heap");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&source] {
            std::vector<SharedText> copies;
            for (int i = 0; i < 1000; ++i) copies.push_back(source);
            for (const SharedText& copy : copies) ASSERT_EQ(copy, source);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(source, "a text long enough to live on the heap");
}

// The records that hold names keep value semantics: copies compare equal, and a change to one
// copy is never seen by another.
TEST(SharedText, PropertyRecordsKeepValueSemantics) {
    CharProps props;
    props.style = "Emphasis";
    props.font = "Arial";
    props.lang = std::string("en-GB");
    props.link = std::optional<std::string>("https://example.com/");
    CharProps copy = props;
    EXPECT_EQ(copy, props);
    copy.font = "Times";
    EXPECT_EQ(props.font, "Arial");
    EXPECT_NE(copy, props);
    copy.font = std::string("Arial");  // equal again, though no longer the same object
    EXPECT_EQ(copy, props);

    EXPECT_EQ(props.without_hyperlink().link, std::nullopt);
    EXPECT_EQ(props.without_hyperlink().style, "Emphasis");
    props.style = "Hyperlink";
    EXPECT_EQ(props.without_hyperlink().style, std::nullopt);

    CharProps base;
    base.font = "Arial";
    EXPECT_FALSE(copy.without_matching(base).font);
    EXPECT_EQ(copy.without_matching(base).lang, "en-GB");
    CharProps over;
    over.overlay(copy);
    EXPECT_EQ(over, copy);
    EXPECT_FALSE(copy.is_empty());
    EXPECT_TRUE(CharProps().is_empty());

    ParaProps para;
    para.style = "Heading1";
    ParaProps para_copy = para;
    para_copy.style.reset();
    EXPECT_EQ(para.style, "Heading1");
    EXPECT_NE(para, para_copy);
    // The names of both records are the same kind of field.
    CharProps mark;
    mark.style = para.style;
    EXPECT_EQ(mark.style, para.style);
}

}  // namespace
}  // namespace quiltavel::doc::shared_text_test
