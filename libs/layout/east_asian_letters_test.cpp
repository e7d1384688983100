#include "layout/east_asian_letters.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::east_asian_letters_test {
namespace {

struct ClassCase {
    char32_t c;
    bool east_asian;
    bool western;
};

// Catches range edges (the ideographic space, the voicing marks, Hangul) and
// the Alphabetic/numeric tests of both classes.
TEST(AutoSpacingClasses, ClassifiesCharacters) {
    const ClassCase cases[] = {
        {U'\u6F22', true, false},  {U'\u3042', true, false},  {U'\u30A2', true, false},
        {U'\uFF71', true, false},  {U'\u3001', false, false}, {U'\u3002', false, false},
        {U'\u300C', false, false}, {U'\u3000', false, false}, {U'\uAC00', false, false},
        {U'\u1100', false, false}, {U'\uFFA1', false, false}, {U'\uFF21', true, false},
        {U'\uFF11', true, false},  {U'\u3007', true, false},  {U'a', false, true},
        {U'Z', false, true},       {U'\u00E9', false, true},  {U'\u00DF', false, true},
        {U'\u0416', false, true},  {U'\u03B1', false, true},  {U'\u00AA', false, true},
        {U'1', false, false},      {U'_', false, false},      {U'\u00B2', false, false},
        {U'\U00020000', true, false}, {U'\u3099', false, false}, {U'\u309A', false, false},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_EQ(is_east_asian_letter(c.c), c.east_asian);
        EXPECT_EQ(is_western_letter(c.c), c.western);
    }
}

}  // namespace
}  // namespace quiltavel::layout::east_asian_letters_test
