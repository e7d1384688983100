#include "layout/page/relayout.hpp"

#include <cmath>
#include <utility>

#include "layout/page/collectors.hpp"
#include "layout/page/page_obstacles.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/wrap_exclusions.hpp"

namespace quiltavel::layout {

namespace {

bool same_contour(const std::shared_ptr<const Contour>& a, const std::shared_ptr<const Contour>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->hash == b->hash && a->points == b->points && a->distance == b->distance && a->below == b->below &&
           a->above == b->above && a->keep_gaps == b->keep_gaps;
}

bool same_exclusion(const Exclusion& a, const Exclusion& b) {
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right &&
           a.top_bottom == b.top_bottom && a.side == b.side && same_contour(a.contour, b.contour);
}

std::optional<std::size_t> line_starting_at(const ParaLayout& layout, std::uint64_t offset) {
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].start == offset) return i;
    }
    return std::nullopt;
}

bool has_page_field(const doc::Paragraph& para) {
    for (const doc::InlineObject& obj : para.objects) {
        if (const auto* field = obj.get_if<doc::InlineObject::Field>()) {
            if (field_keyword(field->instr) == "PAGE") return true;
        }
    }
    return false;
}

// Lays the paragraph out again with the placement's marks lent to the context
// and the equation counter and page number of the first layout.
std::shared_ptr<const ParaLayout> lay_out_again(LayoutContext& ctx, const doc::Paragraph& para, RelayoutState& state,
                                                std::vector<Exclusion> exclusions, float width,
                                                const std::optional<ParaLabel>& label, std::int32_t saved_counter) {
    ctx.equation_counter = saved_counter;
    ctx.page_fields.page = state.page;
    ctx.page_marks = std::move(state.marks);
    std::shared_ptr<const ParaLayout> layout =
        cached_paragraph_layout(ctx, para, width, nullptr, std::move(exclusions), label);
    state.marks = std::move(ctx.page_marks);
    ctx.page_marks.clear();
    return layout;
}

void wrap_check(LayoutContext& ctx, const FlowCursor& cursor, const doc::Paragraph& para, RelayoutState& state,
                std::size_t& first, float width, const std::optional<ParaLabel>& label, std::int32_t saved_counter) {
    const Line& line = state.layout->lines[first];
    const float t = line.top;
    const std::uint64_t offset = line.start;

    // The page's obstacles in the paragraph's own coordinates.
    const std::vector<PageObstacle> obstacles = page_obstacles(ctx, cursor);
    const float origin_x = cursor.section.margin_left + cursor.section.gutter + cursor.column_x();
    std::vector<Exclusion> translated = paragraph_exclusions(obstacles, origin_x, cursor.y - t);

    // The exclusions above line `first` keep shaping the placed lines (cut off
    // at t); the obstacles reaching below t shape the rest.
    std::vector<Exclusion> next = carry_exclusions(state.exclusions, t, t, translated, t, width, t);
    if (same_exclusions(next, state.exclusions)) return;

    std::shared_ptr<const ParaLayout> fresh = lay_out_again(ctx, para, state, next, width, label, saved_counter);
    ++state.wrap_relayouts;

    const std::optional<std::size_t> match = line_starting_at(*fresh, offset);
    if (match && std::fabs(fresh->lines[*match].top - t) <= kFitTolerance) {
        state.layout = std::move(fresh);
        state.exclusions = std::move(next);
        first = *match;
    }
}

void page_check(LayoutContext& ctx, const FlowCursor& cursor, const doc::Paragraph& para, RelayoutState& state,
                std::size_t& first, float width, const std::optional<ParaLabel>& label, std::int32_t saved_counter) {
    const std::uint32_t shown = state.marks.empty() ? state.page : state.marks.back().page;
    if (shown == cursor.page_number || para.objects.empty()) return;
    if (!has_page_field(para)) return;

    const std::uint64_t offset = state.layout->lines[first].start;
    state.marks.push_back(PageFieldMark{offset, cursor.page_number});
    std::shared_ptr<const ParaLayout> fresh =
        lay_out_again(ctx, para, state, state.exclusions, width, label, saved_counter);
    ++state.page_relayouts;

    if (const std::optional<std::size_t> match = line_starting_at(*fresh, offset)) {
        state.layout = std::move(fresh);
        first = *match;
    } else {
        state.marks.pop_back();
    }
}

}  // namespace

bool same_exclusions(const std::vector<Exclusion>& a, const std::vector<Exclusion>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_exclusion(a[i], b[i])) return false;
    }
    return true;
}

void relayout_before_chunk(LayoutContext& ctx, const FlowCursor& cursor, const doc::Paragraph& para,
                           RelayoutState& state, std::size_t& first, float column_width,
                           const std::optional<ParaLabel>& label, std::int32_t saved_equation_counter) {
    if (first > 0 && !cursor.unpaginated && state.layout) {
        if (state.wrap_relayouts < kMaxRelayouts && first < state.layout->lines.size()) {
            wrap_check(ctx, cursor, para, state, first, column_width, label, saved_equation_counter);
        }
        if (state.page_relayouts < kMaxRelayouts && state.layout->has_page_fields &&
            first < state.layout->lines.size()) {
            page_check(ctx, cursor, para, state, first, column_width, label, saved_equation_counter);
        }
    }
    // Notes and objects laid out for the chunk see the page they are printed on.
    ctx.page_fields.page = cursor.page_number;
}

}  // namespace quiltavel::layout
