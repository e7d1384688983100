#pragma once

// The editing session around the one open document: the document, its
// selection, the undo history, the command registry and dispatcher, the
// cached layout and the small states that commands share.

#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "engine/prefs/locale.hpp"
#include "engine/prefs/autocorrect_prefs.hpp"
#include "engine/registry/command_entry.hpp"
#include "engine/session/command_error.hpp"
#include "engine/session/secret_string.hpp"
#include "engine/session/selection.hpp"
#include "engine/session/view_state.hpp"

namespace quiltavel::layout {
class LayoutState;
struct LayoutResult;
}  // namespace quiltavel::layout

namespace quiltavel::engine {

// One step of the undo history: the whole document as it was before a
// command (its block lists share their blocks with the live document).
struct UndoStep {
    std::string label;
    doc::Document document;
    Selection selection;
    std::optional<doc::CharProps> typing_format;
    std::optional<SpecialSelection> special_selection;
};
using UndoStepPtr = std::shared_ptr<const UndoStep>;

// Most undo steps the history keeps.
inline constexpr std::size_t kUndoLimit = 500;

// A recorded command: id and arguments without passwords.
struct MacroStep {
    std::string command;
    nlohmann::json params;

    nlohmann::json to_json() const { return {{"command", command}, {"params", params}}; }
};

struct MacroRecording {
    std::string name;
    std::vector<MacroStep> steps;
};

// What an automatic correction while typing changed, kept until the next
// command so that undoing it can teach the exception lists.
struct AutoCorrectRecord {
    doc::StoryRef story;
    doc::BlockPath path;
    std::uint64_t word_start = 0;
    std::string abbreviation;       // the abbreviation before a capitalised word
    std::string initial_caps_word;  // the letters of an initial-capitals fix
    std::uint64_t undo_stamp = 0;   // the history position of the correction
};

// A state the dialog host can return to.
struct SessionCheckpoint {
    doc::Document document;
    Selection selection;
    std::size_t undo_len = 0;
    std::uint64_t dropped_steps = 0;
    std::vector<UndoStepPtr> oldest;
    std::vector<UndoStepPtr> redo;
    bool typing_merge = false;
    bool join_next_command = false;
    bool modified = false;
};

// The display options of tracked changes that the layout of the view reads.
struct MarkupOptions {
    bool comments = true;
    bool insertions_deletions = true;
    std::string delete_mark = "strikethrough";  // "hidden" leaves deletions out
    std::string move_from_mark = "doubleStrikethrough";
    std::string balloons = "none";  // "revisions" puts deletions in balloons
    bool track_formatting = true;
};

enum class MeasurementUnit : std::uint8_t { Inches = 0, Centimeters = 1, Millimeters = 2, Points = 3, Picas = 4, Auto = 5 };

// Calls that the dispatcher makes after or around commands and that belong
// to command modules; each is a plain function that the module installs.
// While a module is absent its hook does nothing.
struct SessionHooks {
    // Floating objects settled after shape, arrange, picture and draw commands; true when changed.
    bool (*settle_floating_objects)(class Session&) = nullptr;
    // The caret kept out of headings collapsed in the outline view.
    void (*outline_reveal_selection)(class Session&, const Selection& before) = nullptr;
    // DATE and TIME fields refreshed in an opened document.
    void (*refresh_date_time_fields)(doc::Document&) = nullptr;
    // The matches of the current search.
    std::vector<std::pair<doc::Pos, doc::Pos>> (*search_matches)(const class Session&) = nullptr;
};

class Session {
public:
    // A session around `document` with the full command registry.
    explicit Session(doc::Document document);
    // A session with a registry of the caller's (previews and tests).
    Session(doc::Document document, std::shared_ptr<const CommandRegistry> registry);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- the dispatcher (execute.cpp) ----

    // Runs the command `id` with `args`: look-up, availability, argument
    // checks, protection, recording, undo step, handler, rollback on failure.
    CommandResult execute(std::string_view id, const nlohmann::json& args);

    // ---- undo history (undo.cpp) ----

    void push_undo(std::string_view label);
    void push_undo_snapshot(std::string_view label, doc::Document document, Selection selection);
    bool undo();
    bool redo();
    std::size_t undo_steps(std::size_t count);
    void clear_history();
    SessionCheckpoint checkpoint() const;
    void restore_checkpoint(const SessionCheckpoint& checkpoint);
    // The history position of the newest step: undo length plus dropped steps.
    std::uint64_t undo_position() const { return undo_.size() + dropped_steps_; }

    const std::deque<UndoStepPtr>& undo_stack() const { return undo_; }
    const std::vector<UndoStepPtr>& redo_stack() const { return redo_; }
    std::uint64_t dropped_steps() const { return dropped_steps_; }
    bool typing_merge() const { return typing_merge_; }

    // ---- document installation and the record (session.cpp) ----

    // Installs `document` in place of the open one; clears history and caches.
    void replace_document(doc::Document document);
    // An empty document with the paper of the session's locale.
    doc::Document new_document() const;
    // Settings and properties brought up to date before a save.
    void stamp_document();
    Locale locale() const;
    MeasurementUnit measurement_unit() const;
    void set_default_language(std::optional<std::string_view> tag);

    // ---- selection (selection.cpp) ----

    void revalidate_selection();
    doc::CharProps caret_char_props() const;
    doc::CharProps typing_char_props() const;
    std::string selected_text() const;
    bool selection_is_whole_story() const;
    std::optional<TableCellRange> table_selection() const;
    std::vector<std::pair<doc::Pos, doc::Pos>> column_ranges() const;
    doc::Pos current_caret() const;
    void record_edit_position();
    std::optional<doc::Pos> previous_edit_position();
    std::vector<std::pair<doc::Pos, doc::Pos>> search_highlights();

    // ---- layout (session_layout.cpp) ----

    // The layout of the current view, cached until an edit or a view change.
    std::shared_ptr<const layout::LayoutResult> layout();
    // A fresh print layout with caches of its own.
    std::shared_ptr<const layout::LayoutResult> print_layout(bool with_markup) const;
    void invalidate_caches();

    const CommandRegistry& registry() const { return *registry_; }
    const std::shared_ptr<const CommandRegistry>& registry_handle() const { return registry_; }

    // ---- state shared with the command modules ----

    doc::Document document;
    std::optional<std::string> path;
    std::optional<std::string> name;
    SecretString password;
    bool modified = false;
    std::uint64_t edit_counter = 1;
    std::uint64_t document_counter = 1;

    Selection selection;
    std::optional<EquationEdit> equation;
    std::vector<doc::Pos> object_selection;
    std::vector<doc::Pos> recent_edits;
    std::size_t recent_edit_cycle = 0;
    std::optional<SpecialSelection> special_selection;
    std::optional<ColumnSelection> column_selection;
    std::optional<TypedWord> typed_word;
    std::optional<doc::CharProps> typing_format;

    // Set by a handler just before it runs another command whose undo step
    // should join the current one; read and cleared by execute.
    bool join_next_command = false;
    std::optional<AutoCorrectRecord> pending_autocorrect;
    std::optional<nlohmann::json> pending_move;
    std::optional<MacroRecording> recording;
    std::map<std::string, std::vector<MacroStep>> macros;
    std::optional<MacroStep> last_command;
    std::string last_error;
    std::vector<nlohmann::json> ui_requests;
    std::map<std::string, doc::BlockList> building_blocks;

    ViewState view;
    std::string author = "Quiltavel User";
    std::string initials;
    std::optional<std::string> locale_override;
    std::optional<std::string> default_language;
    std::string language = "en";
    std::string region = "US";
    std::uint8_t paper_preference = 2;
    std::uint8_t measurement_preference = 2;
    MeasurementUnit measurement_units = MeasurementUnit::Auto;
    std::string citation_style = "APA";
    std::optional<std::string> custom_dictionary_path;
    MarkupOptions markup;
    AutoCorrectPrefs autocorrect;
    // The four proofing switches of the editing options.
    std::array<std::uint8_t, 4> proofing_switches = {1, 1, 1, 1};
    bool show_hidden_marks = false;

    SessionHooks hooks;

private:
    void install_snapshot_step(const UndoStep& step);

    std::shared_ptr<const CommandRegistry> registry_;
    std::deque<UndoStepPtr> undo_;
    std::vector<UndoStepPtr> redo_;
    std::uint64_t dropped_steps_ = 0;
    bool typing_merge_ = false;

    std::unique_ptr<layout::LayoutState> layout_state_;
    struct LayoutCache;
    std::unique_ptr<LayoutCache> layout_cache_;

    friend struct SessionDispatch;
};

// The current UTC time as "2024-05-01T09:30:00Z".
std::string now_datetime();

// {"anchor": Pos, "focus": Pos} of the session's selection.
nlohmann::json selection_json(const Session& session);
// The JSON form of a position: {"story": "body" | {"part": id}, "path": [..], "off": n}.
nlohmann::json pos_json_value(const doc::Pos& pos);

}  // namespace quiltavel::engine
