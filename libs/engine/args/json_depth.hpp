#pragma once

// The nesting bound of JSON command arguments. Readers of records recurse once
// per nesting level, so every entry point refuses deeper values before reading.

#include <cstddef>

#include <nlohmann/json_fwd.hpp>

#include "engine/args/param_error.hpp"

namespace quiltavel::engine {

// Arrays and objects may nest this many levels (a top-level object is level 1).
inline constexpr std::size_t kMaxArgumentNesting = 127;

// True when `value` holds arrays or objects nested more than `limit` levels deep.
// Walks without recursion, and stops at the first container past the limit.
bool json_nesting_exceeds(const nlohmann::json& value, std::size_t limit);

// Succeeds when `value` nests at most kMaxArgumentNesting levels; otherwise the
// error "nested deeper than 127 levels".
[[nodiscard]] ParamResult<void> check_argument_nesting(const nlohmann::json& value);

}  // namespace quiltavel::engine
