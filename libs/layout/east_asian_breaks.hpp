#pragma once

// The East Asian line-start and line-end prohibitions and the adjustments of
// the Unicode break opportunities of a paragraph text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quiltavel::layout {

// Characters that may not begin a line.
inline constexpr std::u32string_view NO_LINE_START =
    U"、。，．・：；？！゛゜ヽヾゝゞ々〻〉》」』】〕〗〙〛〞〟）］｝｠｡｣､･ﾞﾟ％￠";
// Characters that may not end a line.
inline constexpr std::u32string_view NO_LINE_END = U"〈《「『【〔〖〘〚〝（［｛｟｢＄￡￥";

// Whether a line may break at byte `pos` of `text` under the prohibitions.
bool may_break_at(std::string_view text, std::uint64_t pos);

// Applies the prohibitions (kinsoku), adds breaks between East Asian
// characters (without kinsoku) and inside Latin words (without word wrap).
// `breaks` comes and leaves sorted and without repeats.
void refine_breaks(std::string_view text, std::vector<std::uint64_t>& breaks, bool kinsoku,
                   bool word_wrap);

// True when `text` starts with a letter or digit outside the East Asian ranges.
bool starts_with_non_cjk_alnum(std::string_view text);

}  // namespace quiltavel::layout
