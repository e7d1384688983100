#pragma once

// The process's FreeType library. Creating and destroying faces goes through
// one lock, as FreeType asks; using a face is the owner's business.

#include <cstdint>
#include <span>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace quiltavel::fonts::internal {

// A face over `bytes`, which must outlive it; nullptr when FreeType refuses it.
FT_Face open_ft_face(std::span<const std::uint8_t> bytes, std::uint32_t index);
void close_ft_face(FT_Face face);

}  // namespace quiltavel::fonts::internal
