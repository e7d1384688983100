#pragma once

// The frame of a connector from its two end points, and the names of tracked moves.

#include <cstdint>
#include <set>
#include <string>

namespace quiltavel::engine {

struct ConnectorBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool flip_h = false;  // the start lies right of the end
    bool flip_v = false;  // the start lies below the end

    friend bool operator==(const ConnectorBox&, const ConnectorBox&) = default;
};

// The box spanned by a start and an end point (points that are not finite count as 0).
ConnectorBox connector_box_from_points(float x1, float y1, float x2, float y2);

// The first "move{n}" with n from `counter` on that `in_use` does not hold;
// `counter` ends after the number used.
std::string first_free_move_name(std::uint64_t& counter, const std::set<std::string>& in_use);

}  // namespace quiltavel::engine
