#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/cmd/module_tables.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine::build_registry_test {
namespace {

// "Mod", "Alt" and "Shift" each followed by "+", then one key.
bool registry_valid_shortcut_alternative(std::string_view text) {
    static const std::set<std::string_view> kNamedKeys = {
        "Enter", "Tab",  "Backspace", "Delete", "Insert", "Home", "End",    "PageUp",
        "PageDown", "Left", "Right", "Up", "Down", "Space", "Escape"};
    for (std::string_view modifier : {"Mod+", "Alt+", "Shift+"}) {
        if (text.substr(0, modifier.size()) == modifier) text.remove_prefix(modifier.size());
    }
    if (text.size() == 1) {
        const char c = text[0];
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view(",-.<=>[]").find(c) != std::string_view::npos;
    }
    if (kNamedKeys.count(text)) return true;
    if (text.size() >= 2 && text[0] == 'F') {
        const int n = std::stoi(std::string(text.substr(1)));
        return n >= 1 && n <= 12;
    }
    return false;
}

TEST(CommandCatalogue, RowsAreUniqueWellFormedAndInTheFixedOrder) {
    const CommandRegistry registry = build_command_registry();
    const auto& entries = registry.entries();
    // The modules built so far: text, format, insert, equation, page layout,
    // table, file, fields, objects, SmartArt, draw, drawing canvas and tools, with the
    // registry's ten own rows.
    ASSERT_EQ(entries.size(), 320u);
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CommandEntry& e = entries[i];
        SCOPED_TRACE(std::string(e.id));
        EXPECT_TRUE(ids.insert(e.id).second) << "repeated id";
        EXPECT_EQ(registry.find(e.id), &e);
        const std::size_t dot = e.id.find('.');
        ASSERT_NE(dot, std::string_view::npos);
        EXPECT_GT(dot, 0u);
        EXPECT_FALSE(e.label.empty());
        EXPECT_FALSE(e.ribbon_path.empty());
        // Every "›" separates two segments with one space on each side.
        for (std::size_t at = e.ribbon_path.find("›"); at != std::string_view::npos; at = e.ribbon_path.find("›", at + 1)) {
            ASSERT_GE(at, 1u);
            EXPECT_EQ(e.ribbon_path.substr(at - 1, 5), " › ");
        }
        EXPECT_FALSE(e.schema.empty());
        std::string_view shortcut = e.shortcut;
        while (!shortcut.empty()) {
            const std::size_t bar = shortcut.find(" / ");
            EXPECT_TRUE(registry_valid_shortcut_alternative(shortcut.substr(0, bar))) << e.shortcut;
            shortcut = bar == std::string_view::npos ? std::string_view() : shortcut.substr(bar + 3);
        }
    }
    const auto position_of = [&](std::string_view id) {
        return static_cast<std::size_t>(registry.find(id) - entries.data());
    };
    EXPECT_EQ(position_of("text.insert"), 0u);
    EXPECT_EQ(position_of("select.column"), 21u);
    EXPECT_EQ(position_of("edit.pasteSpecial"), 22u);
    EXPECT_EQ(position_of("format.bold"), 23u);
    EXPECT_EQ(position_of("format.phonetic"), 60u);
    // The own rows keep their order between the module tables.
    const std::vector<std::string_view> own = {"select.column", "edit.pasteSpecial", "format.phonetic", "table.draw",
                                               "table.eraser",  "table.resizeDrag",  "file.options",    "text.overtype",
                                               "shape.connect", "review.restrict"};
    for (std::size_t i = 1; i < own.size(); ++i) EXPECT_LT(position_of(own[i - 1]), position_of(own[i])) << own[i];
    EXPECT_EQ(position_of("table.draw") + 1, position_of("table.eraser"));
    EXPECT_EQ(position_of("file.options") + 1, position_of("text.overtype"));
    EXPECT_EQ(position_of("shape.connect") + 1, position_of("edit.repeat"));
    EXPECT_EQ(position_of("insert.canvas") + 5, position_of("shape.connect"));
    EXPECT_EQ(position_of("review.restrict"), entries.size() - 1);
    // "text.overtype" sits among the file rows although its id begins "text.".
    EXPECT_GT(position_of("text.overtype"), position_of("table.insertRowAbove"));
    EXPECT_EQ(position_of("file.options"), position_of("file.rename") + 23);
}

TEST(CommandCatalogue, OwnRowsCarryTheirFlagsAndTexts) {
    struct Case {
        CommandEntry entry;
        const char* label;
        const char* path;
        const char* shortcut;
        bool edits;
    };
    const Case cases[] = {
        {select_column_entry(), "Column Selection", "Editing › Selection", "Mod+Shift+F8", false},
        {paste_special_entry(), "Paste Special", "Home › Clipboard › Paste", "Mod+Alt+V", true},
        {phonetic_entry(), "Phonetic Guide", "Home › Font", "", true},
        {table_draw_entry(), "Draw Table", "Insert › Tables", "", true},
        {table_eraser_entry(), "Eraser", "Table Layout › Draw", "", true},
        {table_resize_drag_entry(), "Resize Table by Dragging", "Table Layout › Cell Size", "", true},
        {file_options_entry(), "Options", "File", "", false},
        {text_overtype_entry(), "Overtype", "File › Options › Advanced", "", false},
        {shape_connect_entry(), "Connect Shapes", "Shape Format › Insert Shapes", "", true},
        {review_restrict_entry(), "Restrict Editing", "Review › Protect", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry.id));
        EXPECT_EQ(c.entry.label, c.label);
        EXPECT_EQ(c.entry.ribbon_path, c.path);
        EXPECT_EQ(c.entry.shortcut, c.shortcut);
        EXPECT_EQ(c.entry.edits, c.edits);
    }
    EXPECT_EQ(text_overtype_entry().schema, R"({"value"?: bool (default: toggle)})");
    EXPECT_NE(shape_connect_entry().schema.find("}  end: {"), std::string_view::npos);
}

TEST(CommandCatalogue, TheFullSessionRefusesAndReportsUnbuiltCommands) {
    Session session(doc::Document::create());
    const CommandResult connect = session.execute("shape.connect", nlohmann::json::object());
    ASSERT_FALSE(connect);
    EXPECT_EQ(connect.error().display(), "not available: shape.connect: select a connector first");
    const doc::Document before = session.document;
    const CommandResult insert = session.execute("text.insert", {{"text", "a"}});
    ASSERT_FALSE(insert);
    EXPECT_EQ(insert.error().display(), "`text.insert` is not built yet");
    EXPECT_EQ(session.document, before);
    EXPECT_TRUE(session.undo_stack().empty());
    const CommandResult repeat = session.execute("edit.repeat", nlohmann::json::object());
    ASSERT_FALSE(repeat);
    // The failed command is still the one to repeat.
    EXPECT_EQ(repeat.error().display(), "`text.insert` is not built yet");
}

TEST(CommandCatalogue, TwoBuildsGiveIdenticalLists) {
    const CommandRegistry a = build_command_registry();
    const CommandRegistry b = build_command_registry();
    ASSERT_EQ(a.entries().size(), b.entries().size());
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
        EXPECT_EQ(a.entries()[i].id, b.entries()[i].id);
        EXPECT_EQ(a.entries()[i].schema, b.entries()[i].schema);
    }
}

TEST(CommandCatalogue, ToolsTableHasItsShortcutRows) {
    std::set<std::pair<std::string_view, std::string_view>> with_shortcut;
    for (const CommandEntry& e : tools_command_table()) {
        if (!e.shortcut.empty()) with_shortcut.emplace(e.id, e.shortcut);
    }
    EXPECT_EQ(with_shortcut, (std::set<std::pair<std::string_view, std::string_view>>{
                                 {"edit.repeat", "F4"},
                                 {"tools.macros", "Alt+F8"},
                                 {"tools.search", "Alt+Q"},
                                 {"insert.autoText", "Alt+F3"},
                                 {"layout.linkToPrevious", "Alt+Shift+R"},
                                 {"select.extend", "F8"}}));
    EXPECT_EQ(tools_command_table().size(), 43u);
}

}  // namespace
}  // namespace quiltavel::engine::build_registry_test
