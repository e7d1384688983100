#pragma once

// The numbering part: abstract list definitions and list instances into the
// document's Numbering.

#include <cstddef>
#include <expected>
#include <string_view>
#include <vector>

#include "doc/numbering.hpp"
#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Replaces ctx.doc.numbering's abstracts and nums with the part's. Reads after
// the styles part: numbering-style links resolve against ctx.doc.styles. A
// missing part is success and changes nothing; a part that does not parse
// returns the parser's error and changes nothing.
std::expected<void, DocxError> read_numbering_part(ReadContext& ctx, std::string_view part_name);

}  // namespace quiltavel::docx
