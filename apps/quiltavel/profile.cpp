#include "quiltavel/profile.hpp"

#include <cstdlib>
#include <system_error>

namespace quiltavel::app {
namespace {

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> program_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

bool no_prefs() { return std::getenv("QUILTAVEL_NO_PREFS") != nullptr; }

std::optional<std::filesystem::path> profile_dir() {
  if (auto dir = env_path("QUILTAVEL_LOCAL_PROFILE_DIR")) return dir;
  if (auto folder = program_folder()) {
    std::error_code ec;
    if (std::filesystem::exists(*folder / "QuiltavelLocal.portable", ec)) return *folder / "Data";
  }
  if (auto local = env_path("LOCALAPPDATA")) return *local / "QuiltavelLocal";
  if (auto xdg = env_path("XDG_DATA_HOME")) return *xdg / "QuiltavelLocal";
  if (auto home = env_path("HOME")) return *home / ".local" / "share" / "QuiltavelLocal";
  return std::nullopt;
}

}  // namespace quiltavel::app
