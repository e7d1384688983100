// The descriptor table of the fields commands, in the module's order. Their
// handlers are not in the library yet: the dispatcher answers each with
// "`{id}` is not built yet" until the module lands.

#include "engine/cmd/module_tables.hpp"

namespace quiltavel::engine {

std::vector<CommandEntry> fields_spec_table() {
    return {
        {"view.fieldCodes", "Field Codes", "View › Show", "Alt+F9",
         R"~({"value"?: bool})~",
         always_available, nullptr, false},
        {"fields.toggleCode", "Toggle Field Codes", "Insert › Text › Quick Parts", "Shift+F9",
         R"~({})~",
         always_available, nullptr, true},
        {"fields.setCode", "Edit Field Code", "Insert › Text › Quick Parts", "",
         R"~({"code": string})~",
         always_available, nullptr, true},
        {"fields.unlink", "Unlink Fields", "Insert › Text › Quick Parts", "Mod+Shift+F9",
         R"~({})~",
         always_available, nullptr, true},
        {"fields.lock", "Lock Fields", "Insert › Text › Quick Parts", "Mod+F11",
         R"~({})~",
         always_available, nullptr, true},
        {"fields.unlock", "Unlock Fields", "Insert › Text › Quick Parts", "Mod+Shift+F11",
         R"~({})~",
         always_available, nullptr, true},
        {"fields.next", "Next Field", "Insert › Text › Quick Parts", "Alt+F1",
         R"~({})~",
         always_available, nullptr, false},
        {"fields.previous", "Previous Field", "Insert › Text › Quick Parts", "Shift+F11 / Alt+Shift+F1",
         R"~({})~",
         always_available, nullptr, false},
        {"fields.selected", "Selected Fields", "Insert › Text › Quick Parts", "",
         R"~({})~",
         always_available, nullptr, false},
    };
}

}  // namespace quiltavel::engine
