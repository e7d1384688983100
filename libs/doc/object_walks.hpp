#pragma once

// Walks over inline objects that descend into the text boxes shapes show,
// with the guard that keeps such walks finite.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quiltavel::doc {

class Document;
struct Paragraph;

// Recursion guard shared by every walk that enters text boxes.
struct TextBoxGuard {
    std::vector<std::uint32_t> path_ids;  // text boxes being visited, outermost first
    std::uint64_t nested = 0;             // entries below a top-level text box since it was entered
    std::uint64_t total = 0;              // all entries since the guard was made

    // True when the text box may be entered (its id is then on the path).
    bool enter(std::uint32_t part_id);
    // Leaves the innermost text box.
    void leave();
};

// Called for each object (paragraph, object index); true asks the walk to
// descend into the text boxes that the object shows.
using ObjectVisitor = std::function<bool(const Paragraph&, std::size_t)>;

struct TextBoxWalk {
    const ObjectVisitor& visitor;
    const Document& doc;
    TextBoxGuard& guard;
};

// Visits the paragraph's objects and, where asked, those of the text boxes they show.
void visit_text_box_objects(TextBoxWalk& walk, const Paragraph& para);

// Reports every object of the body as (top-level body block index, paragraph,
// object index), and those of the text boxes shown from it where the visitor
// returns true; those carry the index of the body block that led into them.
void for_each_paragraph_indexed(const Document& doc,
                                const std::function<bool(std::size_t, const Paragraph&, std::size_t)>& visitor);

}  // namespace quiltavel::doc
