#include "quiltavel/graphics.hpp"

#include <array>
#include <utility>

#include "base/log.hpp"

namespace quiltavel::app {
namespace {

constexpr const char* kGraphicsTarget = "quiltavel::graphics";
constexpr const char* kRendererTarget = "quiltavel::graphics::backends";

std::string_view graphics_trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string backend_set_text(BackendSet set) {
  if (set.bits == 0) return "Backends(0x0)";
  static constexpr std::array<std::pair<BackendSet::Bit, const char*>, 6> kOrder = {{
      {BackendSet::Noop, "NOOP"},
      {BackendSet::Vulkan, "VULKAN"},
      {BackendSet::Gl, "GL"},
      {BackendSet::Metal, "METAL"},
      {BackendSet::Dx12, "DX12"},
      {BackendSet::BrowserWebGpu, "BROWSER_WEBGPU"},
  }};
  std::string out = "Backends(";
  bool first = true;
  for (const auto& [bit, name] : kOrder) {
    if (!set.has(bit)) continue;
    if (!first) out += " | ";
    out += name;
    first = false;
  }
  return out + ")";
}

BackendSet parse_backend_list(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  BackendSet set;
  bool any = false;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = lower.find(',', start);
    const std::string_view piece = graphics_trim(std::string_view(lower).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    std::uint8_t bit = 0;
    if (piece == "vulkan" || piece == "vk") bit = BackendSet::Vulkan;
    else if (piece == "dx12" || piece == "d3d12") bit = BackendSet::Dx12;
    else if (piece == "metal" || piece == "mtl") bit = BackendSet::Metal;
    else if (piece == "opengl" || piece == "gles" || piece == "gl") bit = BackendSet::Gl;
    else if (piece == "webgpu") bit = BackendSet::BrowserWebGpu;
    else if (piece == "noop") bit = BackendSet::Noop;
    if (bit != 0) {
      set.bits |= bit;
      any = true;
    } else {
      QLOG_WARN(kRendererTarget, "unknown backend string '{}'", piece);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!any) QLOG_WARN(kRendererTarget, "no valid backend strings found!");
  return set;
}

void choose_graphics_backend(BackendSet& backends, std::optional<BackendSet> override_set) {
  if (override_set) {
    QLOG_INFO(kGraphicsTarget, "graphics: {} override, backends {}", kBackendOverrideVariable,
              backend_set_text(*override_set));
    backends = *override_set;
    return;
  }
  backends = BackendSet::gl();
  QLOG_INFO(kGraphicsTarget, "graphics: OpenGL 3.3 core, backends {}", backend_set_text(backends));
}

}  // namespace quiltavel::app
