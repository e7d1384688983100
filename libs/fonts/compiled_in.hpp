#pragma once

// The font files compiled into the program.

#include <cstdint>
#include <span>

namespace quiltavel::fonts {

inline constexpr std::size_t kCompiledInFontCount = 13;

// In this fixed order: Source Sans 3 Regular, Semibold, Bold, Italic; Source
// Serif 4 Regular, Italic, Semibold, Bold, Bold Italic; Inter Regular, Medium,
// SemiBold; JetBrains Mono Regular. The bytes live in read-only data for the
// life of the process.
std::span<const std::span<const std::uint8_t>> compiled_in_fonts();

}  // namespace quiltavel::fonts
