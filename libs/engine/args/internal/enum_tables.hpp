#pragma once

// The names by which command arguments spell the model's enumerations, in
// declared order (the order that unknown-variant errors list them). The
// number formats take their names from the model (doc::num_format_name).

#include <array>

#include "engine/args/internal/read_helpers.hpp"

namespace quiltavel::engine::args_detail {

inline constexpr std::array<EnumName, 5> kAlignNames{{
    {"left", 0}, {"center", 1}, {"right", 2}, {"justify", 3}, {"distribute", 4}}};
inline constexpr std::array<EnumName, 6> kTabAlignNames{{
    {"left", 0}, {"center", 1}, {"right", 2}, {"decimal", 3}, {"bar", 4}, {"clear", 5}}};
inline constexpr std::array<EnumName, 5> kTabLeaderNames{{
    {"none", 0}, {"dot", 1}, {"hyphen", 2}, {"underscore", 3}, {"middleDot", 4}}};
inline constexpr std::array<EnumName, 9> kBorderStyleNames{{
    {"none", 0}, {"single", 1}, {"double", 2}, {"dotted", 3}, {"dashed", 4}, {"thick", 5}, {"triple", 6},
    {"dotDash", 7}, {"wave", 8}}};
inline constexpr std::array<EnumName, 3> kLineSpacingRuleNames{{{"multiple", 0}, {"atLeast", 1}, {"exactly", 2}}};
inline constexpr std::array<EnumName, 3> kNoteRestartNames{{{"continuous", 0}, {"eachSect", 1}, {"eachPage", 2}}};
inline constexpr std::array<EnumName, 4> kNotePosNames{{
    {"pageBottom", 0}, {"beneathText", 1}, {"sectEnd", 2}, {"docEnd", 3}}};
inline constexpr std::array<EnumName, 5> kSectionStartNames{{
    {"nextPage", 0}, {"continuous", 1}, {"evenPage", 2}, {"oddPage", 3}, {"nextColumn", 4}}};
inline constexpr std::array<EnumName, 4> kDocGridTypeNames{{
    {"default", 0}, {"lines", 1}, {"linesAndChars", 2}, {"snapToChars", 3}}};
inline constexpr std::array<EnumName, 3> kLineNumberRestartNames{{{"page", 0}, {"section", 1}, {"continuous", 2}}};
inline constexpr std::array<EnumName, 3> kTextDirectionNames{{{"horizontal", 0}, {"down", 1}, {"up", 2}}};
inline constexpr std::array<EnumName, 3> kVertAlignNames{{{"baseline", 0}, {"superscript", 1}, {"subscript", 2}}};
inline constexpr std::array<EnumName, 11> kUnderlineNames{{
    {"none", 0}, {"single", 1}, {"words", 2}, {"double", 3}, {"thick", 4}, {"dotted", 5}, {"dash", 6},
    {"dotDash", 7}, {"dotDotDash", 8}, {"wave", 9}, {"doubleWave", 10}}};
inline constexpr std::array<EnumName, 17> kHighlightNames{{
    {"none", 0}, {"yellow", 1}, {"brightGreen", 2}, {"turquoise", 3}, {"pink", 4}, {"blue", 5}, {"red", 6},
    {"darkBlue", 7}, {"teal", 8}, {"green", 9}, {"violet", 10}, {"darkRed", 11}, {"darkYellow", 12}, {"gray50", 13},
    {"gray25", 14}, {"black", 15}, {"white", 16}}};
inline constexpr std::array<EnumName, 2> kColorNames{{{"Auto", 0}, {"Rgb", 1}}};
inline constexpr std::array<EnumName, 5> kCombineBracketsNames{{
    {"none", 0}, {"round", 1}, {"square", 2}, {"angle", 3}, {"curly", 4}}};
inline constexpr std::array<EnumName, 2> kStoryRefNames{{{"body", 0}, {"part", 1}}};
inline constexpr std::array<EnumName, 16> kShapeKindNames{{
    {"rectangle", 0}, {"roundedRectangle", 1}, {"ellipse", 2}, {"flowchartOr", 3}, {"triangle", 4},
    {"rightTriangle", 5}, {"diamond", 6}, {"line", 7}, {"arrow", 8}, {"star", 9}, {"heart", 10}, {"textBox", 11},
    {"freeform", 12}, {"straightConnector", 13}, {"elbowConnector", 14}, {"curvedConnector", 15}}};
inline constexpr std::array<EnumName, 7> kWrapNames{{
    {"inline", 0}, {"square", 1}, {"tight", 2}, {"through", 3}, {"topAndBottom", 4}, {"behindText", 5},
    {"inFrontOfText", 6}}};
inline constexpr std::array<EnumName, 5> kUnitNames{{
    {"inches", 0}, {"centimeters", 1}, {"millimeters", 2}, {"points", 3}, {"picas", 4}}};
inline constexpr std::array<EnumName, 3> kTextFillTypeNames{{{"none", 0}, {"solid", 1}, {"gradient", 2}}};
// "both" and "justified" are further names of justify; errors list all six.
inline constexpr std::array<EnumName, 6> kPageVAlignNames{{
    {"top", 0}, {"center", 1}, {"both", 2}, {"justified", 2}, {"justify", 2}, {"bottom", 3}}};

// The 62 number-format names, built once from the model's own names.
const EnumTable& num_format_table();

}  // namespace quiltavel::engine::args_detail
