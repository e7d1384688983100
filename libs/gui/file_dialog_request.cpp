#include "gui/file_dialog_request.hpp"

#include <fmt/format.h>

namespace quiltavel::gui {

std::string FileDialogRequest::debug_form() const {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  switch (kind) {
    case Kind::Open: return fmt::format("Open {{ purpose: {} }}", quoted);
    case Kind::OpenMany: return fmt::format("OpenMany {{ purpose: {} }}", quoted);
    case Kind::Save: return fmt::format("Save {{ name: {} }}", quoted);
  }
  return {};
}

}  // namespace quiltavel::gui
