#include "layout/field_results.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quiltavel::layout::field_results_test {
namespace {

using doc::NumFormat;

// Catches keywords that keep "=", lose non-ASCII letters or fold them.
TEST(FieldKeyword, FirstWordUpperCased) {
    EXPECT_EQ(field_keyword("  =page  \\* ROMAN"), "PAGE");
    EXPECT_EQ(field_keyword("==numpages"), "NUMPAGES");
    EXPECT_EQ(field_keyword("pag\xc3\xa9 x"), "PAG\xc3\xa9");
    EXPECT_EQ(field_keyword("= PAGE"), "");
    EXPECT_EQ(field_keyword("   "), "");
}

class FieldResultTest : public ::testing::Test {
protected:
    FieldResultTest() {
        auto bookmarks = std::make_shared<BookmarkPages>();
        bookmarks->emplace("_Toc5", FormattedNumber{9, NumFormat::UpperRoman});
        bookmarks->emplace("My Mark", FormattedNumber{3, NumFormat::Decimal});
        bookmarks->emplace("other", FormattedNumber{5, NumFormat::LowerLetter});
        ctx.bookmark_pages = bookmarks;
        ctx.page = 4;
        ctx.total_pages = 12;
        ctx.section_pages = 3;
        ctx.section = 2;
        ctx.title = std::make_shared<const std::string>("The Title");
        ctx.author = std::make_shared<const std::string>("An Author");
        ctx.file_name = std::make_shared<const std::string>("report.docx");
    }

    FieldContext ctx;
};

struct ResultCase {
    const char* instr;
    const char* stored;
    std::uint32_t page;
    NumFormat page_format;
    const char* text;
    bool page_dependent;
};

// Catches every keyword row: the format switch and its defaults, PAGEREF name
// reading and its \p refusal, document information and the stored fallbacks.
TEST_F(FieldResultTest, ComputesByKeyword) {
    const ResultCase cases[] = {
        {"  =page  \\* ROMAN", "x", 4, NumFormat::Decimal, "IV", true},
        {"PAGE", "x", 7, NumFormat::LowerLetter, "g", true},
        {"PAGE \\* Arabic", "x", 7, NumFormat::LowerLetter, "7", true},
        {"NUMPAGES", "x", 1, NumFormat::UpperRoman, "12", true},
        {"SECTIONPAGES \\* roman", "x", 1, NumFormat::Decimal, "iii", true},
        {"SECTION", "x", 1, NumFormat::UpperRoman, "2", true},
        {"PAGEREF _Toc5 \\h", "old", 1, NumFormat::Decimal, "IX", true},
        {"PAGEREF _Toc5 \\* Arabic", "old", 1, NumFormat::Decimal, "9", true},
        {"PAGEREF \\h _Toc5", "old", 1, NumFormat::Decimal, "IX", true},
        {"PAGEREF _Toc5 \\p", "old", 1, NumFormat::Decimal, "old", false},
        {"PAGEREF _Toc5 \\pos", "old", 1, NumFormat::Decimal, "IX", true},
        {"PAGEREF \"My Mark\" \\h", "old", 1, NumFormat::Decimal, "3", true},
        {"PAGEREF \"\" other", "old", 1, NumFormat::Decimal, "e", true},
        {"PAGEREF", "old", 1, NumFormat::Decimal, "old", false},
        {"PAGEREF missing", "old", 1, NumFormat::Decimal, "old", false},
        {"TITLE", "", 1, NumFormat::Decimal, "The Title", false},
        {"TITLE", "Report", 1, NumFormat::Decimal, "Report", false},
        {"AUTHOR", "", 1, NumFormat::Decimal, "An Author", false},
        {"FILENAME \\p", "", 1, NumFormat::Decimal, "report.docx", false},
        {"ASK name", "kept", 1, NumFormat::Decimal, "", false},
        {"SET x 1", "kept", 1, NumFormat::Decimal, "", false},
        {"DATE \\@ \"d MMMM\"", "1 May", 1, NumFormat::Decimal, "1 May", false},
        {"TOC \\o", "contents", 1, NumFormat::Decimal, "contents", false},
        {"STYLEREF \"Heading 1\"", "Intro", 1, NumFormat::Decimal, "Intro", false},
        {"", "stored", 1, NumFormat::Decimal, "stored", false},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.instr);
        ctx.page_format = c.page_format;
        const FieldResult result = field_result_text(c.instr, c.stored, ctx, c.page);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.page_dependent, c.page_dependent);
    }
}

// Catches a PAGEREF that reads a missing bookmark map as an error.
TEST(FieldResult, EmptyContextKeepsStoredTexts) {
    const FieldContext empty;
    EXPECT_EQ(field_result_text("PAGEREF _Toc5", "7", empty, 1), (FieldResult{"7", false}));
    EXPECT_EQ(field_result_text("TITLE", "", empty, 1), (FieldResult{"", false}));
}

// Catches the page choice for paragraphs that run over several pages.
TEST_F(FieldResultTest, PageAtOffsetTakesTheLastStartBefore) {
    ctx.page_starts = {{100, 5}, {200, 6}};
    EXPECT_EQ(field_page_at(ctx, 0), 4u);
    EXPECT_EQ(field_page_at(ctx, 99), 4u);
    EXPECT_EQ(field_page_at(ctx, 100), 5u);
    EXPECT_EQ(field_page_at(ctx, 199), 5u);
    EXPECT_EQ(field_page_at(ctx, 5000), 6u);
}

struct LinkCase {
    const char* instr;
    std::optional<std::string> target;
};

// Catches \h found inside quotes, after an escaped quote, or as a prefix of a longer switch.
TEST(RefLinkTarget, NeedsTheHSwitch) {
    const LinkCase cases[] = {
        {"REF _Ref1 \\h", "#_Ref1"},
        {"ref _Ref1 \\H", "#_Ref1"},
        {"REF _Ref1", std::nullopt},
        {"REF _Ref1 \\hx", std::nullopt},
        {"REFERENCE x \\h", std::nullopt},
        {"REF \"a \\h b\"", std::nullopt},
        {"REF \"My Ref\" \\h", "#My Ref"},
        {"REF \"unclosed \\h", std::nullopt},
        {"REF _Ref1\\h", "#_Ref1"},
        {"REF _Ref1 \\* \"x \\\" \\h\" \\p", std::nullopt},
        {"REF _Ref1 \"skip\" \\h", "#_Ref1"},
        {"REF", std::nullopt},
        {"REF \\h", std::nullopt},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(ref_link_target(c.instr), c.target);
    }
}

TEST(FieldCodeText, TrimsAndBraces) {
    EXPECT_EQ(field_code_text(" PAGE \\* roman "), "{ PAGE \\* roman }");
    EXPECT_EQ(field_code_text(""), "{  }");
}

// Catches a mark that ignores the note's own format or the caller's default.
TEST(NoteMarkText, NumberFromMapOrDefault) {
    FieldContext ctx;
    EXPECT_EQ(note_mark_text(ctx, 4, NumFormat::LowerRoman), "i");
    auto notes = std::make_shared<NoteNumbers>();
    notes->emplace(4, FormattedNumber{3, NumFormat::UpperLetter});
    ctx.note_numbers = notes;
    EXPECT_EQ(note_mark_text(ctx, 4, NumFormat::LowerRoman), "C");
    EXPECT_EQ(note_mark_text(ctx, 5, NumFormat::Decimal), "1");
}

}  // namespace
}  // namespace quiltavel::layout::field_results_test
