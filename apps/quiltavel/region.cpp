#include "quiltavel/region.hpp"

#include <cstdlib>

#include "base/log.hpp"

namespace quiltavel::app {

std::expected<std::string, std::string> system_home_region() {
  return std::unexpected(std::string("no home region setting on this system"));
}

engine::Locale region_from(bool no_prefs, bool region_variable, const engine::Locale& detected,
                           const std::expected<std::string, std::string>& home_region) {
  if (no_prefs && !region_variable) return engine::default_locale();
  if (region_variable) return detected;
  if (!home_region) {
    QLOG_DEBUG("quiltavel::region", "system home region: {}", home_region.error());
    return detected;
  }
  return engine::apply_home_region(detected, *home_region);
}

engine::Locale app_region() {
  const bool no_prefs = std::getenv("QUILTAVEL_NO_PREFS") != nullptr;
  const bool region_variable = std::getenv("QUILTAVEL_REGION") != nullptr;
  if (no_prefs && !region_variable) return engine::default_locale();
  // The user's preferred interface languages are LANGUAGE's colon-separated list here.
  std::optional<std::string> preferred;
  if (auto languages = engine::process_env("LANGUAGE")) {
    const std::string first = languages->substr(0, languages->find(':'));
    if (!first.empty()) preferred = first;
  }
  const engine::Locale detected = engine::detect_region(engine::process_env, preferred);
  return region_from(no_prefs, region_variable, detected, region_variable ? std::expected<std::string, std::string>{}
                                                                          : system_home_region());
}

}  // namespace quiltavel::app
