#pragma once

// Shared readers of command arguments, and the checks the dispatcher makes
// on every argument value before a handler sees it.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/session/command_error.hpp"

namespace quiltavel::engine {

// Deepest nesting of arrays and objects a command accepts; the value itself is level 1.
inline constexpr std::size_t kMaxArgumentDepth = 127;

// The nesting depth of `value` (a scalar is 1, an empty object or array 1, an
// object holding a scalar 2), found without recursion; stops counting once
// `limit` + 1 is reached.
std::size_t json_depth(const nlohmann::json& value, std::size_t limit = kMaxArgumentDepth);

// BadParameters when `value` nests deeper than kMaxArgumentDepth levels.
std::expected<void, CommandError> check_argument_depth(const nlohmann::json& value);

// A copy of `value` with every "password" member removed, at every depth
// (objects inside arrays included). Copied without recursion.
nlohmann::json recorded_command_params(const nlohmann::json& value);

// The member `key` as a string: BadParameters "`{key}` (string) is required"
// when absent, not a string, or when `args` is not an object.
std::expected<std::string, CommandError> required_str_param(const nlohmann::json& args, std::string_view key);
// The member as a 32-bit float: BadParameters "`{key}` (number) is required"
// when absent, not a number, or not finite once narrowed.
std::expected<float, CommandError> required_f32_param(const nlohmann::json& args, std::string_view key);
// The member as a string when it is one.
std::optional<std::string> opt_str_param(const nlohmann::json& args, std::string_view key);
// The member as a 32-bit float when it is a number finite as such.
std::optional<float> opt_f32_param(const nlohmann::json& args, std::string_view key);
// The member as a boolean when it is one.
std::optional<bool> opt_bool_param(const nlohmann::json& args, std::string_view key);

// For handlers that store a number in the model: the member as a double when
// it is a finite number, none when absent or not a number, and BadParameters
// "`{field}` must be a finite number" when it is a number that is not finite
// (an infinity or NaN put into a value in memory, or a double too large for
// a 32-bit float when `as_f32`).
std::expected<std::optional<double>, CommandError> finite_number_param(const nlohmann::json& args,
                                                                       std::string_view key, bool as_f32 = true);
// The same check on a value already read: BadParameters "`{field}` must be a finite number".
std::expected<void, CommandError> require_finite(std::string_view field, double value);

}  // namespace quiltavel::engine
