#include <exception>
#include <string>
#include <utility>

#include "engine/cmd/format_revisions.hpp"
#include "engine/cmd/params.hpp"
#include "engine/cmd/protect_compare.hpp"
#include "engine/cmd/protect_gate.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

bool dispatch_starts_with(std::string_view id, std::string_view prefix) { return id.substr(0, prefix.size()) == prefix; }

bool dispatch_is_history_command(std::string_view id) {
    return id == "edit.undo" || id == "edit.redo" || id == "edit.repeat";
}

bool dispatch_never_recorded(std::string_view id) {
    return dispatch_is_history_command(id) || id == "tools.macros" || id == "tools.recordMacro";
}

// What a failed editing command puts back.
struct DispatchRollback {
    doc::Document document;
    Selection selection;
    std::deque<UndoStepPtr> undo;
    std::vector<UndoStepPtr> redo;
    bool typing_merge = false;
    std::uint64_t dropped_steps = 0;
    std::optional<SpecialSelection> special_selection;
};

// The text of a word character's neighbourhood: letters, digits, apostrophe,
// underscore and every non-ASCII byte (the scripts beyond ASCII are letters
// here, as the word-being-typed record only has to notice that a word changed).
bool dispatch_is_word_byte(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\'' ||
           c == '-' || c >= 0x80;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> dispatch_word_at(std::string_view text, std::uint64_t off) {
    if (off == 0 || off > text.size() || !dispatch_is_word_byte(static_cast<unsigned char>(text[off - 1]))) {
        return std::nullopt;
    }
    std::uint64_t start = off;
    while (start > 0 && dispatch_is_word_byte(static_cast<unsigned char>(text[start - 1]))) --start;
    std::uint64_t end = off;
    while (end < text.size() && dispatch_is_word_byte(static_cast<unsigned char>(text[end]))) ++end;
    return std::pair{start, end};
}

}  // namespace

// Friend of Session: the parts of the dispatcher that reach its private history.
struct SessionDispatch {
    static DispatchRollback snapshot(const Session& s) {
        return DispatchRollback{s.document, s.selection, s.undo_, s.redo_, s.typing_merge_, s.dropped_steps_,
                                s.special_selection};
    }
    static void restore(Session& s, DispatchRollback&& r) {
        s.document = std::move(r.document);
        s.selection = std::move(r.selection);
        s.undo_ = std::move(r.undo);
        s.redo_ = std::move(r.redo);
        s.typing_merge_ = r.typing_merge;
        s.dropped_steps_ = r.dropped_steps;
        s.special_selection = std::move(r.special_selection);
    }
    static void clear_typing_merge(Session& s) { s.typing_merge_ = false; }
};

CommandResult Session::execute(std::string_view id, const nlohmann::json& args) {
    // 1-2. The one-shot join request, and our own hold on the registry.
    const bool join = std::exchange(join_next_command, false);
    const std::shared_ptr<const CommandRegistry> registry = registry_;

    // 3-4. Look-up and availability.
    const CommandEntry* entry = registry->find(id);
    if (entry == nullptr) return std::unexpected(CommandError::unknown_command(std::string(id)));
    if (const std::optional<std::string_view> reason = entry->available(*this)) {
        return std::unexpected(CommandError::not_available(std::string(id) + ": " + std::string(*reason)));
    }
    // Arguments nested beyond the limit are refused before anything copies or reads them.
    if (auto depth = check_argument_depth(args); !depth) return std::unexpected(depth.error());

    // 5. Editing restrictions.
    bool check_after = false;
    std::optional<std::map<std::string, doc::BlockList>> saved_building_blocks;
    if (entry->edits) {
        std::expected<bool, CommandError> gate = protection_gate(*this, id, args);
        if (!gate) return std::unexpected(gate.error());
        check_after = *gate;
        if (check_after && !building_blocks.empty()) saved_building_blocks = building_blocks;
        if (document.settings.protection && *document.settings.protection == "trackedChanges") {
            document.settings.track_changes = true;
        }
    }

    // 6-7. Macro recording and the command for repeat, before the handler runs.
    if (recording && !dispatch_never_recorded(id) &&
        (entry->edits || dispatch_starts_with(id, "caret.") || dispatch_starts_with(id, "select."))) {
        recording->steps.push_back(MacroStep{std::string(id), recorded_command_params(args)});
    }
    if (entry->edits && !dispatch_is_history_command(id)) {
        last_command = MacroStep{std::string(id), recorded_command_params(args)};
    }

    // 8. Typing, caret and selection commands end equation editing.
    if (equation && (dispatch_starts_with(id, "text.") || dispatch_starts_with(id, "caret.") ||
                     dispatch_starts_with(id, "select.") || dispatch_starts_with(id, "edit.paste"))) {
        doc::Pos after = equation->pos;
        after.off += 3;
        selection = Selection::collapsed(after);
        equation.reset();
    }

    // 9. The rollback snapshot of an editing command.
    std::optional<DispatchRollback> rollback;
    if (entry->edits) rollback = SessionDispatch::snapshot(*this);

    // 10. The undo step and the flags around it.
    if (entry->edits) {
        const bool typing = id == "text.insert" || id == "equation.type";
        if (!typing) typing_merge_ = false;
        if (!join || undo_.empty()) push_undo(typing ? std::string_view("Typing") : entry->label);
        if (id != "edit.cut" && id != "edit.paste" && id != "edit.pasteSpecial") pending_move.reset();
    } else {
        if (dispatch_starts_with(id, "caret.")) typing_merge_ = false;
        if (id == "edit.undo" || id == "edit.redo" || id == "edit.undoTo") pending_move.reset();
    }

    // 11. The selection before the handler.
    const Selection before = selection;

    // 12. The handler; a fault inside it becomes a failure of the command.
    CommandResult result = std::unexpected(CommandError::failed(""));
    if (entry->handler == nullptr) {
        result = std::unexpected(CommandError::failed("`" + std::string(id) + "` is not built yet"));
    } else {
        try {
            result = entry->handler(*this, args);
        } catch (const std::exception& fault) {
            result = std::unexpected(CommandError::failed(std::string(id) + " panicked: " + fault.what()));
        } catch (...) {
            result = std::unexpected(CommandError::failed(std::string(id) + " panicked: "));
        }
    }

    // 13. The protection check after an editing command.
    if (result && check_after && rollback && !protection_verify_changes(rollback->document, document, author)) {
        result = std::unexpected(CommandError::not_available(
            std::string(id) + ": only the editable regions of this protected document can change"));
    }

    // 14. Failure: everything the command touched goes back.
    if (!result) {
        pending_autocorrect.reset();
        if (rollback) SessionDispatch::restore(*this, std::move(*rollback));
        if (saved_building_blocks) building_blocks = std::move(*saved_building_blocks);
        last_error = result.error().display();
        return result;
    }

    // 15. Success of an editing command.
    if (entry->edits) {
        if (rollback) record_formatting_revisions(*this, id, rollback->document);
        ++edit_counter;
        modified = true;
        // Only what the command changed can have broken the block lists.
        if (rollback) {
            doc::normalize_blocks_changed(document, rollback->document);
        } else {
            doc::normalize_blocks(document);
        }
        const bool floating = dispatch_starts_with(id, "shape.") || dispatch_starts_with(id, "arrange.") ||
                              dispatch_starts_with(id, "picture.") || dispatch_starts_with(id, "draw.") ||
                              id == "insert.shape";
        if (floating && hooks.settle_floating_objects && hooks.settle_floating_objects(*this)) {
            ++edit_counter;
            modified = true;
        }
    }

    // 16-17. The selection made valid, and the bookkeeping around it.
    revalidate_selection();
    const bool selection_moved = !(selection == before);
    if (!entry->edits) {
        if (selection_moved) typing_merge_ = false;
    } else if (id != "edit.undo" && id != "edit.redo") {
        record_edit_position();
    }

    // 18. Headings collapsed in the outline view keep the caret out.
    if (hooks.outline_reveal_selection) hooks.outline_reveal_selection(*this, before);

    // 19. The multi-object selection.
    if (id != "arrange.ungroup" && id != "select.addObject" && (entry->edits || selection_moved)) {
        object_selection.clear();
    }

    // 20. The word being typed.
    if (dispatch_starts_with(id, "text.") && rollback) {
        const doc::Paragraph* now = document.paragraph(selection.focus.story, selection.focus.path);
        const doc::Paragraph* then = rollback->document.paragraph(selection.focus.story, selection.focus.path);
        const bool changed = (now == nullptr) != (then == nullptr) || (now && then && now->text != then->text);
        if (changed) {
            typed_word.reset();
            if (selection.is_collapsed() && now) {
                if (auto word = dispatch_word_at(now->text, selection.focus.off)) {
                    typed_word = TypedWord{selection.focus, word->first, word->second};
                }
            }
        }
    } else if (selection_moved) {
        typed_word.reset();
    }

    return result;
}

}  // namespace quiltavel::engine
