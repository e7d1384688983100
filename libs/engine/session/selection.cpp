#include <algorithm>
#include <utility>

#include "doc/fragments.hpp"
#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

// The properties of the run holding the byte just before `off` (the mark's past all runs).
const doc::CharProps& selection_run_props_before(const doc::Paragraph& para, std::uint64_t off) {
    std::uint64_t at = 0;
    for (const doc::Run& run : para.runs) {
        if (off > at && off <= at + run.len) return run.props;
        at += run.len;
    }
    return para.mark;
}

// The properties of the run holding the byte at `off`, or none.
const doc::CharProps* selection_run_props_at(const doc::Paragraph& para, std::uint64_t off) {
    std::uint64_t at = 0;
    for (const doc::Run& run : para.runs) {
        if (off >= at && off < at + run.len) return &run.props;
        at += run.len;
    }
    return nullptr;
}

void selection_drop_note_reference_style(doc::CharProps& props) {
    if (props.style && (*props.style == "FootnoteReference" || *props.style == "EndnoteReference")) {
        props.style = std::nullopt;
    }
}

}  // namespace

void Session::revalidate_selection() {
    selection.anchor = document.clamp_pos(selection.anchor);
    selection.focus = document.clamp_pos(selection.focus);
    if (equation) {
        const doc::Paragraph* para = document.paragraph(equation->pos.story, equation->pos.path);
        const doc::InlineObject* object = para ? para->object_at(equation->pos.off) : nullptr;
        if (object == nullptr || !object->is<doc::InlineObject::Equation>()) equation.reset();
    }
}

doc::CharProps Session::caret_char_props() const {
    if (typing_format) return *typing_format;
    const doc::Paragraph* para = document.paragraph(selection.focus.story, selection.focus.path);
    if (para == nullptr) return doc::CharProps{};
    const std::uint64_t off = selection.focus.off;
    doc::CharProps props;
    if (off == 0) {
        props = para->runs.empty() ? para->mark : para->runs.front().props;
        if (props.link) props = props.without_hyperlink();
    } else {
        props = selection_run_props_before(*para, off);
        if (props.link) {
            const doc::CharProps* after = off < para->text.size() ? selection_run_props_at(*para, off) : nullptr;
            if (after == nullptr || !(after->link == props.link)) props = props.without_hyperlink();
        }
    }
    props.sym_font.reset();
    selection_drop_note_reference_style(props);
    return props;
}

doc::CharProps Session::typing_char_props() const {
    const auto [start, end] = selection.ordered();
    const doc::Paragraph* para = document.paragraph(start.story, start.path);
    doc::CharProps props;
    if (!typing_format && !selection.is_collapsed() && para != nullptr && start.off < para->text.size()) {
        const doc::CharProps* at = selection_run_props_at(*para, start.off);
        props = (at ? *at : para->mark).without_hyperlink();
        selection_drop_note_reference_style(props);
    } else {
        props = caret_char_props();
    }
    props.rtl = std::nullopt;
    return props;
}

std::string Session::selected_text() const {
    if (special_selection && special_selection->key == selection &&
        !(special_selection->cells && special_selection->cells->marker)) {
        std::string out;
        for (std::size_t i = 0; i < special_selection->ranges.size(); ++i) {
            const auto& [a, b] = special_selection->ranges[i];
            if (i > 0) out += '\n';
            const doc::Paragraph* para = document.paragraph(a.story, a.path);
            if (para && a.off <= b.off && b.off <= para->text.size()) out += para->text.substr(a.off, b.off - a.off);
        }
        return out;
    }
    const auto [start, end] = selection.ordered();
    const doc::Fragment fragment = document.copy_range(start, end);
    const doc::Document copy = doc::Document::from_blocks(fragment.blocks);
    return copy.story_text(doc::StoryRef::body(), 0);
}

bool Session::selection_is_whole_story() const {
    const auto [start, end] = selection.ordered();
    return start == document.story_start(selection.focus.story) && end == document.story_end(selection.focus.story);
}

std::optional<TableCellRange> Session::table_selection() const {
    if (special_selection && special_selection->key == selection) return special_selection->cells;
    return std::nullopt;
}

std::vector<std::pair<doc::Pos, doc::Pos>> Session::column_ranges() const {
    if (!special_selection || !(special_selection->key == selection)) return {};
    if (special_selection->cells && special_selection->cells->marker) return {};
    return special_selection->ranges;
}

doc::Pos Session::current_caret() const {
    if (column_selection && column_selection->key == selection) return column_selection->caret;
    return selection.anchor;
}

void Session::record_edit_position() {
    const doc::Pos& focus = selection.focus;
    if (recent_edits.empty() || !(recent_edits.back().story == focus.story) || recent_edits.back().path != focus.path) {
        recent_edits.push_back(focus);
        if (recent_edits.size() == 5) recent_edits.erase(recent_edits.begin());
    } else {
        recent_edits.back() = focus;
    }
    recent_edit_cycle = 0;
}

std::optional<doc::Pos> Session::previous_edit_position() {
    if (recent_edits.empty()) return std::nullopt;
    if (recent_edits.size() == 1) {
        ++recent_edit_cycle;
        return document.clamp_pos(recent_edits.front());
    }
    const std::size_t count = recent_edits.size();
    for (std::size_t attempt = 0; attempt < count; ++attempt) {
        const std::size_t back = recent_edit_cycle % count;
        ++recent_edit_cycle;
        const doc::Pos candidate = document.clamp_pos(recent_edits[count - 1 - back]);
        if (!(candidate == selection.focus)) return candidate;
    }
    return document.clamp_pos(recent_edits.back());
}

std::vector<std::pair<doc::Pos, doc::Pos>> Session::search_highlights() {
    // The search state belongs to the find commands; without them there is nothing to highlight.
    if (hooks.search_matches == nullptr) return {};
    return hooks.search_matches(*this);
}

}  // namespace quiltavel::engine
