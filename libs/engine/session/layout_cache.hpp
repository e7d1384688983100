#pragma once

// The session's cached layout of the view and the options it was built with
// (private to the session's sources).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/session/session.hpp"
#include "layout/page/layout_entry.hpp"

namespace quiltavel::engine {

struct Session::LayoutCache {
    std::shared_ptr<const layout::LayoutResult> result;
    std::uint64_t edit_counter = 0;
    layout::LayoutOptions options;
    std::string numeral;
    bool proofing = false;
};

}  // namespace quiltavel::engine
