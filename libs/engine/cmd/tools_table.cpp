// The tools module: its descriptor table, and the handlers of repeat and macros.

#include <cstddef>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/cmd/module_tables.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

// Most steps of one macro that a run considers.
constexpr std::size_t kMacroRunLimit = 10'000;

std::optional<MacroStep> macro_step_from_json(const nlohmann::json& element) {
    if (!element.is_object()) return std::nullopt;
    const auto command = element.find("command");
    if (command == element.end() || !command->is_string()) return std::nullopt;
    const auto params = element.find("params");
    return MacroStep{command->get<std::string>(), params == element.end() ? nlohmann::json::object() : *params};
}

std::vector<MacroStep> macro_steps_from_json(const nlohmann::json& steps) {
    std::vector<MacroStep> out;
    out.reserve(steps.size());
    for (const nlohmann::json& element : steps) {
        if (std::optional<MacroStep> step = macro_step_from_json(element)) out.push_back(std::move(*step));
    }
    return out;
}

nlohmann::json macros_listing(const Session& session) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, steps] : session.macros) {
        nlohmann::json list = nlohmann::json::array();
        for (const MacroStep& step : steps) list.push_back(step.to_json());
        out[name] = std::move(list);
    }
    return out;
}

CommandResult edit_repeat_command(Session& session, const nlohmann::json&) {
    if (!session.last_command) return std::unexpected(CommandError::failed("nothing to repeat"));
    const MacroStep step = *session.last_command;
    return session.execute(step.command, step.params);
}

CommandResult tools_record_macro_command(Session& session, const nlohmann::json& args) {
    std::optional<MacroRecording> running = std::exchange(session.recording, std::nullopt);
    if (!running) {
        std::string name = "Macro1";
        if (args.is_object()) {
            const auto member = args.find("name");
            if (member != args.end() && member->is_string()) name = member->get<std::string>();
        }
        session.recording = MacroRecording{name, {}};
        return nlohmann::json{{"recording", true}, {"name", std::move(name)}};
    }
    const std::size_t count = running->steps.size();
    session.macros.insert_or_assign(running->name, std::move(running->steps));
    return nlohmann::json{{"recording", false}, {"saved", running->name}, {"steps", count}};
}

CommandResult tools_macros_command(Session& session, const nlohmann::json& args) {
    if (args.is_object() && !args.empty()) {
        if (const auto define = args.find("define"); define != args.end()) {
            std::string name = "Macro";
            std::vector<MacroStep> steps;
            if (define->is_object()) {
                if (const auto n = define->find("name"); n != define->end() && n->is_string()) name = n->get<std::string>();
                if (const auto s = define->find("steps"); s != define->end() && s->is_array()) steps = macro_steps_from_json(*s);
            }
            session.macros.insert_or_assign(std::move(name), std::move(steps));
        }
        if (const auto del = args.find("delete"); del != args.end() && del->is_string()) {
            session.macros.erase(del->get<std::string>());
        }
        if (const auto run = args.find("run"); run != args.end() && run->is_string()) {
            const std::string name = run->get<std::string>();
            const auto found = session.macros.find(name);
            if (found == session.macros.end()) {
                return std::unexpected(CommandError::bad_parameters("no macro `" + name + "`"));
            }
            // A copy: the steps may define or delete macros while they run.
            const std::vector<MacroStep> steps = found->second;
            const std::size_t considered = std::min(steps.size(), kMacroRunLimit);
            for (std::size_t i = 0; i < considered; ++i) {
                if (steps[i].command == "tools.macros") continue;
                CommandResult step = session.execute(steps[i].command, steps[i].params);
                if (!step) return step;
            }
            return nlohmann::json{{"ran", name}, {"steps", steps.size()}};
        }
    }
    return macros_listing(session);
}

CommandResult review_editor_command(Session& session, const nlohmann::json& args) {
    return session.execute("review.spelling", args);
}

}  // namespace

std::vector<CommandEntry> tools_command_table() {
    return {
        {"edit.repeat", "Repeat", "Quick Access Toolbar", "F4",
         R"~({})~",
         always_available, edit_repeat_command, false},
        {"tools.recordMacro", "Record Macro", "View › Macros", "",
         R"~({"name"?: string} (call again to stop))~",
         always_available, tools_record_macro_command, false},
        {"tools.macros", "Macros", "View › Macros", "Alt+F8",
         R"~({"run"?: name, "define"?: {"name": string, "steps": [{"command", "params"}]}, "delete"?: name})~",
         always_available, tools_macros_command, false},
        {"tools.autocorrect", "AutoCorrect Options", "File › Options › Proofing", "",
         R"~({"enabled"?: bool (all of AutoCorrect), "replaceText"|"twoInitialCaps"|"capSentences"|"capCells"|"capDays"|"capsLock"|"smartQuotes"|"fractions"|"ordinals"|"dashes"|"links"|"bullets"|"numbering"|"borderLines"?: bool, "autoAddFirstLetter"|"autoAddInitialCaps"?: bool (Automatically add words to the exception lists when an automatic capital is undone; default true), "add"?: {"from": string, "to": string} (adds or replaces an entry), "delete"?: string (an entry's "from", built in or added), "addException"?: string, "deleteException"?: string, "addInitialCapsException"?: string (keeps TWo INitial CApitals, like "IDs"), "deleteInitialCapsException"?: string} → options, entries and exceptions)~",
         always_available, nullptr, false},
        {"tools.customizeKeyboard", "Customize Keyboard", "File › Options", "",
         R"~({"command"?: id (its keys), "key"?: "Mod+Shift+K" (the command it runs), "assign"?: {"command": id, "key": string}, "remove"?: {"command": id, "key": string}, "reset"?: true (built-in keys only)} → {custom: {assigned: {key: id}, removed: [key]}, …}; no params opens the dialog)~",
         always_available, nullptr, false},
        {"tools.customizeRibbon", "Customize Ribbon", "File › Options", "",
         R"~({"hide"?: tab, "show"?: tab, "newTab"?: {"name"?, "after"?: tab}, "newGroup"?: {"tab", "name"?}, "add"?: {"tab", "group", "command", "after"?: id}, "remove"?: {"tab", "group"?, "command"?}, "rename"?: {"tab", "group"?, "to"}, "move"?: {"tab", "group"?, "command"?, "by": int}, "qatAdd"?: id, "qatRemove"?: id, "qatMove"?: {"command", "by": int}, "reset"?: true | "ribbon" | "qat", "layout"?: object} → {tabs: [{name, custom?, hidden?, groups?: [{name, commands}]}], qat: [id]}; only custom tabs and groups can be renamed or removed (built-in tabs can be hidden and moved); no params opens the dialog)~",
         always_available, nullptr, false},
        {"tools.search", "Search", "Title Bar", "Alt+Q",
         R"~({"query"?: string} → {matches: [{id, label, location, shortcut}]} (every word of the query in the label, location or id; at most 50); no query opens the Search box)~",
         always_available, nullptr, false},
        {"review.compare", "Compare", "Review › Compare", "",
         R"~({"path"?: string (revised document), "text"?: string (revised text), "original"?: string (original document; default: this one), "author"?: string (label changes with), "caseChanges"?: bool, "whiteSpace"?: bool, "formatting"?: bool (default true: differences count), "level"?: "word|character", "showIn"?: "original|revised|new" (revised/new: an untitled document), "moves"|"comments"|"tables"|"headersFooters"|"footnotes"|"textBoxes"|"fields"?: bool (accepted; not honoured yet except tables, always compared)})~",
         always_available, nullptr, true},
        {"review.combine", "Combine", "Review › Compare", "",
         R"~({"path"?: string (revised document), "text"?: string (revised text), "original"?: string (original document; default: this one), "author"?: string (label changes with), "caseChanges"?: bool, "whiteSpace"?: bool, "formatting"?: bool (default true: differences count), "level"?: "word|character", "showIn"?: "original|revised|new" (revised/new: an untitled document), "moves"|"comments"|"tables"|"headersFooters"|"footnotes"|"textBoxes"|"fields"?: bool (accepted; not honoured yet except tables, always compared)})~",
         always_available, nullptr, true},
        {"file.accessibility", "Check Accessibility", "Review › Accessibility", "",
         R"~({})~",
         always_available, nullptr, false},
        {"file.inspect", "Inspect Document", "File › Info", "",
         R"~({"remove"?: ["comments", "revisions", "properties", "hidden", "headers"]} → {found: {comments, revisions, properties, hiddenText, hiddenCount, hidden: [{story: "body|header|footer|footnote|endnote|comment|textBox", part?, text}] (at most 1000), truncated, unsupported: [{story, object: "table|opaque", ..}] (hidden text not inspected: table styles, verbatim objects), headers}, removed, residual: [..] (hidden text a removal couldn't reach), removedNotes: [{kind, part, text}] (notes whose hidden reference was removed)}; whole hidden paragraphs go with their marks)~",
         always_available, nullptr, true},
        {"file.protect", "Protect Document", "File › Info", "",
         R"~({"mode": "none|readOnly|comments|trackedChanges"})~",
         always_available, nullptr, true},
        {"file.versions", "Version History", "File › Info", "",
         R"~({"save"?: label, "restore"?: index})~",
         always_available, nullptr, false},
        {"file.recover", "Recover Unsaved Documents", "File › Info", "",
         R"~({"restore"?: recoveryId, "discard"?: recoveryId, "refresh"?: true}; desktop only; returns {enabled,busy,documents,error}; restore loads asynchronously without a file path)~",
         always_available, nullptr, false},
        {"file.newFromTemplate", "New from Template", "File › New", "",
         R"~({"path": string})~",
         always_available, nullptr, false},
        {"file.saveTemplate", "Save as Template", "File › Save As", "",
         R"~({"path": string})~",
         always_available, nullptr, false},
        {"file.autosave", "AutoSave", "Quick Access Toolbar", "",
         R"~({})~",
         always_available, nullptr, false},
        {"file.compatibility", "Check Compatibility", "File › Info", "",
         R"~({})~",
         always_available, nullptr, false},
        {"file.share", "Share", "File", "",
         R"~({})~",
         always_available, nullptr, false},
        {"insert.quickParts", "Quick Parts", "Insert › Text", "",
         R"~({"save"?: name (from the selection), "in"?: "document" (save into the document's own building blocks, kept in its file; else this session's), "insert"?: name, "delete"?: name} → {"parts": names (this session's, then the document's Quick Parts), "document": the document's Quick Parts})~",
         always_available, nullptr, true},
        {"insert.autoText", "AutoText", "Insert › Text › Quick Parts", "Alt+F3",
         R"~({"save"?: name, "in"?: "document", "insert"?: name, "delete"?: name} → {"parts": names, "document": the document's AutoText})~",
         always_available, nullptr, true},
        {"insert.docProperty", "Document Property", "Insert › Text › Quick Parts", "",
         R"~({"name": "Title|Author|Subject|Keywords|Comments|Category"})~",
         always_available, nullptr, true},
        {"insert.signatureLine", "Signature Line", "Insert › Text", "",
         R"~({"signer"?: string, "title"?: string})~",
         always_available, nullptr, true},
        {"insert.object", "Object", "Insert › Text", "",
         R"~({"path": string})~",
         always_available, nullptr, true},
        {"insert.spreadsheet", "Spreadsheet Table", "Insert › Tables", "",
         R"~({"csv"?: string})~",
         always_available, nullptr, true},
        {"layout.linkToPrevious", "Link to Previous", "Header & Footer › Navigation", "Alt+Shift+R",
         R"~({"footer"?: bool})~",
         always_available, nullptr, true},
        {"hf.next", "Next Section", "Header & Footer › Navigation", "",
         R"~({})~",
         always_available, nullptr, false},
        {"hf.previous", "Previous Section", "Header & Footer › Navigation", "",
         R"~({})~",
         always_available, nullptr, false},
        {"hf.position", "Header/Footer Position", "Header & Footer › Position", "",
         R"~({"header"?: pt, "footer"?: pt})~",
         always_available, nullptr, true},
        {"table.cellMargins", "Cell Margins", "Table Layout › Alignment", "",
         R"~({"top"?, "left"?, "bottom"?, "right"? (pt)})~",
         always_available, nullptr, true},
        {"table.borderPainter", "Border Painter", "Table Design › Borders", "",
         R"~({})~",
         always_available, nullptr, true},
        {"para.setNumberingValue", "Set Numbering Value", "Home › Paragraph › Numbering", "",
         R"~({"value": n})~",
         always_available, nullptr, true},
        {"para.defineBullet", "Define New Bullet", "Home › Paragraph › Bullets", "",
         R"~({"char": string})~",
         always_available, nullptr, true},
        {"para.defineNumber", "Define New Number Format", "Home › Paragraph › Numbering", "",
         R"~({"format": "decimal|upperRoman|lowerLetter…", "text"?: "%1.", "start"?: n})~",
         always_available, nullptr, true},
        {"review.language", "Language", "Review › Language", "",
         R"~({"lang"?: "en-US|en-GB|pl-PL|fr-FR|…" (BCP 47; default en-US), "noProof"?: bool, "detect"?: bool (detect language automatically, a preference), "default"?: bool (also the document's default language)})~",
         always_available, nullptr, true},
        {"review.showMarkup", "Show Markup", "Review › Tracking", "",
         R"~({})~",
         always_available, nullptr, false},
        {"review.editor", "Editor", "Home › Editor", "",
         R"~({})~",
         always_available, review_editor_command, false},
        {"select.similar", "Select Text with Similar Formatting", "Home › Editing › Select", "",
         R"~({})~",
         always_available, nullptr, false},
        {"select.extend", "Extend Selection", "Editing › Selection", "F8",
         R"~({})~",
         always_available, nullptr, false},
        {"design.effects", "Effects", "Design › Document Formatting", "",
         R"~({})~",
         always_available, nullptr, true},
        {"view.immersive", "Immersive Reader", "View › Immersive", "",
         R"~({})~",
         always_available, nullptr, false},
        {"view.vertical", "Vertical", "View › Page Movement", "",
         R"~({})~",
         always_available, nullptr, false},
        {"view.sideToSide", "Side to Side", "View › Page Movement", "",
         R"~({})~",
         always_available, nullptr, false},
    };
}

}  // namespace quiltavel::engine
