#include "layout/proofing_stub.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quiltavel::layout::proofing_stub_test {
namespace {

struct TagCase {
    std::optional<std::string_view> tag;
    ProofLanguage expected;
};

// Catches tags split at the wrong place, case folding and the absent-tag default.
TEST(ProofLanguageFromTag, ReadsThePrimarySubtag) {
    const TagCase cases[] = {
        {std::nullopt, ProofLanguage::English}, {"", ProofLanguage::English},
        {"  ", ProofLanguage::English},         {"en-US", ProofLanguage::English},
        {"EN_gb", ProofLanguage::English},      {"pl-PL", ProofLanguage::Polish},
        {"bul", ProofLanguage::Bulgarian},      {"pt-BR", ProofLanguage::Portuguese},
        {"it_CH", ProofLanguage::Italian},      {"hr", ProofLanguage::Croatian},
        {"tr-TR", ProofLanguage::Turkish},      {"ru", ProofLanguage::Russian},
        {"cze", ProofLanguage::Czech},          {"ces", ProofLanguage::Czech},
        {"in", ProofLanguage::Indonesian},      {"id-ID", ProofLanguage::Indonesian},
        {"de-DE", ProofLanguage::None},         {"e", ProofLanguage::None},
        {"engl", ProofLanguage::None},          {" fr ", ProofLanguage::None},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag.value_or("(none)")));
        EXPECT_EQ(proof_language_from_tag(c.tag), c.expected);
    }
}

// Catches Vietnamese detection that counts words wrongly or ignores the thresholds.
TEST(LooksVietnamese, WordsAndTexts) {
    EXPECT_TRUE(looks_vietnamese_word("Vi\xe1\xbb\x87t"));  // Việt
    EXPECT_TRUE(looks_vietnamese_word("\xc6\xa1n"));         // ơn
    EXPECT_FALSE(looks_vietnamese_word("caf\xc3\xa9"));      // café
    EXPECT_TRUE(looks_vietnamese_text("Ti\xe1\xba\xbfng Vi\xe1\xbb\x87t"));  // two words, both Vietnamese
    EXPECT_TRUE(looks_vietnamese_text("Vi\xe1\xbb\x87t a b"));               // fewer than 4 words: one suffices
    // Four words, one Vietnamese: not enough.
    EXPECT_FALSE(looks_vietnamese_text("Vi\xe1\xbb\x87t one two three"));
    // Two Vietnamese words among twelve make exactly a sixth.
    EXPECT_TRUE(looks_vietnamese_text("Vi\xe1\xbb\x87t \xc6\xa1n a b c d e f g h i j"));
    // Two among thirteen are less than a sixth.
    EXPECT_FALSE(looks_vietnamese_text("Vi\xe1\xbb\x87t \xc6\xa1n a b c d e f g h i j k"));
    EXPECT_FALSE(looks_vietnamese_text(""));
}

}  // namespace
}  // namespace quiltavel::layout::proofing_stub_test
