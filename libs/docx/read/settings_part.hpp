#pragma once

// The settings part into the document's Settings; the raw part is kept for
// the writer's merge when it holds settings the model does not.

#include <expected>
#include <string_view>

#include "doc/math.hpp"
#include "docx/docx_error.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The passthrough key of the kept source settings part.
inline constexpr std::string_view kSettingsOrigKey = "quiltavel:settings.orig";

// Updates ctx.doc.settings field by field. A missing part is success and
// changes nothing; a part that does not parse returns the parser's error and
// changes nothing.
std::expected<void, DocxError> read_settings_part(ReadContext& ctx, std::string_view part_name);

// The document math properties of an m:mathPr element; never fails.
doc::MathProps read_math_props(const XmlElement& element);

}  // namespace quiltavel::docx
