#pragma once

// The system clipboard through SDL2, which carries plain text only: HTML,
// RTF, pictures, copied files and the list of formats are not available here,
// so those interface hooks stay absent and the interface skips them.

#include <optional>
#include <string>

namespace quiltavel::app::platform {

// The clipboard's text, or none when it holds no text. Needs the window's
// video subsystem to be running.
std::optional<std::string> clipboard_text();

}  // namespace quiltavel::app::platform
