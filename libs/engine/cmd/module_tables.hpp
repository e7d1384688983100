#pragma once

// The descriptor tables of the command modules, each in the module's own order.

#include <vector>

#include "engine/registry/command_entry.hpp"

namespace quiltavel::engine {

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
