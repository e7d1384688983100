#pragma once

// A footnotes or endnotes part: each ordinary note becomes a story of its own,
// the separator notes become the document's note separators.

#include <expected>
#include <string_view>

#include "doc/inline_object.hpp"
#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Reads the notes of `kind` ("w:footnote" or "w:endnote" elements) and fills
// ctx.footnote_ids or ctx.endnote_ids. A missing part, or a read cut short by
// the story limit, is success; a part that does not parse returns the
// parser's error and keeps nothing.
std::expected<void, DocxError> read_notes_part(ReadContext& ctx, std::string_view part_name, doc::NoteKind kind);

}  // namespace quiltavel::docx
