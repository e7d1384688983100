#pragma once

// The descriptor tables of the command modules, each in the module's own order.

#include <vector>

#include "engine/registry/command_entry.hpp"

namespace quiltavel::engine {

// 21 rows.
std::vector<CommandEntry> text_spec_table();
// 37 rows.
std::vector<CommandEntry> format_spec_table();
// 17 rows.
std::vector<CommandEntry> page_spec_table();
// 33 rows.
std::vector<CommandEntry> insert_spec_table();
// 21 rows.
std::vector<CommandEntry> equation_spec_table();
// 35 rows.
std::vector<CommandEntry> table_command_table();
// 9 rows.
std::vector<CommandEntry> fields_spec_table();
// 40 rows.
std::vector<CommandEntry> objects_spec_table();
// 17 rows.
std::vector<CommandEntry> draw_spec_table();

// 23 rows.
std::vector<CommandEntry> file_spec_table();
// 9 rows.
std::vector<CommandEntry> smart_art_spec_table();

// 5 rows.
std::vector<CommandEntry> canvas_spec_table();

// Repeat, macros, AutoCorrect, customisation, comparison, versions and the
// other tools commands (43 rows).
std::vector<CommandEntry> tools_command_table();

// The registry's own rows, each appended at its place in the catalogue.
CommandEntry select_column_entry();
CommandEntry paste_special_entry();
CommandEntry phonetic_entry();
CommandEntry table_draw_entry();
CommandEntry table_eraser_entry();
CommandEntry table_resize_drag_entry();
CommandEntry file_options_entry();
CommandEntry text_overtype_entry();
CommandEntry shape_connect_entry();
CommandEntry review_restrict_entry();

}  // namespace quiltavel::engine
