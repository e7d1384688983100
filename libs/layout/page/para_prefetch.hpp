#pragma once

// Lays out ahead of the page flow, on several threads, the body paragraphs
// whose layout does not depend on where they land: a paragraph without
// inline objects and without a list label, at the width of its section's
// first column, without wrap areas. The results go into the paragraph cache
// under the keys the flow asks for, so the flow finds them there; a
// paragraph's layout is a function of its key, so the result is the one the
// flow would have made on one thread.

#include <optional>

#include "doc/section_props.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Paragraphs missing from the cache below this count are left to the flow:
// starting the threads would cost more than it saves.
inline constexpr std::size_t kPrefetchMinParagraphs = 32;

// Lays out the context's body paragraphs that qualify and miss the cache
// (see above) and stores them in the cache; counts them as misses and as
// fresh layouts. `view` replaces every section's properties in the
// unpaginated views. Leaves the context's grid as it found it.
void prefetch_body_paragraphs(LayoutContext& ctx, const std::optional<doc::SectionProps>& view);

}  // namespace quiltavel::layout
