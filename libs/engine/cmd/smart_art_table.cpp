// The descriptor table of the smart art commands, in the module's order. Their
// handlers are not in the library yet: the dispatcher answers each with
// "`{id}` is not built yet" until the module lands.

#include "engine/cmd/module_tables.hpp"

namespace quiltavel::engine {

std::vector<CommandEntry> smart_art_spec_table() {
    return {
        {"insert.smartArt", "SmartArt", "Insert › Illustrations", "",
         R"~({"layout"?: "basicList|process|cycle|hierarchy|pyramid|radial|matrix|venn", "items"?: [string | {"text": string, "level"?: 0-7}], "colors"?: "accent1…accent6|colorful", "width"?: pt, "height"?: pt} (no items: sample items for the layout))~",
         always_available, nullptr, true},
        {"smartArt.items", "Edit Items", "SmartArt Design › Create Graphic", "",
         R"~({"items": [string | {"text": string, "level"?: 0-7}]} (replaces the outline))~",
         always_available, nullptr, true},
        {"smartArt.textPane", "Text Pane", "SmartArt Design › Create Graphic", "",
         R"~({"value"?: bool} (no value: show or hide the Text Pane))~",
         always_available, nullptr, false},
        {"smartArt.addShape", "Add Shape", "SmartArt Design › Create Graphic", "",
         R"~({"after"?: item index (default: the last), "text"?: string, "below"?: bool (a sub-item instead of the next item)})~",
         always_available, nullptr, true},
        {"smartArt.promote", "Promote", "SmartArt Design › Create Graphic", "",
         R"~({"index"?: item index (default: the last)} (the item and the items under it move up a level))~",
         always_available, nullptr, true},
        {"smartArt.demote", "Demote", "SmartArt Design › Create Graphic", "",
         R"~({"index"?: item index (default: the last)} (the item and the items under it move down a level))~",
         always_available, nullptr, true},
        {"smartArt.layout", "Change Layout", "SmartArt Design › Layouts", "",
         R"~({"layout": "basicList|process|cycle|hierarchy|pyramid|radial|matrix|venn"})~",
         always_available, nullptr, true},
        {"smartArt.colors", "Change Colors", "SmartArt Design › SmartArt Styles", "",
         R"~({"variant": "accent1|accent2|accent3|accent4|accent5|accent6|colorful"})~",
         always_available, nullptr, true},
        {"smartArt.reset", "Reset Graphic", "SmartArt Design › Reset", "",
         R"~({} (back to the default colours; the items and layout stay))~",
         always_available, nullptr, true},
    };
}

}  // namespace quiltavel::engine
