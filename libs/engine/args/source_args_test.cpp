#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "doc/document_records.hpp"
#include "engine/args/from_json_value.hpp"
#include "engine/args/internal/args_test_support.hpp"

namespace quiltavel::engine::source_args_test {
namespace {

using args_test::failure_of;
using args_test::FailureCase;
using nlohmann::json;

TEST(SourceArgument, ReadsStringsUnchanged) {
    EXPECT_EQ(from_json_value<doc::Source>(json::object()).value(), doc::Source{});
    EXPECT_EQ(from_json_value<doc::Source>(json::array()).value(), doc::Source{});
    EXPECT_EQ(from_json_value<doc::Source>(json::parse(R"({"isbn": "978-3", "Tag": "x"})")).value(), doc::Source{});

    auto book = from_json_value<doc::Source>(
        json::parse(R"({"tag": "Knu84", "kind": "Book", "author": " Knuth, Donald ", "year": "1984"})"));
    ASSERT_TRUE(book.has_value()) << book.error().text;
    doc::Source expected;
    expected.tag = "Knu84";
    expected.kind = "Book";
    expected.author = " Knuth, Donald ";
    expected.year = "1984";
    EXPECT_EQ(*book, expected);

    auto short_array = from_json_value<doc::Source>(json::parse(R"(["t", "anything", "A"])"));
    ASSERT_TRUE(short_array.has_value());
    EXPECT_EQ(short_array->tag, "t");
    EXPECT_EQ(short_array->kind, "anything");
    EXPECT_EQ(short_array->author, "A");
    EXPECT_EQ(short_array->doi, "");

    json all = json::array();
    for (int i = 0; i < 18; ++i) all.push_back(std::to_string(i));
    auto full = from_json_value<doc::Source>(all);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->publisher, "5");
    EXPECT_EQ(full->accessed, "16");
    EXPECT_EQ(full->doi, "17");
}

TEST(SourceArgument, Failures) {
    const FailureCase cases[] = {
        {R"({"year": 2024})", "invalid type: integer `2024`, expected a string"},
        {R"({"doi": null})", "invalid type: null, expected a string"},
        {R"(["t", null, 5])", "invalid type: null, expected a string"},
        {R"({"url": ["x"]})", "invalid type: sequence, expected a string"},
        {R"("Knu84")", R"(invalid type: string "Knu84", expected struct Source)"},
        {"[\"0\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\",\"15\","
         "\"16\",\"17\",\"18\"]",
         "invalid length 19, expected fewer elements in array"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(failure_of<doc::Source>(c.input), c.expected);
    }
}

}  // namespace
}  // namespace quiltavel::engine::source_args_test
