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

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace quiltavel::app {
namespace {

std::string errno_text(int code) { return std::generic_category().message(code); }

// Writes all of `text` to `fd`, repeating short and interrupted writes.
bool write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string path_as_text(const std::filesystem::path& path) {
  const std::string& raw = path.native();
  std::string out;
  for (std::size_t pos = 0; pos < raw.size();) base::append_utf8(out, base::decode_utf8(raw, pos));
  return out;
}

std::optional<std::filesystem::path> ui_prefs_path() {
  if (auto dir = profile_dir()) return *dir / "ui.json";
  return std::nullopt;
}

std::expected<void, std::string> replace_file_contents(const std::filesystem::path& target, std::string_view text) {
  const std::string name = target.has_filename() ? path_as_text(target.filename()) : std::string("ui.json");
  const std::filesystem::path folder = target.has_filename() ? target.parent_path() : target;
  const std::filesystem::path temp = folder / fmt::format(".{}.{}.tmp", name, ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::unexpected(errno_text(errno));
  int failure = 0;
  if (!write_whole(fd, text)) failure = errno != 0 ? errno : EIO;
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return std::unexpected(errno_text(failure));
  }
  // The rename itself lasts once the folder's entry is on disk.
  const int dir_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

}  // namespace quiltavel::app
