#include "layout/page/body_placement.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "doc/list_label.hpp"
#include "layout/page/anchored_floats.hpp"
#include "layout/page/chunk_items.hpp"
#include "layout/page/collectors.hpp"
#include "layout/page/line_footnotes.hpp"
#include "layout/page/line_numbers.hpp"
#include "layout/page/line_objects.hpp"
#include "layout/page/page_advance.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/relayout.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kTol = kFitTolerance;
constexpr float kUnboundedColumn = 8.507059e37f;
constexpr std::size_t kKeepNextDepth = 7;
constexpr float kTableKeepHeight = 24.0f;

std::optional<doc::NumRef> numbering_ref(const doc::Paragraph& para, const doc::ResolvedPara& rp) {
    if (para.props.numbering) return para.props.numbering;
    return rp.numbering;
}

// Whether the numbering shows a number for this reference: a num that exists
// with a level whose format is not None.
bool level_shows_number(const doc::Numbering& numbering, const doc::NumRef& ref) {
    if (ref.num == 0) return false;
    const doc::Num* num = numbering.find_num(ref.num);
    if (num == nullptr) return false;
    const std::uint8_t level = std::min<std::uint8_t>(ref.level, 8);
    for (const doc::LevelOverride& o : num->level_overrides) {
        if (o.level == level) return o.def.format != doc::NumFormat::None;
    }
    const doc::AbstractNum* abs = numbering.find_abstract(num->abstract_id);
    if (abs == nullptr || level >= abs->levels.size()) return false;
    return abs->levels[level].format != doc::NumFormat::None;
}

// The paragraph's resolved formatting, kept in the layout state by change
// stamp: the stamp covers the paragraph's properties and the state's global
// key the style sheet, so an unchanged paragraph is not resolved again.
std::shared_ptr<const doc::ResolvedPara> resolved_formatting(LayoutContext& ctx, const doc::Paragraph& para) {
    auto resolve = [&] {
        return std::make_shared<const doc::ResolvedPara>(ctx.doc->styles.resolve_para(para.props, nullptr));
    };
    LayoutState* state = ctx.state;
    if (state == nullptr) return resolve();
    ++state->resolved_asked;
    auto [it, added] = state->resolved.try_emplace(content_stamp(*state, para));
    if (added) it->second = resolve();
    return it->second;
}

bool shows_list_number(LayoutContext& ctx, const doc::Paragraph& para) {
    const auto rp = resolved_formatting(ctx, para);
    const auto ref = numbering_ref(para, *rp);
    return ref && level_shows_number(ctx.doc->numbering, *ref);
}

std::optional<ParaLabel> list_label(LayoutContext& ctx, const doc::Paragraph& para, const doc::ResolvedPara& rp) {
    const auto ref = numbering_ref(para, rp);
    if (!ref || ref->num == 0) return std::nullopt;
    auto label = doc::numbering_label(ctx.numbering.lists, ctx.doc->numbering, ref->num, ref->level);
    if (!label) return std::nullopt;
    return ParaLabel{std::move(label->text), std::move(label->level)};
}

bool at_top(const FlowCursor& c) { return c.y <= c.col_top + kTol; }

// A line holding nothing but page-break and column-break characters.
bool only_breaks(const doc::Paragraph& para, const Line& line, bool need_page_break) {
    bool any_page = false;
    std::size_t pos = line.start;
    const std::string_view text = para.text;
    while (pos < line.stop && pos < text.size()) {
        const char32_t ch = base::decode_utf8(text, pos);
        if (ch == U'\u000C') {
            any_page = true;
        } else if (ch != U'\u000E') {
            return false;
        }
    }
    return need_page_break ? any_page : true;
}

// The last line is empty or holds only field, control, bookmark, comment or
// permission marks.
bool only_marks(const doc::Paragraph& para, const Line& line) {
    std::size_t pos = line.start;
    const std::string_view text = para.text;
    while (pos < line.stop && pos < text.size()) {
        const std::size_t at = pos;
        const char32_t ch = base::decode_utf8(text, pos);
        if (ch != U'\uFFFC') return false;
        const doc::InlineObject* obj = para.object_at(at);
        if (obj == nullptr) return false;
        const bool mark = std::visit(
            [](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                return std::is_same_v<T, doc::objects::FieldStart> || std::is_same_v<T, doc::objects::FieldEnd> ||
                       std::is_same_v<T, doc::objects::ControlStart> || std::is_same_v<T, doc::objects::ControlEnd> ||
                       std::is_same_v<T, doc::objects::BookmarkStart> || std::is_same_v<T, doc::objects::BookmarkEnd> ||
                       std::is_same_v<T, doc::objects::CommentStart> || std::is_same_v<T, doc::objects::CommentEnd> ||
                       std::is_same_v<T, doc::objects::PermStart> || std::is_same_v<T, doc::objects::PermEnd>;
            },
            obj->value);
        if (!mark) return false;
    }
    return true;
}

const doc::Block* body_block(const LayoutContext& ctx, std::size_t index) {
    const doc::BlockList& body = ctx.doc->body;
    return index < body.size() ? body[index].get() : nullptr;
}

void advance_column(LayoutContext& ctx, FlowCursor& cursor, std::size_t block, float body_top) {
    next_column_or_page(ctx, cursor, block, body_top);
}

}  // namespace

void place_body_paragraph(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para,
                          std::size_t block_index, float body_top) {
    const auto& zero = ctx.zero_height;
    if (cursor.unpaginated || zero.empty() || !std::binary_search(zero.begin(), zero.end(), block_index)) {
        place_paragraph(ctx, cursor, para, block_index, body_top);
        return;
    }
    const doc::Document& d = *ctx.doc;
    bool direct = para.section.has_value() && para.objects.empty();
    if (direct && !ctx.options->show_hidden) {
        const doc::ResolvedChar mark = d.styles.resolve_char(para.props.style, nullptr, para.mark);
        direct = !mark.hidden;
    }
    direct = direct && !shows_list_number(ctx, para);
    if (direct && block_index > 0) {
        const doc::Block* prev = body_block(ctx, block_index - 1);
        direct = prev != nullptr && prev->para() != nullptr && prev->para()->section.has_value();
    }
    direct = direct && at_top(cursor) && cursor.has_page() && cursor.page().section == cursor.section_index;
    if (direct) {
        place_paragraph(ctx, cursor, para, block_index, body_top);
        return;
    }
    const float y = cursor.y;
    const ParagraphSpacingMemo memo = cursor.memo;
    const float col_bottom = cursor.col_bottom;
    const float depth = cursor.lines_depth;
    const std::size_t pages = cursor.pages.size();
    const std::size_t column = cursor.column;
    cursor.col_bottom = kUnboundedColumn;
    place_paragraph(ctx, cursor, para, block_index, body_top);
    cursor.col_bottom = col_bottom;
    if (cursor.pages.size() == pages && cursor.column == column) {
        cursor.y = y;
        cursor.memo = memo;
        cursor.lines_depth = depth;
    }
}

void place_paragraph(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para, std::size_t block_index,
                     float body_top) {
    const doc::Document& d = *ctx.doc;
    const doc::Settings& settings = d.settings;
    const std::int32_t saved_eq = ctx.equation_counter;
    const std::shared_ptr<const doc::ResolvedPara> resolved = resolved_formatting(ctx, para);
    const doc::ResolvedPara& rp = *resolved;
    const std::optional<ParaLabel> label = list_label(ctx, para, rp);
    const bool paginated = !cursor.unpaginated;

    // Step 2: lay out at y + space before, placing the paragraph's floats.
    const std::size_t keep = cursor.obstacles.size();
    auto lay_out = [&](float top, float space) {
        ctx.equation_counter = saved_eq;
        return place_anchored_floats(ctx, cursor, para, top, space, keep, label);
    };
    FloatPlacement placed = lay_out(cursor.y + rp.space_before, rp.space_before);
    std::shared_ptr<const ParaLayout> layout = placed.layout;
    std::size_t page_at_layout = cursor.pages.size();
    std::size_t column_at_layout = cursor.column;
    const float y_at_layout = cursor.y;

    // Step 3: page break before.
    bool forced = false;
    if (rp.page_break_before && paginated && cursor.y > cursor.col_top + kTol) {
        new_page(ctx, cursor, block_index, body_top);
        forced = true;
    }

    // Step 4: space before.
    const float sb = rp.space_before;
    float pa = std::max(0.0f, cursor.memo.style ? cursor.memo.space_after : 0.0f);
    const bool suppress = cursor.suppress_space;
    cursor.suppress_space = false;
    float space = 0.0f;
    const bool has_prev = cursor.memo.style.has_value();
    if (cursor.y > cursor.col_top + kTol) {
        space = sb;
        bool skip_collapse = false;
        if (has_prev) {
            if (*cursor.memo.style == rp.style) {
                if (cursor.memo.contextual) {
                    cursor.y -= pa;
                    space = std::max(sb - pa, 0.0f);
                    pa = 0.0f;
                }
                if (rp.contextual_spacing) space = 0.0f;
            }
            if (cursor.memo.had_label && label) {
                if (cursor.memo.after_auto) {
                    cursor.y -= pa;
                    pa = 0.0f;
                }
                if (rp.before_auto) {
                    space = 0.0f;
                    skip_collapse = true;
                }
            }
        }
        if (!skip_collapse && space > 0.0f && pa > 0.0f && !settings.sum_paragraph_spacing) {
            space = std::max(space - pa, 0.0f);
        }
    } else if (suppress) {
        space = 0.0f;
    } else if (forced && settings.compat_mode >= 15) {
        space = 0.0f;
    } else if (has_prev && !settings.sum_paragraph_spacing) {
        space = std::max(sb - pa, 0.0f);
    } else {
        space = sb;
    }
    if (rp.before_auto && block_index == 0) space = 0.0f;
    const float para_top = cursor.y;
    cursor.y += space;

    // Step 5: keep together and keep with next.
    const float height = layout->height;
    std::optional<float> need;
    if (rp.keep_lines) {
        need = height + (rp.keep_next ? keep_next_height(ctx, block_index, cursor.column_width(), 0) : 0.0f);
    } else if (rp.keep_next && cursor.y + height <= cursor.col_bottom + kTol) {
        need = height + keep_next_height(ctx, block_index, cursor.column_width(), 0);
    }
    if (paginated && need && cursor.y + *need > cursor.col_bottom && cursor.y > cursor.col_top + kTol &&
        *need <= cursor.page_bottom - cursor.note_area_height() - cursor.col_top) {
        advance_column(ctx, cursor, block_index, body_top);
        cursor.y = cursor.col_top + std::min(rp.space_before, 0.0f);
    }

    // Step 6: lay out again after a move.
    float width = cursor.column_width();
    const bool moved = cursor.pages.size() != page_at_layout || cursor.column != column_at_layout;
    if (moved || (std::fabs(cursor.y - (y_at_layout + rp.space_before)) > kTol && cursor.float_exclusions > 0)) {
        placed = lay_out(cursor.y, 0.0f);
        layout = placed.layout;
        page_at_layout = cursor.pages.size();
        column_at_layout = cursor.column;
    }
    (void)para_top;

    // Step 7: the chunk loop.
    RelayoutState relayout;
    relayout.layout = layout;
    relayout.exclusions = placed.exclusions;
    relayout.page = cursor.page_number;
    const NoteRefs refs = paragraph_note_refs(ctx, para, *layout);
    std::size_t s = 0;
    bool last_break_left_nothing = false;
    bool ended_page_break = false;
    float reserve_after = std::max(0.0f, rp.space_after);
    if (const doc::Block* next = body_block(ctx, block_index + 1); next != nullptr && next->para() != nullptr) {
        const auto next_rp = resolved_formatting(ctx, *next->para());
        if (next_rp->style == rp.style && rp.contextual_spacing) reserve_after = 0.0f;
        if (label && rp.after_auto && shows_list_number(ctx, *next->para())) reserve_after = 0.0f;
    }

    const doc::BlockPath path{static_cast<std::uint32_t>(block_index)};
    while (s < relayout.layout->lines.size()) {
        if (s > 0 && paginated) {
            relayout_before_chunk(ctx, cursor, para, relayout, s, width, label, saved_eq);
        }
        const ParaLayout& pl = *relayout.layout;
        const std::size_t n = pl.lines.size();
        if (s >= n) break;
        ctx.page_fields.page = cursor.page_number;
        const float chunk_start = s == 0 ? cursor.y + std::max(0.0f, pl.lines[0].top) : cursor.y;
        const float top_s = pl.lines[s].top;
        const bool page_has_notes = !cursor.notes.empty();

        std::vector<PlacedNote> chunk_notes;
        std::size_t e = s;
        bool split_end = false;
        bool chunk_page_break = false;
        for (std::size_t l = s; l < n; ++l) {
            const Line& line = pl.lines[l];
            float bottom = line.top + line.height - top_s;
            std::vector<PlacedNote> line_notes =
                paginated ? line_new_notes(ctx, cursor, refs, pl, l, chunk_notes) : std::vector<PlacedNote>{};
            if (l + 1 == n && (page_has_notes || !chunk_notes.empty() || !line_notes.empty())) {
                bottom += reserve_after;
            }
            bool fits = !paginated || line_fits_with_notes(cursor, chunk_start + bottom, chunk_notes, line_notes);
            bool split_note = false;
            if (!fits && paginated && !line_notes.empty()) {
                split_note = line_fits_with_split_note(cursor, chunk_start + bottom, chunk_notes, line_notes);
            }
            if (!fits && !split_note) {
                if (l > s) break;
                const bool forced_in =
                    ((line.end == LineEnd::PageBreak || line.end == LineEnd::ColumnBreak) &&
                     only_breaks(para, line, false)) ||
                    (para.section.has_value() && para.text.empty() && cursor.section_change) || at_top(cursor);
                if (!forced_in) break;
            }
            for (PlacedNote& note : line_notes) chunk_notes.push_back(std::move(note));
            e = l + 1;
            if (split_note) {
                split_end = true;
                break;
            }
            if (paginated && (line.end == LineEnd::PageBreak || line.end == LineEnd::ColumnBreak)) {
                chunk_page_break = line.end == LineEnd::PageBreak;
                if (line.end == LineEnd::PageBreak && l + 2 == n) {
                    const Line& last = pl.lines[n - 1];
                    if (last.start >= last.stop || only_marks(para, last)) {
                        e = n;
                        last_break_left_nothing = true;
                    }
                }
                break;
            }
        }
        (void)split_end;

        // Widow and orphan control.
        if (paginated && rp.widow_control && n >= 2 && e < n && e > s) {
            const std::size_t p = e - s;
            if (s == 0 && p == 1) {
                if (!at_top(cursor)) e = 0;
            } else if (n - e == 1) {
                if (p >= 3 || (s > 0 && p == 2)) {
                    e -= 1;
                } else if (s == 0 && p == 2 && !at_top(cursor)) {
                    e = 0;
                }
            }
        }
        // Join marks: a later piece of a band may not begin a column.
        while (e > s + 1 && e < n && pl.lines[e].beside) --e;

        if (e <= s) {
            if (at_top(cursor)) {
                e = s + 1;
            } else {
                advance_column(ctx, cursor, block_index, body_top);
                if (s == 0) {
                    width = cursor.column_width();
                    placed = lay_out(cursor.y, 0.0f);
                    relayout.layout = placed.layout;
                    relayout.exclusions = placed.exclusions;
                    relayout.page = cursor.page_number;
                }
                continue;
            }
        }
        if (e < s + 1) e = s + 1;
        // Notes beyond the kept lines stay for the lines that carry them.
        if (e < n && !chunk_notes.empty()) {
            keep_notes_of_kept_lines(chunk_notes, refs, pl.lines[e - 1].c1);
        }

        // Emit the chunk (section C).
        const doc::SectionProps& sec = cursor.section;
        float shift = 0.0f;
        if (paginated && rp.mirror_indents && cursor.page_number % 2 == 0) {
            shift = rp.bidi ? rp.indent_left - rp.indent_right : rp.indent_right - rp.indent_left;
        }
        const float x = sec.margin_left + sec.gutter + cursor.column_x() + shift;
        Page& page = cursor.page();
        const std::size_t behind_before = cursor.behind_counts.back();
        cursor.para_starts.push_back(page.items.size() - behind_before);
        // The chunk's items go straight to the end of the page: its own items,
        // then the objects in front of the text, then the line numbers; the
        // objects behind the text go to the front of the list.
        PageItems& own = page.items;
        paragraph_chunk_items(own, doc::StoryRef::body(), path, relayout.layout, s, e, x, chunk_start, width);
        if (!para.objects.empty()) {
            LineObjectAnchor anchor;
            anchor.region_x = sec.margin_left + sec.gutter + cursor.column_x();
            anchor.region_w = width;
            anchor.para_map = &placed.placed;
            anchor.area.section = &cursor.section;
            anchor.area.page_number = cursor.page_number;
            anchor.area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
            anchor.anchor_y = paginated ? para_top : chunk_start;
            ObjectItems objects = emit_line_objects(ctx, doc::StoryRef::body(), path, para, pl, s, e, x,
                                                    chunk_start, anchor, nullptr, 0);
            page.items.insert(page.items.begin() + static_cast<std::ptrdiff_t>(behind_before),
                              std::make_move_iterator(objects.behind_items.begin()),
                              std::make_move_iterator(objects.behind_items.end()));
            cursor.behind_counts.back() += objects.behind_items.size();
            for (PageItem& item : objects.front_items) own.push_back(std::move(item));
        }
        emit_line_numbers(ctx, cursor, pl, s, e, chunk_start, own);
        const float last_bottom = chunk_start + (pl.lines[e - 1].top + pl.lines[e - 1].height - top_s);
        if (!chunk_notes.empty()) commit_chunk_notes(cursor, std::move(chunk_notes), last_bottom);

        cursor.y = last_bottom;
        cursor.lines_depth = std::max(cursor.lines_depth, cursor.y);
        cursor.content_depth = std::max(cursor.content_depth, cursor.y);

        // After the chunk.
        const Line& end_line = pl.lines[e - 1];
        const bool page_break = paginated && (end_line.end == LineEnd::PageBreak || (chunk_page_break && e == n));
        const bool column_break = paginated && end_line.end == LineEnd::ColumnBreak;
        s = e;
        if (page_break) {
            ended_page_break = true;
            new_page(ctx, cursor, block_index, body_top);
            if (last_break_left_nothing || s >= n) cursor.suppress_space = true;
            if (e == 1 && only_breaks(para, end_line, true)) cursor.y += std::max(rp.space_before, 0.0f);
        } else if (column_break) {
            cursor.column_break = true;
            cursor.column_break_page = cursor.pages.size() - 1;
            const float old_width = width;
            advance_column(ctx, cursor, block_index, body_top);
            width = cursor.column_width();
            if (std::fabs(width - old_width) > 0.5f && s < n) {
                const std::uint64_t stop_at = pl.lines[s].start;
                FloatPlacement again = lay_out(cursor.y, 0.0f);
                const auto& lines = again.layout->lines;
                auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.start == stop_at; });
                if (it != lines.end()) {
                    s = static_cast<std::size_t>(it - lines.begin());
                    placed = std::move(again);
                    relayout.layout = placed.layout;
                    relayout.exclusions = placed.exclusions;
                }
            }
        } else if (s < n) {
            advance_column(ctx, cursor, block_index, body_top);
            width = cursor.column_width();
        }
    }
    (void)ended_page_break;

    // Step 8: space after.
    const float after = cursor.suppress_space ? 0.0f : rp.space_after;
    cursor.y += after;
    cursor.memo.style = rp.style;
    cursor.memo.space_after = after;
    cursor.memo.contextual = rp.contextual_spacing;
    cursor.memo.after_auto = rp.after_auto;
    cursor.memo.had_label = label.has_value();
}

float keep_next_height(LayoutContext& ctx, std::size_t block_index, float width, std::size_t depth) {
    const doc::Block* next = body_block(ctx, block_index + 1);
    if (next == nullptr) return 0.0f;
    if (next->table() != nullptr) return kTableKeepHeight;
    const doc::Paragraph& para = *next->para();
    // Measured through the paragraph cache: the next paragraph is usually laid
    // out at this width right after, and a warm run finds both in the cache.
    // Measuring must not move the equation counter.
    const std::int32_t saved_eq = ctx.equation_counter;
    const std::shared_ptr<const ParaLayout> shared = cached_paragraph_layout(ctx, para, width, nullptr, {}, std::nullopt);
    ctx.equation_counter = saved_eq;
    const ParaLayout& pl = *shared;
    const doc::ResolvedPara& rp = pl.rp;
    const float h = rp.space_before;
    if (rp.keep_next && depth <= kKeepNextDepth) {
        return h + pl.height + rp.space_after + keep_next_height(ctx, block_index + 1, width, depth + 1);
    }
    if (rp.keep_lines) return h + pl.height;
    if (rp.widow_control && pl.lines.size() >= 2) return h + (pl.lines[1].top + pl.lines[1].height - pl.lines[0].top);
    if (!pl.lines.empty()) return h + pl.lines[0].height;
    return h;
}

}  // namespace quiltavel::layout
