#pragma once

// Pictures met while reading: each related picture part is stored once in the
// document's media store (sharing the package's bytes) under a file-safe name.

#include <optional>
#include <string>
#include <string_view>

#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// The media name of the picture that relationship `id` of `rels` targets,
// storing the part in `ctx.doc.media` on first use; none for a missing or
// external relationship or a target that the package lacks.
std::optional<std::string> read_media(ReadContext& ctx, const Relationships& rels, std::string_view id);

// The file-safe name a picture target is stored under before any clash is
// resolved: its last path segment restricted to ASCII letters, digits, ".",
// "-" and "_", with "image" in front when that is empty or starts with ".".
std::string media_base_name(std::string_view target);

}  // namespace quiltavel::docx
