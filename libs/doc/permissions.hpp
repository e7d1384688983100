#pragma once

// Editing permission ranges: stretches of a protected document that chosen
// users or groups may still edit, marked by PermStart and PermEnd objects.

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/position.hpp"

namespace quiltavel::doc {

struct PermRange {
    std::string group;
    std::string editor;
    Pos start;  // just after the start mark
    Pos end;    // at the end mark, or the end of the story when never closed
    std::uint32_t id = 0;

    friend bool operator==(const PermRange&, const PermRange&) = default;
};

// Whether the group name stands for every user ("everyone", ASCII case ignored).
bool is_everyone_group(std::string_view group);

}  // namespace quiltavel::doc
