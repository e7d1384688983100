#pragma once

// Two steps of paragraph layout that shape text outside the plain run loop:
// the drop cap (a large first letter sunk into the first lines) and the list
// label in front of a list paragraph.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "doc/paragraph.hpp"
#include "doc/resolved_char.hpp"
#include "doc/resolved_para.hpp"
#include "layout/para_layout.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

// The byte length of the paragraph's drop-cap character: the first
// character when `drop_cap_lines` is not 0, it is not a tab, break, space
// or object, and something follows it; none otherwise.
std::optional<std::size_t> drop_cap_char_len(std::string_view text, std::uint8_t drop_cap_lines);

struct DropCapResult {
    DropCap drop_cap;
    float width = 0.0f;  // the drop cap's total advance (ParaLayout::drop_cap_w)
};

// Shapes the first `char_len` bytes of `para_text` as the drop cap in the
// first run's formatting `rc`, enlarged to span `rp.drop_cap` lines. The
// clusters it appends get advance 0 (the line builder places them).
DropCapResult make_drop_cap(ShapeBuilder& builder, const doc::ResolvedPara& rp, const SharedChar& rc,
                            std::string_view para_text, std::size_t char_len);

// The list label of the paragraph, shaped in the mark's formatting with the
// level's character properties laid over it; none without a label in the
// context, or in a paragraph that holds only page breaks and markers. The
// builder's clusters and glyphs come back as they were (style runs the label
// uses stay interned).
std::optional<Label> make_label(ShapeBuilder& builder, const ParaContext& ctx, const doc::Paragraph& para,
                                const doc::ResolvedPara& rp, std::uint32_t mark_style);

}  // namespace quiltavel::layout
