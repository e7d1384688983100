#pragma once

// The font services that are built by their first user, once, and shared
// for the life of the process: the database (font_db, font_db.hpp), the
// built-in last-resort face, and the caches of family resolution
// (font_resolution.hpp), math fonts (math_font.hpp) and line metrics
// (face_metrics.hpp). Per-face coverage sets and outline interpreters are
// once-only slots of FontFace itself.

#include "fonts/font_face.hpp"

namespace quiltavel::fonts {

// The compiled-in "Source Sans 3" Regular, parsed once from read-only data
// and never freed; every call hands out another reference to the same face.
FaceRef builtin_face();

}  // namespace quiltavel::fonts
