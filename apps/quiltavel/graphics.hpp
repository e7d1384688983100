#pragma once

// Choosing the graphics back-end of the main window. This build draws
// through OpenGL; an override naming only other back-ends leaves the window
// nothing to draw with.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiltavel::app {

// A set of the back-ends the renderer knows.
struct BackendSet {
  enum Bit : std::uint8_t { Noop = 1, Vulkan = 2, Metal = 4, Dx12 = 8, Gl = 16, BrowserWebGpu = 32 };
  std::uint8_t bits = 0;

  static BackendSet gl() { return BackendSet{Gl}; }
  bool has(Bit bit) const { return (bits & bit) != 0; }
  bool operator==(const BackendSet&) const = default;
};

inline constexpr const char* kBackendOverrideVariable = "QUILTAVEL_GRAPHICS_BACKENDS";

// "Backends(GL | DX12)" and the like; "Backends(0x0)" for the empty set.
std::string backend_set_text(BackendSet set);

// The comma-separated back-end names of the override variable; unknown pieces
// are logged and skipped.
BackendSet parse_backend_list(std::string_view text);

// Fills in the window's renderer back-ends: the override when given, else OpenGL.
void choose_graphics_backend(BackendSet& backends, std::optional<BackendSet> override_set);

}  // namespace quiltavel::app
