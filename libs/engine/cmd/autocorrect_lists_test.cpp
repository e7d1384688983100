#include "engine/cmd/autocorrect_lists.hpp"

#include <gtest/gtest.h>

#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::autocorrect_lists_test {
namespace {

TEST(AutoCorrectLists, LookupOrderCaseAndSwitches) {
    AutoCorrectPrefs prefs;
    struct Case {
        const char* word;
        bool english;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"teh", true, "the"},        {"Alot", true, "A lot"},   {"Dont", true, "Don't"},
        {"I", true, "I"},            {"dONT", true, std::nullopt}, {"alot", false, std::nullopt},
        {"(c)", false, "\u00A9"},    {"1/2", true, "\u00BD"},   {":|", true, "\U0001F610"},
        {"-->", true, "\u2192"},     {"tehx", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(lookup_replacement(prefs, c.word, c.english), c.expected);
    }
    prefs.entries = {{"teh", "thee"}, {"qq", "quick"}};
    EXPECT_EQ(lookup_replacement(prefs, "teh", true), "thee");
    EXPECT_EQ(lookup_replacement(prefs, "Teh", true), std::nullopt);  // the built-in entry is replaced whole
    EXPECT_EQ(lookup_replacement(prefs, "qq", false), "quick");
    prefs.fractions = false;
    prefs.removed = {"(c)"};
    EXPECT_EQ(lookup_replacement(prefs, "1/2", true), std::nullopt);
    EXPECT_EQ(lookup_replacement(prefs, "(c)", true), std::nullopt);
}

TEST(AutoCorrectLists, FirstLetterExceptionsCombineBuiltInsAndTheUsers) {
    AutoCorrectPrefs prefs;
    prefs.exceptions_removed = {"E.G."};
    prefs.exceptions = {"Approx.", "zz."};
    const std::vector<std::string> list = first_letter_exceptions(prefs);
    EXPECT_EQ(std::count(list.begin(), list.end(), "e.g."), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), "approx."), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), "Approx."), 1);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(list.size(), 23u + 2u);

    prefs.exceptions_removed = {"e.g."};
    add_first_letter_exception(prefs, "e.g.");
    EXPECT_TRUE(prefs.exceptions_removed.empty());
    EXPECT_EQ(prefs.exceptions.size(), 2u);
    add_first_letter_exception(prefs, "two words");
    add_first_letter_exception(prefs, std::string(256, 'a'));
    add_first_letter_exception(prefs, "abbr.");
    add_first_letter_exception(prefs, "abbr.");
    EXPECT_EQ(prefs.exceptions, (std::vector<std::string>{"Approx.", "zz.", "abbr."}));
}

TEST(AutoCorrectLists, InitialCapsExceptionsAndTheUndoHook) {
    AutoCorrectPrefs prefs;
    add_initial_caps_exception(prefs, "IDs");
    add_initial_caps_exception(prefs, "SQLite");
    add_initial_caps_exception(prefs, "SQLite");
    EXPECT_EQ(prefs.initial_caps_exceptions, (std::vector<std::string>{"SQLite"}));
    EXPECT_FALSE(is_valid_list_word("   "));
    EXPECT_FALSE(is_valid_list_word("a\u00A0b"));
    EXPECT_FALSE(is_valid_list_word("a\uFFFC"));
    EXPECT_TRUE(is_valid_list_word(std::string(255, 'x')));

    AutoCorrectRecord record;
    record.abbreviation = "approx2.";
    record.initial_caps_word = "WEbsite";
    autocorrect_undo_hook(prefs, record);
    EXPECT_EQ(prefs.exceptions, (std::vector<std::string>{"approx2."}));
    EXPECT_EQ(prefs.initial_caps_exceptions.back(), "WEbsite");
    prefs.auto_add_first_letter = false;
    record.abbreviation = "other.";
    autocorrect_undo_hook(prefs, record);
    EXPECT_EQ(prefs.exceptions.size(), 1u);
}

TEST(AutoCorrectLists, UndoingTheCorrectionStepTeachesTheExceptionList) {
    Session session(doc::Document::from_text("x"), test_commands::test_command_registry());
    ASSERT_TRUE(session.execute("format.bold", nlohmann::json::object()));
    AutoCorrectRecord record;
    record.abbreviation = "approx3.";
    record.undo_stamp = session.undo_position();
    session.pending_autocorrect = record;
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.autocorrect.exceptions, (std::vector<std::string>{"approx3."}));
    EXPECT_FALSE(session.pending_autocorrect.has_value());
    // A record from another step is dropped unused.
    record.abbreviation = "later.";
    record.undo_stamp = 99;
    session.pending_autocorrect = record;
    EXPECT_FALSE(session.undo());
    EXPECT_EQ(session.autocorrect.exceptions.size(), 1u);
}

TEST(AutoCorrectLists, NormalizingKeepsTheFirstOfRepeatsAndDropsBadItems) {
    AutoCorrectPrefs prefs;
    prefs.entries = {{"a", "1"}, {"a", "2"}, {"b", "line\nbreak"}, {" ", "blank"}, {"c", std::string(2001, 'x')}};
    prefs.exceptions.assign(10'001, "");
    for (std::size_t i = 0; i < prefs.exceptions.size(); ++i) prefs.exceptions[i] = "w" + std::to_string(i);
    prefs.removed = {"x", "x", "y\r"};
    const AutoCorrectPrefs clean = normalize_autocorrect_prefs(prefs);
    EXPECT_EQ(clean.entries, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}}));
    EXPECT_EQ(clean.exceptions.size(), 10'000u);
    EXPECT_EQ(clean.removed, (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace quiltavel::engine::autocorrect_lists_test
