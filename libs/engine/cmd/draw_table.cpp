// The descriptor table of the draw commands, in the module's order. Their
// handlers are not in the library yet: the dispatcher answers each with
// "`{id}` is not built yet" until the module lands.

#include "engine/cmd/module_tables.hpp"

namespace quiltavel::engine {

std::vector<CommandEntry> draw_spec_table() {
    return {
        {"draw.select", "Select", "Draw › Tools", "",
         R"~({})~",
         always_available, nullptr, false},
        {"draw.lasso", "Lasso Select", "Draw › Tools", "",
         R"~({"page"?: n, "points"?: [[x, y], …], "clear"?: bool}  (no points: use the lasso; points: select the ink inside that loop; clear: drop the selection))~",
         always_available, nullptr, false},
        {"draw.lassoMove", "Move Selected Ink", "Draw › Tools", "",
         R"~({"dx": pt, "dy": pt})~",
         always_available, nullptr, true},
        {"draw.lassoDelete", "Delete Selected Ink", "Draw › Tools", "",
         R"~({})~",
         always_available, nullptr, true},
        {"draw.lassoColor", "Recolor Selected Ink", "Draw › Tools", "",
         R"~({"color": "RRGGBB"})~",
         always_available, nullptr, true},
        {"draw.eraser", "Eraser", "Draw › Tools", "",
         R"~({"page"?: n, "x"?: pt, "y"?: pt}  (no point: use the eraser; a point: delete the ink stroke there))~",
         always_available, nullptr, false},
        {"draw.pen", "Pen", "Draw › Pens", "",
         R"~({"color"?: "RRGGBB", "width"?: pt})~",
         always_available, nullptr, false},
        {"draw.pencil", "Pencil", "Draw › Pens", "",
         R"~({"color"?: "RRGGBB", "width"?: pt})~",
         always_available, nullptr, false},
        {"draw.highlighter", "Highlighter", "Draw › Pens", "",
         R"~({"color"?: "RRGGBB", "width"?: pt})~",
         always_available, nullptr, false},
        {"draw.addPen", "Add Pen", "Draw › Pens", "",
         R"~({"kind"?: "pen|pencil|highlighter", "color"?: "RRGGBB", "width"?: pt}  (adds the pen to the gallery and picks it up))~",
         always_available, nullptr, false},
        {"draw.removePen", "Remove Pen", "Draw › Pens", "",
         R"~({"index": n})~",
         always_available, nullptr, false},
        {"draw.stroke", "Draw Ink", "Draw › Pens", "",
         R"~({"page": n, "points": [[x, y], …] (page points, at most 5000), "tool"?: "pen|pencil|highlighter", "color"?: "RRGGBB", "width"?: pt})~",
         always_available, nullptr, true},
        {"draw.erase", "Erase Ink", "Draw › Tools", "",
         R"~({"page": n, "x": pt, "y": pt})~",
         always_available, nullptr, true},
        {"draw.inkToShape", "Ink to Shape", "Draw › Convert", "",
         R"~({"value"?: bool}  (no value: convert the lasso-selected strokes, or turn Ink to Shape on or off))~",
         always_available, nullptr, false},
        {"draw.convertInk", "Convert to Shapes", "Draw › Convert", "",
         R"~({})~",
         always_available, nullptr, true},
        {"draw.replay", "Ink Replay", "Draw › Replay", "",
         R"~({"value"?: bool}  (starts or stops Ink Replay; returns the strokes in the order they were drawn))~",
         always_available, nullptr, false},
        {"review.hideInk", "Hide Ink", "Review › Ink", "",
         R"~({"value"?: bool})~",
         always_available, nullptr, false},
    };
}

}  // namespace quiltavel::engine
