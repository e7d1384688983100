#include "engine/args/json_depth.hpp"

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quiltavel::engine {

bool json_nesting_exceeds(const nlohmann::json& value, std::size_t limit) {
    // Explicit stack of (container, its level): the value may be far deeper than the call stack allows.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending;
    if (value.is_structured()) pending.emplace_back(&value, 1);
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (level > limit) return true;
        for (const auto& child : *node) {
            if (child.is_structured()) pending.emplace_back(&child, level + 1);
        }
    }
    return false;
}

ParamResult<void> check_argument_nesting(const nlohmann::json& value) {
    if (json_nesting_exceeds(value, kMaxArgumentNesting)) {
        return std::unexpected(ParamError("nested deeper than " + std::to_string(kMaxArgumentNesting) + " levels"));
    }
    return {};
}

}  // namespace quiltavel::engine
