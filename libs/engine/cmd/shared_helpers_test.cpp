#include "engine/cmd/shared_helpers.hpp"

#include <gtest/gtest.h>

namespace quiltavel::engine::shared_helpers_test {
namespace {

TEST(SharedHelpers, TextBetweenPositionsOfOneParagraph) {
    const doc::Document document = doc::Document::from_text("h\u00E9llo\nworld");
    EXPECT_EQ(paragraph_text_between(document, doc::Pos::in_body(0, 4), doc::Pos::in_body(0, 0)), "h\u00E9l");
    EXPECT_EQ(paragraph_text_between(document, doc::Pos::in_body(0, 2), doc::Pos::in_body(0, 2)), "");
    EXPECT_EQ(paragraph_text_between(document, doc::Pos::in_body(0, 1), doc::Pos::in_body(1, 2)), "");
    // Past the end is clamped to the end first.
    EXPECT_EQ(paragraph_text_between(document, doc::Pos::in_body(1, 2), doc::Pos::in_body(1, 99)), "rld");
}

TEST(SharedHelpers, LanguagesFromTheStyleChain) {
    doc::Document document = doc::Document::create();
    document.styles.default_chr.lang = doc::SharedText(std::string("de-DE"));
    EXPECT_EQ(default_style_char_string(document), "de-DE");
    doc::Paragraph para = doc::Paragraph::create("text", doc::CharProps{});
    EXPECT_EQ(paragraph_start_char_string(document, para), "de-DE");
    doc::CharProps french;
    french.lang = doc::SharedText(std::string("fr-FR"));
    para = doc::Paragraph::create("texte", french);
    EXPECT_EQ(paragraph_start_char_string(document, para), "fr-FR");
}

}  // namespace
}  // namespace quiltavel::engine::shared_helpers_test
