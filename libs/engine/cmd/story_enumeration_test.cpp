#include "engine/cmd/story_enumeration.hpp"

#include <gtest/gtest.h>

namespace quiltavel::engine::story_enumeration_test {
namespace {

doc::BlockList story_blocks_of(std::string_view text) {
    return doc::Document::from_text(text).body;
}

TEST(StoryEnumeration, BodyFirstThenPartsByIdWithTheirParagraphsAndTexts) {
    doc::Document document = doc::Document::from_text("one\ntwo");
    const std::uint32_t b = document.add_part(doc::PartKind::Footer, story_blocks_of("foot")).value();
    const std::uint32_t a = document.add_part(doc::PartKind::Header, story_blocks_of("head\nline")).value();
    ASSERT_LT(b, a);
    const std::vector<doc::StoryRef> stories = all_story_refs(document, doc::StoryRef::body());
    ASSERT_EQ(stories, (std::vector<doc::StoryRef>{doc::StoryRef::body(), doc::StoryRef::part(b), doc::StoryRef::part(a)}));
    EXPECT_EQ(all_story_refs(doc::Document::create(), std::nullopt).size(), 0u);

    const auto paths = story_paragraph_paths(document, stories);
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[2], (std::pair{doc::StoryRef::part(b), doc::BlockPath{0}}));
    EXPECT_EQ(paths[4], (std::pair{doc::StoryRef::part(a), doc::BlockPath{1}}));

    const auto texts = story_texts(document, {doc::StoryRef::part(a), doc::StoryRef::part(999)});
    EXPECT_EQ(texts, (std::vector<std::string>{"head\nline", ""}));
}

TEST(StoryEnumeration, SectionsOfTheBodyAndOfParagraphs) {
    doc::Document document = doc::Document::from_text("a\nb\nc");
    EXPECT_TRUE(paragraph_sections(document.body).empty());
    doc::SectionProps first;
    first.page_num_format = doc::NumFormat::UpperRoman;
    document.body.make_unique(0).para()->section = first;
    const auto sections = paragraph_sections(document.body);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].page_num_format, doc::NumFormat::UpperRoman);
    EXPECT_EQ(section_last_blocks(document), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(section_page_number_formats(document),
              (std::vector<doc::NumFormat>{doc::NumFormat::UpperRoman, document.last_section.page_num_format}));
}

}  // namespace
}  // namespace quiltavel::engine::story_enumeration_test
