// Text preparation: capitals, control characters, proofing spans and the
// prepared block copies of vertical text boxes.

#include "layout/page/text_prep.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::text_prep_test {
namespace {

doc::ResolvedChar caps(bool all, bool small) {
    doc::ResolvedChar rc;
    rc.caps = all;
    rc.small_caps = small;
    return rc;
}

TEST(TextPrepTest, CapitalsTakeTheFirstCharacterOfTheUppercaseForm) {
    struct Case {
        const char* text;
        bool all;
        bool small;
        const char* expected;
        const char* same_length;
    };
    for (const Case c : {Case{"straße", true, false, "STRASE", "STRAßE"},
                         Case{"Ab1", false, true, "AB1", "AB1"},
                         Case{"Ab1", false, false, "Ab1", "Ab1"},
                         Case{"\xC4\xB1", true, false, "I", "\xC4\xB1"},  // dotless i: 2 bytes vs 1
                         Case{"", true, false, "", ""}}) {
        std::string out = "<";
        caps_text(out, c.text, caps(c.all, c.small));
        EXPECT_EQ(out, std::string("<") + c.expected) << c.text;
        std::string same;
        caps_text_same_length(same, c.text, caps(c.all, c.small));
        EXPECT_EQ(same, c.same_length) << c.text;
        EXPECT_EQ(same.size(), std::string(c.text).size());
    }
}

TEST(TextPrepTest, ControlCharactersBecomeSpaces) {
    std::string out;
    control_chars_to_spaces(out, "a\tb\nc\xC2\x85" "d\xC2\xA0" "e\x7F");
    EXPECT_EQ(out, "a b c d\xC2\xA0" "e ");
}

TEST(TextPrepTest, ProofingSpansFollowTheRuns) {
    const doc::Document d = doc::Document::create();
    doc::Paragraph p;
    doc::CharProps plain;
    doc::CharProps linked;
    linked.link = "https://example.org";
    doc::CharProps polish;
    polish.lang = "pl-PL";
    doc::CharProps hidden;
    hidden.hidden = true;
    for (const auto& [text, props] : std::vector<std::pair<std::string, doc::CharProps>>{
             {"abc", plain}, {"link", linked}, {"tekst", polish}, {"h", hidden}}) {
        p.text += text;
        p.runs.push_back(doc::Run{text.size(), props});
    }
    const std::vector<ProofingSpan> spans = proofing_spans(d, p, nullptr);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0], (ProofingSpan{0, 3, ProofLanguage::English, false}));
    EXPECT_EQ(spans[1].start, 3u);
    EXPECT_TRUE(spans[1].skip);  // inside a hyperlink
    EXPECT_EQ(spans[2].language, ProofLanguage::Polish);
    EXPECT_FALSE(spans[2].skip);
    EXPECT_TRUE(spans[3].skip);
    EXPECT_EQ(spans[3].end, p.text.size());
    EXPECT_TRUE(proofing_spans(d, doc::Paragraph{}, nullptr).empty());
}

TEST(TextPrepTest, PreparedCopiesNeverShareParagraphsAndGetFreshStamps) {
    doc::BlockList blocks = doc::builders::list_of(
        {doc::Block(doc::builders::para("vertical text")), doc::Block(doc::Table::create(1, 1, 100))});
    std::vector<doc::BlockPtr> source(blocks.begin(), blocks.end());
    const auto a = prepared_block_copies(source);
    const auto b = prepared_block_copies(source);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_NE(a[0].get(), source[0].get());
    EXPECT_EQ(a[1].get(), source[1].get());  // tables are shared
    const doc::Paragraph& copy = *a[0]->para();
    EXPECT_EQ(copy.text, "vertical text");
    EXPECT_EQ(copy.props.word_wrap, std::optional<bool>(false));
    for (const doc::Run& run : copy.runs) EXPECT_EQ(run.props.spacing, std::optional<float>(12.0f));
    EXPECT_FALSE(source[0]->para()->runs.front().props.spacing.has_value());
    EXPECT_NE(copy.rev, source[0]->para()->rev);
    EXPECT_NE(copy.rev, b[0]->para()->rev);
}

}  // namespace
}  // namespace quiltavel::layout::text_prep_test
