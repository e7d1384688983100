#include "layout/number_format_switch.hpp"

#include "layout/internal/field_text.hpp"
#include "base/ascii.hpp"

namespace quiltavel::layout {
namespace {

using doc::NumFormat;

// The format a switch argument names. Names are compared as written, except
// the three that end in a digit, which ignore ASCII case.
std::optional<NumFormat> format_of_switch_argument(std::string_view arg) {
    struct Entry {
        std::string_view name;
        NumFormat format;
    };
    static constexpr Entry kExact[] = {
        {"roman", NumFormat::LowerRoman},       {"ROMAN", NumFormat::UpperRoman},
        {"Roman", NumFormat::UpperRoman},       {"Arabic", NumFormat::Decimal},
        {"arabic", NumFormat::Decimal},         {"Ordinal", NumFormat::Ordinal},
        {"ordinal", NumFormat::Ordinal},        {"OrdText", NumFormat::OrdinalText},
        {"ordtext", NumFormat::OrdinalText},    {"CardText", NumFormat::CardinalText},
        {"cardtext", NumFormat::CardinalText},  {"alphabetic", NumFormat::LowerLetter},
        {"ALPHABETIC", NumFormat::UpperLetter}, {"Alphabetic", NumFormat::UpperLetter},
    };
    for (const Entry& entry : kExact) {
        if (entry.name == arg) return entry.format;
    }
    static constexpr Entry kCaseless[] = {
        {"chinesenum1", NumFormat::ChineseCountingThousand},
        {"chinesenum2", NumFormat::ChineseLegalSimplified},
        {"chinesenum3", NumFormat::IdeographDigital},
    };
    for (const Entry& entry : kCaseless) {
        if (base::equals_ascii_ci(entry.name, arg)) return entry.format;
    }
    return std::nullopt;
}

}  // namespace

std::optional<NumFormat> field_format_switch(std::string_view instr) {
    const std::vector<std::string_view> words = internal::white_space_words(instr);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (!word.starts_with("\\*")) continue;
        std::string_view arg;
        if (word.size() == 2) {
            if (i + 1 >= words.size()) return std::nullopt;
            arg = words[i + 1];
        } else {
            arg = word.substr(2);
        }
        // A second switch written straight after the argument does not belong to it.
        arg = arg.substr(0, arg.find('\\'));
        if (auto format = format_of_switch_argument(arg)) return format;
    }
    return std::nullopt;
}

}  // namespace quiltavel::layout
