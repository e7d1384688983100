#pragma once

// The paragraph layout cache: a key of everything besides the paragraph's own
// content that changes its layout, looked up in the layout state's maps.
// Page-dependent fields put the page context into the key of their paragraph.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/paragraph.hpp"
#include "layout/float_lines.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// (object index in the paragraph, content height) of inline auto-sized text boxes.
using AutoHeights = std::vector<std::pair<std::uint64_t, float>>;

// The shared layout of the paragraph at `width`; `inherited` is the formatting
// the paragraph's container imposes (a table style's region formatting), null
// for ordinary paragraphs.
std::shared_ptr<const ParaLayout> cached_paragraph_layout(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                          const StyleOverride* inherited,
                                                          std::vector<Exclusion> exclusions,
                                                          std::optional<ParaLabel> label);

// (narrowest, widest) width the paragraph's content needs.
std::pair<float, float> cached_paragraph_widths(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                const StyleOverride* inherited, std::optional<ParaLabel> label);

// The key and the equation counter before the paragraph. Advances the
// context's equation counter, may raise its page-count flag, fills its memo.
std::pair<ParaKey, std::int32_t> build_para_key(LayoutContext& ctx, const doc::Paragraph& para, float width,
                                                const StyleOverride* inherited,
                                                const std::vector<Exclusion>& exclusions,
                                                const std::optional<ParaLabel>& label, const AutoHeights& heights);

AutoHeights text_box_auto_heights(LayoutContext& ctx, const doc::Paragraph& para);

// (ok, height) of an auto-fitting text box's content at `width`.
std::pair<bool, float> text_box_content_height(LayoutContext& ctx, std::uint32_t part_id, float width);

// SipHash-1-3 with key (0, 0) over the bytes followed by one byte 0xFF.
std::uint64_t stable_text_hash(std::string_view bytes);

// The ParaContext handed to layout_paragraph for this context (everything but
// label, inherited formatting, exclusions, object heights and width).
ParaContext paragraph_context(const LayoutContext& ctx, const FieldContext& fields);

}  // namespace quiltavel::layout
