#pragma once

// Shaping of one short text in one face as a single left-to-right run, for
// the texts that are drawn rather than laid out in lines: labels of graphics,
// equation runs, watermarks.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::layout {

// One shaped glyph; advances and offsets in font units, y up.
struct PlainGlyph {
    std::uint32_t gid = 0;
    std::uint32_t cluster = 0;  // byte offset in the text
    double x_advance = 0;
    double x_offset = 0;
    double y_offset = 0;

    bool operator==(const PlainGlyph&) const = default;
};

// An OpenType feature switched on (value) for the whole text.
struct PlainFeature {
    char tag[4] = {0, 0, 0, 0};
    std::uint32_t value = 1;
};

// The glyphs of `text` in `face`, in visual order; empty for an empty text
// or a face the shaper cannot read.
std::vector<PlainGlyph> shape_plain_text(const fonts::FontFace& face, std::string_view text,
                                         std::span<const PlainFeature> features = {});

}  // namespace quiltavel::layout
