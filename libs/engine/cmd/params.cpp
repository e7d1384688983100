#include "engine/cmd/params.hpp"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace quiltavel::engine {

namespace {

const nlohmann::json* params_member(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    const auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::optional<float> params_as_finite_f32(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const float narrowed = value.get<float>();
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

}  // namespace

std::size_t json_depth(const nlohmann::json& value, std::size_t limit) {
    // Depth-first walk with an explicit stack of (value, depth).
    std::vector<std::pair<const nlohmann::json*, std::size_t>> stack{{&value, 1}};
    std::size_t deepest = 0;
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        if (node->is_object() || node->is_array()) {
            for (const nlohmann::json& child : *node) stack.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

std::expected<void, CommandError> check_argument_depth(const nlohmann::json& value) {
    if (json_depth(value) > kMaxArgumentDepth) {
        return std::unexpected(CommandError::bad_parameters("the arguments are nested more than 127 levels deep"));
    }
    return {};
}

nlohmann::json recorded_command_params(const nlohmann::json& value) {
    nlohmann::json copy = value;
    // Walk the copy without recursion, removing every "password" member.
    std::vector<nlohmann::json*> stack{&copy};
    while (!stack.empty()) {
        nlohmann::json* node = stack.back();
        stack.pop_back();
        if (node->is_object()) {
            node->erase("password");
            for (auto& [key, child] : node->items()) stack.push_back(&child);
        } else if (node->is_array()) {
            for (nlohmann::json& child : *node) stack.push_back(&child);
        }
    }
    return copy;
}

std::expected<std::string, CommandError> required_str_param(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* member = params_member(args, key);
    if (member == nullptr || !member->is_string()) {
        return std::unexpected(CommandError::bad_parameters("`" + std::string(key) + "` (string) is required"));
    }
    return member->get<std::string>();
}

std::expected<float, CommandError> required_f32_param(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* member = params_member(args, key);
    std::optional<float> number = member ? params_as_finite_f32(*member) : std::nullopt;
    if (!number) return std::unexpected(CommandError::bad_parameters("`" + std::string(key) + "` (number) is required"));
    return *number;
}

std::optional<std::string> opt_str_param(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* member = params_member(args, key);
    if (member == nullptr || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

std::optional<float> opt_f32_param(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* member = params_member(args, key);
    return member ? params_as_finite_f32(*member) : std::nullopt;
}

std::optional<bool> opt_bool_param(const nlohmann::json& args, std::string_view key) {
    const nlohmann::json* member = params_member(args, key);
    if (member == nullptr || !member->is_boolean()) return std::nullopt;
    return member->get<bool>();
}

std::expected<void, CommandError> require_finite(std::string_view field, double value) {
    if (!std::isfinite(value)) {
        return std::unexpected(CommandError::bad_parameters("`" + std::string(field) + "` must be a finite number"));
    }
    return {};
}

std::expected<std::optional<double>, CommandError> finite_number_param(const nlohmann::json& args,
                                                                       std::string_view key, bool as_f32) {
    const nlohmann::json* member = params_member(args, key);
    if (member == nullptr || !member->is_number()) return std::optional<double>{};
    const double value = member->get<double>();
    const bool fits = std::isfinite(value) &&
                      (!as_f32 || std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()));
    if (!fits) return std::unexpected(require_finite(key, std::numeric_limits<double>::infinity()).error());
    return std::optional<double>{value};
}

}  // namespace quiltavel::engine
