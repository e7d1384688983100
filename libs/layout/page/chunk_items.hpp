#pragma once

// The items of one chunk of a paragraph placed into a column: its shading
// behind the text, the Lines item of the chunk's lines and its border rules
// (the top border only on the chunk that starts the paragraph, the bottom
// border only on the one that ends it).

#include <cstddef>
#include <memory>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// Appends the items of lines [first, end) of `para` to `out`; (x, y) is where
// the chunk's first line starts and `column_width` the width of its column.
// Appends nothing when `end` is 0 or past the lines, or `first` is no line.
void paragraph_chunk_items(PageItems& out, const doc::StoryRef& story, const doc::BlockPath& path,
                           const std::shared_ptr<const ParaLayout>& para, std::size_t first, std::size_t end, float x,
                           float y, float column_width);

}  // namespace quiltavel::layout
