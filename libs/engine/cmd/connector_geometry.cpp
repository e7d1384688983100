#include "engine/cmd/connector_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::engine {

ConnectorBox connector_box_from_points(float x1, float y1, float x2, float y2) {
    const auto finite_or_zero = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    x1 = finite_or_zero(x1);
    y1 = finite_or_zero(y1);
    x2 = finite_or_zero(x2);
    y2 = finite_or_zero(y2);
    return ConnectorBox{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1), x1 > x2, y1 > y2};
}

std::string first_free_move_name(std::uint64_t& counter, const std::set<std::string>& in_use) {
    for (;;) {
        std::string candidate = "move" + std::to_string(counter++);
        if (!in_use.contains(candidate)) return candidate;
    }
}

}  // namespace quiltavel::engine
