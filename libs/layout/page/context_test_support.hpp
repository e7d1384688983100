#pragma once

// A layout context for tests that drive one step of the page flow directly,
// wired to a document, state and options the test owns.

#include <memory>
#include <string>

#include "doc/document.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout::testing {

inline void wire_test_context(LayoutContext& ctx, doc::Document& doc, LayoutState& state, LayoutOptions& options) {
    ctx.doc = &doc;
    ctx.state = &state;
    ctx.options = &options;
    ctx.title = std::make_shared<const std::string>("");
    ctx.author = std::make_shared<const std::string>("");
    ctx.file_name = std::make_shared<const std::string>("");
}

}  // namespace quiltavel::layout::testing
