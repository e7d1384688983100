#pragma once

// Which inline objects of a paragraph a view leaves out: objects formatted as
// hidden text (unless hidden text is shown) and objects inside tracked
// deletions (when the view hides deletions or moves).

#include <cstddef>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::layout {

// One flag per inline object of `paragraph`, in object order; true leaves the
// object out. An empty mask leaves nothing out.
struct ObjectMask {
    const doc::Paragraph* paragraph = nullptr;
    std::vector<bool> flags;

    // False for an index past the flags (and for every index of an empty mask).
    bool hidden(std::size_t object_index) const {
        return object_index < flags.size() && flags[object_index];
    }
    bool empty() const { return flags.empty(); }
};

// The view flags of the mask.
struct MaskView {
    bool show_hidden = false;    // hidden text is shown
    bool hide_deleted = false;   // tracked deletions are not shown
    bool hide_moved = false;     // deletions that are moves are not shown
};

// The mask of `paragraph` under `view`; `extra` is the table-style base handed
// to character resolution (may be null). Reads the document only.
ObjectMask object_hidden_mask(const doc::Document& document, const doc::Paragraph& paragraph,
                              const doc::CharProps* extra, MaskView view);

}  // namespace quiltavel::layout
