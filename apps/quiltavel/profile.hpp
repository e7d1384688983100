#pragma once

#include <filesystem>
#include <optional>

namespace quiltavel::app {

// The profile folder: QUILTAVEL_LOCAL_PROFILE_DIR when set; "Data" beside the
// program when "QuiltavelLocal.portable" lies there; else "QuiltavelLocal"
// under the local application-data folder (LOCALAPPDATA, or on Linux
// $XDG_DATA_HOME, else ~/.local/share); else none.
std::optional<std::filesystem::path> profile_dir();

// Whether QUILTAVEL_NO_PREFS is set: nothing is read from or written to the profile.
bool no_prefs();

}  // namespace quiltavel::app
