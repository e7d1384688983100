#pragma once

// The styles part into a new style sheet that replaces the document's.

#include <expected>
#include <string>
#include <string_view>

#include "doc/style_sheet.hpp"
#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Reads the part into a new StyleSheet and puts it in place of ctx.doc.styles;
// also maps the id of the default paragraph style to "Normal" in
// ctx.style_id_map when no style is called "Normal". A missing part is success
// and changes nothing; a part that does not parse returns the parser's error
// and changes nothing.
std::expected<void, DocxError> read_styles_part(ReadContext& ctx, std::string_view part_name);

// The display name of a style named `name` in the part: the built-in
// lower-case names ("footnote text", "heading 1", ...) capitalised as the
// model shows them; every other name unchanged.
std::string style_display_name(std::string_view name);
// The inverse the styles writer uses: a built-in display name (ASCII case
// ignored) to its stored form; "Heading 1", "TOC 2" and "Index 3" (case as
// shown) to "heading 1", "toc 2", "index 3"; every other name unchanged.
std::string style_stored_name(std::string_view name);

// The list id a w:numPr without w:numId is read with.
inline constexpr std::uint32_t kUnsetListId = 4'294'967'295u;

}  // namespace quiltavel::docx
