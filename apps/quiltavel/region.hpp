#pragma once

#include <expected>
#include <string>

#include "engine/prefs/locale.hpp"

namespace quiltavel::app {

// The user's region at start-up: en-US when QUILTAVEL_NO_PREFS is present and
// QUILTAVEL_REGION is not; else what the environment says, with the system's
// home region applied unless QUILTAVEL_REGION is present.
engine::Locale app_region();

// The same decision on given inputs: the presence of the two switches, the
// detected locale and the system's answer for the home region.
engine::Locale region_from(bool no_prefs, bool region_variable, const engine::Locale& detected,
                           const std::expected<std::string, std::string>& home_region);

// The home region the desktop reports. Linux desktops keep no such setting
// apart from the locale, so this is an error text here.
std::expected<std::string, std::string> system_home_region();

}  // namespace quiltavel::app
