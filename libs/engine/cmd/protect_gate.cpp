#include "engine/cmd/protect_gate.hpp"

#include <algorithm>
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "doc/control_marks.hpp"
#include "doc/permissions.hpp"
#include "engine/cmd/story_enumeration.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

bool gate_starts_with(std::string_view id, std::string_view prefix) { return id.substr(0, prefix.size()) == prefix; }

bool gate_iequals_ascii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// Removes Unicode white space at both ends (the ASCII and Latin-1 spaces and
// the spaces of the General Punctuation block).
std::string_view gate_trim(std::string_view text) {
    const auto space_len_at_start = [](std::string_view t) -> std::size_t {
        if (t.empty()) return 0;
        const auto c = static_cast<unsigned char>(t[0]);
        if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
        if (t.size() >= 2 && c == 0xC2 && (static_cast<unsigned char>(t[1]) == 0x85 || static_cast<unsigned char>(t[1]) == 0xA0)) return 2;
        if (t.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(t[1]) == 0x80) {
            const auto d = static_cast<unsigned char>(t[2]);
            if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
        }
        if (t.size() >= 3 && c == 0xE2 && static_cast<unsigned char>(t[1]) == 0x81 && static_cast<unsigned char>(t[2]) == 0x9F) return 3;
        if (t.size() >= 3 && c == 0xE3 && static_cast<unsigned char>(t[1]) == 0x80 && static_cast<unsigned char>(t[2]) == 0x80) return 3;
        if (t.size() >= 3 && c == 0xE1 && static_cast<unsigned char>(t[1]) == 0x9A && static_cast<unsigned char>(t[2]) == 0x80) return 3;
        return 0;
    };
    while (std::size_t n = space_len_at_start(text)) text.remove_prefix(n);
    // From the end: find the last character that is not a space.
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            if (text.size() >= n && space_len_at_start(text.substr(text.size() - n)) == n) {
                text.remove_suffix(n);
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

CommandError gate_refuse(std::string_view id, std::string_view message) {
    return CommandError::not_available(std::string(id) + ": " + std::string(message));
}

bool gate_has_fillable_control(const doc::Document& document) {
    for (const doc::StoryRef& story : all_story_refs(document, doc::StoryRef::body())) {
        for (const doc::ControlRange& range : document.content_controls(story)) {
            if (range.control.lock == doc::ControlLock::Unlocked || range.control.lock == doc::ControlLock::SdtLocked) {
                return true;
            }
        }
    }
    return false;
}

bool gate_is_direct_formatting(std::string_view id, const nlohmann::json& args) {
    if (gate_starts_with(id, "format.")) {
        return id != "format.state" && id != "format.changeCase" && id != "format.fontDialog";
    }
    if (gate_starts_with(id, "para.")) return id != "para.dialog" && id != "para.sort";
    for (std::string_view prefix : {"styles.create", "styles.modify", "styles.update", "styles.delete"}) {
        if (gate_starts_with(id, prefix)) return true;
    }
    static constexpr std::array<std::string_view, 13> kTableAndOther = {
        "table.borders",     "table.shading",    "table.newStyle",     "table.rowHeight",    "table.cellAlign",
        "table.properties",  "table.cellMargins", "table.modifyStyle", "table.deleteStyle", "table.borderPainter",
        "table.textDirection", "edit.pasteFormat", "tools.updateStyles"};
    if (std::find(kTableAndOther.begin(), kTableAndOther.end(), id) != kTableAndOther.end()) return true;
    if (id == "tools.attachTemplate" && args.is_object()) {
        const auto update = args.find("update");
        return update != args.end() && update->is_boolean() && update->get<bool>();
    }
    return false;
}

}  // namespace

bool user_may_edit_range(const doc::PermRange& range, std::string_view user) {
    if (doc::is_everyone_group(range.group)) return true;
    return !range.editor.empty() && gate_iequals_ascii(range.editor, gate_trim(user));
}

bool user_has_editable_range(const Session& session) {
    for (const doc::PermRange& range : session.document.permission_ranges()) {
        if (user_may_edit_range(range, session.author)) return true;
    }
    return false;
}

bool is_comment_command(std::string_view id) {
    return gate_starts_with(id, "review.") && (id.find("Comment") != std::string_view::npos || id == "review.reply");
}

std::expected<bool, CommandError> protection_gate(Session& session, std::string_view id, const nlohmann::json& args) {
    const doc::Settings& settings = session.document.settings;
    // 1-2. Unprotected documents, and the commands that stay open.
    if (!settings.protection) return false;
    if (id == "review.restrict" || id == "edit.undo" || id == "edit.redo" || gate_starts_with(id, "file.")) return false;
    const auto has_member = [&](std::string_view key) { return args.is_object() && args.contains(key); };

    // 3. Content-control locks.
    const bool lock_members = has_member("lockEdit") || has_member("lockDelete");
    if (id == "developer.properties" && lock_members) {
        return std::unexpected(gate_refuse(id, "stop protection before changing a content control's locks"));
    }
    const std::string& mode = *settings.protection;

    // 4. Content controls under form filling.
    if (mode == "forms") {
        if (id == "developer.removeControl") {
            return std::unexpected(gate_refuse(id, "stop protection before removing a content control"));
        }
        if (id == "developer.buildingBlock") {
            return std::unexpected(gate_refuse(id, "stop protection before inserting a content control"));
        }
        if (id == "developer.properties") {
            return std::unexpected(gate_refuse(id, "stop protection before changing a content control's properties"));
        }
        for (std::string_view insert : {"developer.picture", "developer.richText", "developer.checkBox",
                                        "developer.comboBox", "developer.dropDown", "developer.plainText",
                                        "developer.datePicker", "developer.repeatingSection"}) {
            if (id == insert) return std::unexpected(gate_refuse(id, "stop protection before inserting a content control"));
        }
    }

    // 5. Formatting limited to the unlocked styles.
    if (settings.protect_formatting) {
        std::optional<std::string> named;
        if (id == "para.style" || id == "table.style" || id == "format.charStyle") {
            if (args.is_object()) {
                const auto style = args.find("style");
                if (style != args.end() && style->is_string()) named = style->get<std::string>();
            }
        } else if (id == "para.normal") {
            named = "Normal";
        } else if (id == "para.heading1") {
            named = "Heading1";
        } else if (id == "para.heading2") {
            named = "Heading2";
        } else if (id == "para.heading3") {
            named = "Heading3";
        }
        if (named) {
            for (const doc::Style& style : session.document.styles.styles) {
                if (style.locked && (style.id == *named || gate_iequals_ascii(style.name, *named))) {
                    return std::unexpected(
                        gate_refuse(id, "the style " + nlohmann::json(*named).dump() + " is locked in this document"));
                }
            }
        } else if (gate_is_direct_formatting(id, args)) {
            return std::unexpected(gate_refuse(id, "formatting is limited to the document's styles"));
        }
    }

    // 6. The mode.
    if (mode == "forms") {
        if (gate_has_fillable_control(session.document)) return true;
        return std::unexpected(gate_refuse(id, "the document is protected (read only)"));
    }
    if (mode == "readOnly") {
        if (user_has_editable_range(session)) return true;
        return std::unexpected(gate_refuse(id, "the document is protected (read only)"));
    }
    if (mode == "comments") {
        if (is_comment_command(id)) return false;
        if (user_has_editable_range(session)) return true;
        return std::unexpected(gate_refuse(id, "only comments are allowed in this document"));
    }
    if (mode == "trackedChanges") {
        for (std::string_view refused :
             {"review.trackChanges", "review.acceptAll", "review.rejectAll", "review.accept", "review.reject"}) {
            if (id == refused) return std::unexpected(gate_refuse(id, "changes to this document are tracked"));
        }
    }
    return false;
}

}  // namespace quiltavel::engine
