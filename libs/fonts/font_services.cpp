#include "fonts/font_services.hpp"

#include "fonts/font_db.hpp"

namespace quiltavel::fonts {

// The database keeps the one parse of the compiled-in face behind its own
// once-only slot; this is the name the rest of the program asks for.
FaceRef builtin_face() { return ui_face(); }

}  // namespace quiltavel::fonts
