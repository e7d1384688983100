#include "layout/number_format_switch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "layout/layout_fingerprints.hpp"

namespace quiltavel::layout::number_format_switch_test {
namespace {

using doc::NumFormat;

struct SwitchCase {
    const char* name;
    const char* instr;
    std::optional<NumFormat> expected;
};

// Catches switch arguments read with the wrong case rule, arguments not cut at
// a following switch, and unknown names that end the walk too early.
TEST(FieldFormatSwitch, ReadsTheFirstKnownArgument) {
    const SwitchCase cases[] = {
        {"separate argument", "PAGE \\* roman", NumFormat::LowerRoman},
        {"argument joined to switch", "PAGE \\*ROMAN", NumFormat::UpperRoman},
        {"cut at second switch", "PAGE \\* Roman\\* hex", NumFormat::UpperRoman},
        {"joined and cut", "PAGE \\*Arabic\\*MERGEFORMAT", NumFormat::Decimal},
        {"unknown name alone", "PAGE \\* hex", std::nullopt},
        {"switch without argument", "PAGE \\*", std::nullopt},
        {"capital ARABIC is not a name", "PAGE \\* ARABIC", std::nullopt},
        {"roman with wrong capitals", "PAGE \\* roMAN", std::nullopt},
        {"chinesenum any case", "NUMPAGES \\* CHINESENUM2", NumFormat::ChineseLegalSimplified},
        {"chinesenum1", "PAGE \\* ChineseNum1", NumFormat::ChineseCountingThousand},
        {"chinesenum3", "PAGE \\* chinesenum3", NumFormat::IdeographDigital},
        {"unknown then known", "PAGE \\* hex \\* roman", NumFormat::LowerRoman},
        {"first known wins", "PAGE \\* alphabetic \\* ALPHABETIC", NumFormat::LowerLetter},
        {"Alphabetic", "PAGE \\* Alphabetic", NumFormat::UpperLetter},
        {"ordinal forms", "PAGE \\* OrdText", NumFormat::OrdinalText},
        {"cardtext", "PAGE \\* cardtext", NumFormat::CardinalText},
        {"Ordinal", "PAGE \\* Ordinal", NumFormat::Ordinal},
        {"no-break space separates words", "PAGE\xC2\xA0\\*\xE3\x80\x80roman", NumFormat::LowerRoman},
        {"other switches ignored", "PAGE \\# 0 \\@ x", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(field_format_switch(c.instr), c.expected);
    }
}

// Catches a serialised form that is not the format's own name.
TEST(NumFormatSerialize, WritesTheName) {
    EXPECT_EQ(num_format_fingerprint(NumFormat::IdeographLegalTraditional), nlohmann::json("ideographLegalTraditional"));
    EXPECT_EQ(num_format_fingerprint(NumFormat::Decimal), nlohmann::json("decimal"));
    EXPECT_EQ(num_format_fingerprint(NumFormat::DollarText), nlohmann::json("dollarText"));
    EXPECT_NE(num_format_fingerprint(NumFormat::UpperRoman), num_format_fingerprint(NumFormat::LowerRoman));
}

}  // namespace
}  // namespace quiltavel::layout::number_format_switch_test
