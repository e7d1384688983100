#pragma once

// The fixed candidate family lists of the character fallback and the script
// questions asked about one character.

#include <cstdint>
#include <span>
#include <string_view>

namespace quiltavel::fonts {

// The script's preferred families (empty for most scripts).
std::span<const std::string_view> script_fallback_families(std::uint32_t code_point);

// Tried for right-to-left characters, in this order.
std::span<const std::string_view> rtl_fallback_families();

// Tried for every character, in this order.
std::span<const std::string_view> general_fallback_families();

// Bidi class AL or R, or a character of the Arabic blocks.
bool is_rtl_char(std::uint32_t code_point);

// The character's script is one that needs complex shaping.
bool needs_complex_shaping(std::uint32_t code_point);

// The family's position in the character's script list; for other families
// the list's length when the name holds the script's name (for complex
// scripts), else the length plus one.
std::size_t script_family_rank(std::uint32_t code_point, std::string_view family);

}  // namespace quiltavel::fonts
