#include <cmath>
#include <string>
#include <utility>

#include "engine/session/layout_cache.hpp"
#include "engine/session/session.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::engine {

namespace {

// The system locale detected at start-up decides "system" digits; none is known here.
std::uint8_t layout_resolve_digits(std::string_view numeral) {
    if (numeral == "hindi") return 1;
    if (numeral == "context") return 2;
    return 0;
}

std::uint8_t layout_view_mode(std::string_view mode) {
    if (mode == "web") return 1;
    if (mode == "draft") return 2;
    if (mode == "read") return 3;
    if (mode == "outline") return 4;
    return 0;
}

}  // namespace

Session::~Session() = default;

std::shared_ptr<const layout::LayoutResult> Session::layout() {
    layout::LayoutOptions options;
    // 1. Mode and widths.
    const bool reading = view.read_mode || view.mode == "read";
    if (reading) {
        options.view_mode = 3;
        options.width = view.reading_width;
        options.read_height = view.read_mode ? view.reading_height : 0.0f;
        if (view.read_mode && view.reading_spacing_multiple) options.read_value = view.reading_spacing;
    } else if (view.mode == "web") {
        options.view_mode = 1;
        options.width = view.web_width;
    } else {
        options.view_mode = layout_view_mode(view.mode);
        options.width = 800.0f;
    }
    // 2. Markup.
    if (markup.insertions_deletions) {
        options.hide_deleted = markup.delete_mark == "hidden";
        options.hide_moved_from = markup.move_from_mark == "hidden";
    } else {
        options.hide_deleted = true;
        options.hide_moved_from = true;
    }
    options.hide_markup = !view.show_markup;
    options.revisions_in_balloons = markup.insertions_deletions && !view.read_mode && !view.comments_pane &&
                                    markup.balloons == "revisions" && options.view_mode == 0 && !view.multi_page &&
                                    view.show_markup;
    // 3. Outline.
    if (options.view_mode == 4) {
        options.outline.collapsed.insert(view.outline.collapsed.begin(), view.outline.collapsed.end());
        options.outline.show_level = view.outline.show_level;
        options.outline.first_line_only = view.outline.first_line_only ? 1 : 0;
        options.outline.hide_formatting = view.outline.hide_formatting ? 1 : 0;
    }
    // 4. The word being typed.
    if (typed_word) {
        const doc::Paragraph* para = document.paragraph(typed_word->caret.story, typed_word->caret.path);
        if (selection.is_collapsed() && selection.focus == typed_word->caret && para != nullptr) {
            options.caret_overlay = layout::CaretOverlay{para->rev, typed_word->start, typed_word->end};
        } else {
            typed_word.reset();
        }
    }
    options.show_marks = view.proofing ? 1 : 0;

    // 5. The cache.
    if (layout_cache_ && layout_cache_->edit_counter == edit_counter) {
        const layout::LayoutOptions& k = layout_cache_->options;
        const bool same = (options.view_mode == 0 || k.width == options.width) && k.read_height == options.read_height &&
                          k.view_mode == options.view_mode && k.read_value == options.read_value &&
                          k.hide_markup == options.hide_markup && k.hide_deleted == options.hide_deleted &&
                          k.hide_moved_from == options.hide_moved_from &&
                          k.revisions_in_balloons == options.revisions_in_balloons &&
                          layout_cache_->proofing == view.proofing && layout_cache_->numeral == view.numeral &&
                          k.outline == options.outline && k.caret_overlay == options.caret_overlay;
        if (same) return layout_cache_->result;
    }

    // 6. The remaining options.
    options.show_hidden = view.marks || show_hidden_marks;
    options.field_codes = view.field_codes ? 1 : 0;
    std::copy(proofing_switches.begin(), proofing_switches.end(), options.marks.begin());
    options.numeral_mode = layout_resolve_digits(view.numeral);

    // 7. Lay out and keep.
    auto result = std::make_shared<const layout::LayoutResult>(layout::layout_document(document, *layout_state_, options));
    layout_cache_ = std::make_unique<LayoutCache>(LayoutCache{result, edit_counter, options, view.numeral, view.proofing});
    return result;
}

std::shared_ptr<const layout::LayoutResult> Session::print_layout(bool with_markup) const {
    layout::LayoutOptions options;
    options.marks = {1, 1, 1, 1};
    options.with_markup = with_markup && markup.comments;
    layout::LayoutState fresh = layout::LayoutState::create();
    return std::make_shared<const layout::LayoutResult>(layout::layout_document(document, fresh, options));
}

void Session::invalidate_caches() {
    layout_cache_.reset();
    if (layout_state_) layout::invalidate_layout_cache(*layout_state_);
}

}  // namespace quiltavel::engine
