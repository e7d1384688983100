#pragma once

// A w:tbl element into the model's Table: grid, rows, cells with their
// properties and tracked property changes, and the content controls around rows
// and cells. Cell content is read through the block-list reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/content_control.hpp"
#include "doc/table.hpp"
#include "docx/package/relationships.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;
struct StoryState;

// Most grid columns, cells per row and rows per table that are read.
inline constexpr std::size_t kMaxReadGridColumns = 63;
inline constexpr std::size_t kMaxReadRowCells = 63;
inline constexpr std::size_t kMaxReadTableRows = 32767;

// Row and cell wrappers (w:sdt, w:customXml) this deep or deeper are not entered.
inline constexpr std::size_t kMaxWrapperDepth = 9;

// A row or cell element with the content controls that open before it and the
// count that close after it.
struct WrappedChild {
  const XmlElement* element = nullptr;
  doc::ControlWrap wrap;
};

// Appends the `child_name` elements ("w:tr" or "w:tc") of `element` to `out`,
// looking through w:sdt content and w:customXml; each w:sdt that wraps kept
// children opens before the first and closes after the last. `pending` holds
// the controls not yet given to a child (the caller drops what remains).
void collect_wrapped_children(const XmlElement& element, std::string_view child_name, std::vector<WrappedChild>& out,
                              std::vector<doc::ContentControl>& pending, std::size_t depth = 0);

// The table of a w:tbl met by the block-list reader at `depth`; absent when no
// row with a cell survives. Cells are read at `depth` + 4.
std::optional<doc::Table> read_table(ReadContext& ctx, StoryState& story, const XmlElement& element,
                                     const std::vector<Relationship>& rels, std::uint64_t depth);

// The widths in points (0..14400) of at most `limit` w:gridCol children of a
// w:tblGrid; an absent or invalid w:w gives 0.
std::vector<float> read_grid_columns(const XmlElement& tbl_grid, std::size_t limit);

}  // namespace quiltavel::docx
