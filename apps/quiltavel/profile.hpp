#pragma once

#include <filesystem>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quiltavel::app {

// The profile folder: QUILTAVEL_LOCAL_PROFILE_DIR when set; "Data" beside the
// program when "QuiltavelLocal.portable" lies there; else "QuiltavelLocal"
// under the local application-data folder (LOCALAPPDATA, or on Linux
// $XDG_DATA_HOME, else ~/.local/share); else none.
std::optional<std::filesystem::path> profile_dir();

// Whether QUILTAVEL_NO_PREFS is set: nothing is read from or written to the profile.
bool no_prefs();

}  // namespace quiltavel::app

namespace quiltavel::app {

// "ui.json" in the profile folder, or none without a profile folder.
std::optional<std::filesystem::path> ui_prefs_path();

// Replaces `target` by `text` safely: the text goes into ".{name}.{pid}.tmp"
// beside it, is flushed to disk and renamed over the target; on failure the
// temporary file is removed and the old target stays. The error is the
// system's description.
std::expected<void, std::string> replace_file_contents(const std::filesystem::path& target, std::string_view text);

// A path as text, invalid sequences replaced by U+FFFD.
std::string path_as_text(const std::filesystem::path& path);

}  // namespace quiltavel::app
