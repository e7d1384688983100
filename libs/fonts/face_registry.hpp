#pragma once

// The process-wide table that turns a shared face into a plain reference
// valid until the process ends.

#include <cstddef>

#include "fonts/font_face.hpp"

namespace quiltavel::fonts {

// The same face, kept alive for the rest of the process.
const FontFace& face_registry_get(const FaceRef& face);

// The length of the registry's slot vector.
std::size_t face_registry_len();

}  // namespace quiltavel::fonts
