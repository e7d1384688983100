#include "engine/session/command_error.hpp"

#include <gtest/gtest.h>

#include "engine/registry/command_entry.hpp"

namespace quiltavel::engine::command_error_test {
namespace {

TEST(CommandError, DisplayTextsOfTheFourShapes) {
    struct Case {
        CommandError error;
        const char* display;
    };
    const Case cases[] = {
        {CommandError::unknown_command("format.blod"), "unknown command `format.blod`"},
        {CommandError::bad_parameters("`text` (string) is required"), "bad parameters: `text` (string) is required"},
        {CommandError::bad_parameters(""), "bad parameters: "},
        {CommandError::not_available("mailings.preview: select recipients first"),
         "not available: mailings.preview: select recipients first"},
        {CommandError::failed(""), ""},
        {CommandError::failed("a `b` \"c\" {d}"), "a `b` \"c\" {d}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(c.error.display(), c.display);
        std::string sink = "> ";
        command_error_display(c.error, sink);
        EXPECT_EQ(sink, std::string("> ") + c.display);
    }
}

CommandEntry registry_test_row(std::string_view id, std::string_view label) {
    return CommandEntry{id, label, "Editing", "", "{}", always_available, nullptr, false};
}

TEST(CommandRegistry, FindsByExactIdAndTheLastRowOfARepeatedIdWins) {
    const CommandRegistry registry({registry_test_row("a.one", "First"), registry_test_row("b.two", "Two"),
                                    registry_test_row("a.one", "Second")});
    ASSERT_NE(registry.find("a.one"), nullptr);
    EXPECT_EQ(registry.find("a.one")->label, "Second");
    EXPECT_EQ(registry.find("b.two")->label, "Two");
    EXPECT_EQ(registry.entries().size(), 3u);
    EXPECT_EQ(registry.find("A.one"), nullptr);
    EXPECT_EQ(registry.find("a.one "), nullptr);
    EXPECT_EQ(registry.find(""), nullptr);
    EXPECT_EQ(CommandRegistry().find("a.one"), nullptr);
}

}  // namespace
}  // namespace quiltavel::engine::command_error_test
