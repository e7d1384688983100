#pragma once

// The theme part: its name, the twelve scheme colours and the major and minor
// typefaces, into the settings and into the reading context.

#include <string_view>

#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Never fails: a missing or malformed part leaves the document's defaults.
void read_theme_part(ReadContext& ctx, std::string_view part_name);

}  // namespace quiltavel::docx
