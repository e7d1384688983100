#include "engine/testing/test_commands.hpp"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/cmd/module_tables.hpp"
#include "engine/cmd/params.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine::test_commands {

namespace {

CommandResult test_insert_text(Session& session, const nlohmann::json& args) {
    auto text = required_str_param(args, "text");
    if (!text) return std::unexpected(text.error());
    const doc::CharProps props = session.typing_char_props();
    auto end = session.document.insert_text(session.selection.focus, *text, props);
    if (!end) return std::unexpected(CommandError::failed("the text could not be inserted"));
    session.selection = Selection::collapsed(*end);
    return selection_json(session);
}

CommandResult test_insert_char(Session& session, const nlohmann::json&) {
    auto end = session.document.insert_text(session.selection.focus, "a", doc::CharProps{});
    if (!end) return std::unexpected(CommandError::failed("the text could not be inserted"));
    session.selection = Selection::collapsed(*end);
    return selection_json(session);
}

CommandResult test_bold(Session& session, const nlohmann::json&) {
    const auto [a, b] = session.selection.ordered();
    const doc::CharChange change = [](doc::CharProps& props) { props.bold = true; };
    if (!session.document.format_range(a, b, change)) return std::unexpected(CommandError::failed("format failed"));
    return selection_json(session);
}

CommandResult test_caret_right(Session& session, const nlohmann::json&) {
    doc::Pos next = session.selection.focus;
    ++next.off;
    session.selection = Selection::collapsed(session.document.clamp_pos(next));
    return selection_json(session);
}

CommandResult test_nothing(Session&, const nlohmann::json&) { return nlohmann::json(nullptr); }

CommandResult test_fail_after_edit(Session& session, const nlohmann::json&) {
    (void)session.document.insert_text(session.selection.focus, "x", doc::CharProps{});
    session.document.add_media({1, 2, 3}, "png");
    doc::Style style;
    style.id = "Pasted";
    style.name = "Pasted";
    session.document.styles.styles.push_back(style);
    session.selection = Selection::collapsed(session.document.story_end(doc::StoryRef::body()));
    return std::unexpected(CommandError::failed("the paste failed"));
}

CommandResult test_throw(Session& session, const nlohmann::json&) {
    (void)session.document.insert_text(session.selection.focus, "x", doc::CharProps{});
    throw std::runtime_error("boom");
}

CommandResult test_throw_nothing(Session&, const nlohmann::json&) { throw 7; }

std::optional<std::string_view> test_picture_check(const Session&) { return "select a picture first"; }

CommandResult test_width(Session& session, const nlohmann::json& args) {
    auto width = finite_number_param(args, "width");
    if (!width) return std::unexpected(width.error());
    if (!*width) return std::unexpected(CommandError::bad_parameters("`width` (number) is required"));
    session.document.last_section.page_w = static_cast<float>(**width);
    return nlohmann::json(**width);
}

}  // namespace

std::vector<CommandEntry> test_command_rows() {
    return {
        {"text.insert", "Type Text", "Editing", "", R"({"text": string})", always_available, test_insert_text, true},
        {"test.insertChar", "Insert Character", "Editing", "", "{}", always_available, test_insert_char, true},
        {"format.bold", "Bold", "Home › Font", "Mod+B", "{}", always_available, test_bold, true},
        {"caret.right", "Right", "Navigation", "Right", "{}", always_available, test_caret_right, false},
        {"edit.copy", "Copy", "Home › Clipboard", "Mod+C", "{}", always_available, test_nothing, false},
        {"test.nothing", "Nothing", "Editing", "", "{}", always_available, test_nothing, false},
        {"test.failAfterEdit", "Fail", "Editing", "", "{}", always_available, test_fail_after_edit, true},
        {"test.throw", "Throw", "Editing", "", "{}", always_available, test_throw, true},
        {"test.throwNothing", "Throw Nothing", "Editing", "", "{}", always_available, test_throw_nothing, true},
        {"test.unavailable", "Unavailable", "Editing", "", "{}", test_picture_check, test_nothing, true},
        {"test.width", "Width", "Layout", "", R"({"width": pt})", always_available, test_width, true},
        {"test.notBuilt", "Not Built", "Editing", "", "{}", always_available, nullptr, true},
    };
}

std::shared_ptr<const CommandRegistry> test_command_registry() {
    std::vector<CommandEntry> rows = test_command_rows();
    // The tools rows bring repeat and macros.
    std::vector<CommandEntry> tools = tools_command_table();
    rows.insert(rows.end(), tools.begin(), tools.end());
    return std::make_shared<const CommandRegistry>(std::move(rows));
}

}  // namespace quiltavel::engine::test_commands
