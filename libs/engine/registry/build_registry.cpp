// The command catalogue: every module's descriptor table in its fixed order,
// with the registry's own rows, indexed by id.

#include <utility>
#include <vector>

#include "doc/connectors.hpp"
#include "doc/inline_object.hpp"
#include "engine/cmd/module_tables.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

// The object whose marker stands at a position (at the offset, or just before it).
const doc::InlineObject* registry_object_at_selection(const Session& session) {
    const doc::Pos& focus = session.selection.focus;
    const doc::Paragraph* para = session.document.paragraph(focus.story, focus.path);
    if (para == nullptr) return nullptr;
    if (const doc::InlineObject* at = para->object_at(focus.off)) return at;
    return focus.off >= 3 ? para->object_at(focus.off - 3) : nullptr;
}

std::optional<std::string_view> connector_selected_check(const Session& session) {
    const doc::InlineObject* object = registry_object_at_selection(session);
    const auto* shape = object ? object->get_if<doc::InlineObject::Shape>() : nullptr;
    if (shape != nullptr && doc::is_connector_kind(shape->kind)) return std::nullopt;
    return "select a connector first";
}

// Appends a module's rows in their order.
void registry_take(std::vector<CommandEntry>& list, std::vector<CommandEntry> table) {
    list.insert(list.end(), std::make_move_iterator(table.begin()), std::make_move_iterator(table.end()));
}

}  // namespace

CommandEntry select_column_entry() {
    return {"select.column", "Column Selection", "Editing › Selection", "Mod+Shift+F8",
            R"~({"anchor": Pos, "focus": Pos} | {"from": {"page": n, "x": pt, "y": pt}, "to": {"page": n, "x": pt, "y": pt}, "story"?: StoryRef} | {"on"?: bool} (no corners: toggle column selection mode, where the arrow keys extend the block))~",
            always_available, nullptr, false};
}

CommandEntry paste_special_entry() {
    return {"edit.pasteSpecial", "Paste Special", "Home › Clipboard › Paste", "Mod+Alt+V",
            R"~({"as"?: "formatted"|"rtf"|"html"|"picture"|"text", "text"?: string, "html"?: string, "rtf"?: string, "picture"?: base64})~",
            always_available, nullptr, true};
}

CommandEntry phonetic_entry() {
    return {"format.phonetic", "Phonetic Guide", "Home › Font", "",
            R"~({"ruby"?: string | null, "align"?: "center|distributeLetter|distributeSpace|left|right|rightVertical", "size"?: number, "offset"?: number})~",
            always_available, nullptr, true};
}

CommandEntry table_draw_entry() {
    return {"table.draw", "Draw Table", "Insert › Tables", "",
            R"~({"page": n, "x0": pt, "y0": pt, "x1": pt, "y1": pt, "story"?: StoryRef} (a pen stroke in page points, 0-based page: a rectangle at least 12 pt each way outside any table inserts a one-cell table of that size at the paragraph under its start; a straight vertical or horizontal line inside a table splits the cells it crosses there. In the app the button turns the pen on.))~",
            always_available, nullptr, true};
}

CommandEntry table_eraser_entry() {
    return {"table.eraser", "Eraser", "Table Layout › Draw", "",
            R"~({"page": n, "x": pt, "y": pt} (removes the border between two cells within 4 pt of the point: cells that make one rectangle merge, including cells merged down the same rows; otherwise the border is hidden along the whole edge. In the app the button turns the eraser on.))~",
            always_available, nullptr, true};
}

CommandEntry table_resize_drag_entry() {
    return {"table.resizeDrag", "Resize Table by Dragging", "Table Layout › Cell Size", "",
            R"~({"page": n, "x": pt, "y": pt, "toX": pt, "toY": pt, "shift"?: bool, "ctrl"?: bool, "reach"?: pt} (a mouse drag in page points, 0-based page, starting on a table border or the resize handle: a column border moves (the column to its right gives or takes the difference, so the table keeps its width; with ctrl the columns right of it share it in proportion; with shift, or on the table's right edge, only the column left of it changes); the table's left edge moves a left-aligned table's indent, the first column making up the difference (a centred or right-aligned table keeps its alignment: only the first column changes); with cells of the table selected, a border of theirs moves only in their rows; a row's bottom border sets that row's height; the handle just outside the bottom-right corner scales every column and the rows on that page. `reach` (default 3) is how near the start has to be.))~",
            always_available, nullptr, true};
}

CommandEntry file_options_entry() {
    return {"file.options", "Options", "File", "",
            R"~({"pane"?: "general|display|proofing|save|language|accessibility|advanced|agents", "author"?: string, "initials"?: string, "units"?: "inches|centimeters|millimeters|points|picas|auto" (auto: the region's), "region"?: string (a locale tag like pl-PL, saved: the paper File › New starts on, the default units and the decimal separator; auto: the system's), "typingReplacesSelection"?: bool, "insertKeyOvertype"?: bool, "overtype"?: bool, "marks"?: {"tabs"?: bool, "spaces"?: bool, "paragraphs"?: bool, "hidden"?: bool}, "checkSpelling"?: bool, "markGrammar"?: bool, "ignoreUppercase"?: bool, "ignoreNumbers"?: bool, "ignoreInternet"?: bool, "dictionariesFolder"?: string (a folder of Hunspell .aff/.dic files searched first, saved; auto: the system locations only), "addWords"?: [string], "removeWords"?: [string]} - with any setting it changes them and opens nothing; without, it opens File › Options (at `pane`). Returns the settings.)~",
            always_available, nullptr, false};
}

CommandEntry text_overtype_entry() {
    return {"text.overtype", "Overtype", "File › Options › Advanced", "",
            R"~({"value"?: bool (default: toggle)})~",
            always_available, nullptr, false};
}

CommandEntry shape_connect_entry() {
    return {"shape.connect", "Connect Shapes", "Shape Format › Insert Shapes", "",
            R"~({"start"?: end, "end"?: end}  end: {"path": [..], "off": n, "site"?: n} (glue to that body shape's connection site; nearest one when omitted) | {"x": pt, "y": pt, "page"?: n} (drag the end there: it glues to a shape's site within 12 pt, else stays free there) | null (unglue))~",
            connector_selected_check, nullptr, true};
}

CommandEntry review_restrict_entry() {
    return {"review.restrict", "Restrict Editing", "Review › Protect", "",
            R"~({"mode"?: "none|readOnly|comments|trackedChanges|forms" (start enforcing; "none" stops), "formatting"?: bool (limit formatting to unlocked styles), "lockedStyles"?: [style id or name] (the styles that can't be applied; every other style is unlocked), "password"?: string (set when enforcing; required to stop a password-protected document), "stop"?: bool, "exception"?: "add" (the selection stays editable for everyone) | "remove" (exceptions touching the selection) | "removeAll"} → state)~",
            always_available, nullptr, true};
}
CommandRegistry build_command_registry() {
    std::vector<CommandEntry> list;
    list.reserve(640);
    // The catalogue's fixed order. Modules whose tables are not in this
    // library yet (marked "absent") contribute no rows for now, so the
    // positions after the first of them are lower than in the full catalogue.
    registry_take(list, text_spec_table());
    // absent: caret_spec_table (24 rows)
    list.push_back(select_column_entry());
    // absent: edit_spec_table (29 rows)
    list.push_back(paste_special_entry());
    registry_take(list, format_spec_table());
    // absent: font_spec_table (4 rows)
    list.push_back(phonetic_entry());
    // absent: para_spec_table (57), lists_spec_table (3), inspector_spec_table (3),
    // view_spec_table (33), outline_spec_table (26)
    registry_take(list, insert_spec_table());
    registry_take(list, equation_spec_table());
    registry_take(list, page_spec_table());
    registry_take(list, table_command_table());
    // absent: table_style_spec_table (3 rows)
    list.push_back(table_draw_entry());
    list.push_back(table_eraser_entry());
    list.push_back(table_resize_drag_entry());
    // absent: table_select_spec_table (4), review_spec_table (27)
    registry_take(list, file_spec_table());
    list.push_back(file_options_entry());
    list.push_back(text_overtype_entry());
    // absent: design_spec_table (10), references_spec_table (11)
    registry_take(list, fields_spec_table());
    // absent: mailings_spec_table (19), citations_spec_table (12), index_spec_table (3)
    registry_take(list, objects_spec_table());
    registry_take(list, smart_art_spec_table());
    // absent: chart_spec_table (6)
    registry_take(list, draw_spec_table());
    registry_take(list, canvas_spec_table());
    // absent: wordart_spec_table (6)
    list.push_back(shape_connect_entry());
    registry_take(list, tools_command_table());
    // absent: templates_spec_table (8 rows)
    list.push_back(review_restrict_entry());
    // absent: read_aloud_spec_table (9), controls_spec_table (16)
    return CommandRegistry(std::move(list));
}

}  // namespace quiltavel::engine
