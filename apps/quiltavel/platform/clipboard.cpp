#include "quiltavel/platform/clipboard.hpp"

#include <SDL.h>

namespace quiltavel::app::platform {

std::optional<std::string> clipboard_text() {
  if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return std::nullopt;
  std::string out(text);
  SDL_free(text);
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace quiltavel::app::platform
