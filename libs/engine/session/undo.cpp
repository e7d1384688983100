#include "engine/cmd/autocorrect_lists.hpp"
#include "engine/session/session.hpp"

#include <algorithm>
#include <utility>

namespace quiltavel::engine {

void Session::push_undo(std::string_view label) {
    if (label == "Typing") {
        if (typing_merge_) return;
        typing_merge_ = true;
    } else {
        typing_merge_ = false;
    }
    undo_.push_back(std::make_shared<const UndoStep>(
        UndoStep{std::string(label), document, selection, typing_format, special_selection}));
    if (undo_.size() > kUndoLimit) {
        undo_.pop_front();
        ++dropped_steps_;
    }
    redo_.clear();
}

void Session::push_undo_snapshot(std::string_view label, doc::Document snapshot, Selection saved) {
    undo_.push_back(std::make_shared<const UndoStep>(
        UndoStep{std::string(label), std::move(snapshot), std::move(saved), typing_format, std::nullopt}));
    if (undo_.size() > kUndoLimit) {
        undo_.pop_front();
        ++dropped_steps_;
    }
    typing_merge_ = false;
}

void Session::install_snapshot_step(const UndoStep& step) {
    document = step.document;
    selection = step.selection;
    typing_format = step.typing_format;
    special_selection = step.special_selection;
}

bool Session::undo() {
    typing_merge_ = false;
    if (std::optional<AutoCorrectRecord> record = std::exchange(pending_autocorrect, std::nullopt)) {
        if (record->undo_stamp == undo_position()) autocorrect_undo_hook(autocorrect, *record);
    }
    if (undo_.empty()) return false;
    UndoStepPtr step = std::move(undo_.back());
    undo_.pop_back();
    auto replaced = std::make_shared<UndoStep>(
        UndoStep{step->label, std::move(document), std::move(selection), std::move(typing_format),
                 std::move(special_selection)});
    install_snapshot_step(*step);
    redo_.push_back(std::move(replaced));
    ++edit_counter;
    modified = true;
    return true;
}

bool Session::redo() {
    typing_merge_ = false;
    if (redo_.empty()) return false;
    UndoStepPtr step = std::move(redo_.back());
    redo_.pop_back();
    auto replaced = std::make_shared<UndoStep>(
        UndoStep{step->label, std::move(document), std::move(selection), std::move(typing_format),
                 std::move(special_selection)});
    install_snapshot_step(*step);
    undo_.push_back(std::move(replaced));
    ++edit_counter;
    modified = true;
    return true;
}

namespace {

bool undo_same_protection(const doc::Settings& a, const doc::Settings& b) {
    return a.protection == b.protection && a.protect_formatting == b.protect_formatting &&
           a.protect_hash == b.protect_hash;
}

}  // namespace

std::size_t Session::undo_steps(std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (document.settings.protection && !undo_.empty() &&
            !undo_same_protection(document.settings, undo_.back()->document.settings)) {
            break;
        }
        if (!undo()) break;
        ++done;
    }
    return done;
}

void Session::clear_history() {
    pending_autocorrect.reset();
    undo_.clear();
    redo_.clear();
    typing_merge_ = false;
}

SessionCheckpoint Session::checkpoint() const {
    SessionCheckpoint c;
    c.document = document;
    c.selection = selection;
    c.undo_len = undo_.size();
    c.dropped_steps = dropped_steps_;
    if (undo_.size() >= kUndoLimit - 3) c.oldest.assign(undo_.begin(), undo_.begin() + 4);
    c.redo = redo_;
    c.typing_merge = typing_merge_;
    c.join_next_command = join_next_command;
    c.modified = modified;
    return c;
}

void Session::restore_checkpoint(const SessionCheckpoint& c) {
    if (dropped_steps_ > c.dropped_steps) {
        const std::size_t back = std::min<std::uint64_t>(dropped_steps_ - c.dropped_steps, c.oldest.size());
        undo_.insert(undo_.begin(), c.oldest.begin(), c.oldest.begin() + static_cast<std::ptrdiff_t>(back));
    }
    dropped_steps_ = c.dropped_steps;
    pending_autocorrect.reset();
    document = c.document;
    selection = c.selection;
    object_selection.clear();
    if (undo_.size() > c.undo_len) undo_.resize(c.undo_len);
    redo_ = c.redo;
    typing_merge_ = c.typing_merge;
    join_next_command = c.join_next_command;
    ++edit_counter;
    modified = c.modified;
}

}  // namespace quiltavel::engine
