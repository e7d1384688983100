// The descriptor table of the drawing-canvas commands, in the module's order.
// Their handlers are not in the library yet: the dispatcher answers each with
// "`{id}` is not built yet" until the module lands.

#include "engine/cmd/module_tables.hpp"

namespace quiltavel::engine {

std::vector<CommandEntry> canvas_spec_table() {
    return {
        {"insert.canvas", "Drawing Canvas", "Insert › Illustrations", "",
         R"~({"width"?: pt (default 432 = 6"), "height"?: pt (default 216 = 3"), "fill"?: "RRGGBB", "outline"?: "RRGGBB"}  (in line with text at the caret; it stays selected, so the next Pictures, Shapes or Text Box goes inside it))~",
         always_available, nullptr, true},
        {"canvas.fit", "Fit", "Shape Format › Drawing Canvas", "",
         R"~({}  (shrinks the selected canvas's frame to its drawing: the members move to its top-left corner))~",
         always_available, nullptr, true},
        {"canvas.expand", "Expand", "Shape Format › Drawing Canvas", "",
         R"~({"by"?: pt (default 36)}  (grows the frame right and down; at least enough to show every member))~",
         always_available, nullptr, true},
        {"canvas.scale", "Scale Drawing", "Shape Format › Drawing Canvas", "",
         R"~({"factor": number (0.1–10)}  (scales the frame and every member together))~",
         always_available, nullptr, true},
        {"canvas.member", "Canvas Member", "Shape Format › Drawing Canvas", "",
         R"~({"index": n, "x"?: pt, "y"?: pt, "width"?: pt, "height"?: pt, "delete"?: bool}  (moves, resizes or removes member `index` of the selected canvas; x/y from the canvas's top-left; with no change, returns the members))~",
         always_available, nullptr, true},
    };
}

}  // namespace quiltavel::engine
