#include "layout/page/story_blocks.hpp"

#include <algorithm>
#include <cmath>

#include "doc/block.hpp"
#include "doc/list_label.hpp"
#include "doc/part.hpp"
#include "doc/table.hpp"
#include "layout/page/chunk_items.hpp"
#include "layout/page/hidden_mask.hpp"
#include "layout/page/line_objects.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/table_obstacles.hpp"
#include "layout/page/wrap_contour.hpp"
#include "layout/page/wrap_exclusions.hpp"
#include "layout/table/column_widths.hpp"
#include "layout/table/table_layout.hpp"

namespace quiltavel::layout {

namespace {

constexpr int kMaxTablePushes = 64;
constexpr float kMaxFrameWidth = 1584.0f;

// What the next paragraph needs to know about the previous one.
struct PreviousParagraph {
    std::string style;
    bool contextual = false;  // contextual spacing was in force
    bool after_auto = false;
    bool numbered = false;
};

// The working state of one call.
struct StoryRun {
    StoryRun(LayoutContext& c, const doc::StoryRef& s, const doc::BlockPath& p, float w, bool cell,
             const StyleOverride* base, std::size_t d, const AnchorArea& a)
        : ctx(c), story(s), prefix(p), width(w), in_cell(cell), cell_base(base), depth(d), area(a) {}

    LayoutContext& ctx;
    const doc::StoryRef& story;
    const doc::BlockPath& prefix;
    float width;
    bool in_cell;
    const StyleOverride* cell_base;
    std::size_t depth;
    const AnchorArea& area;
    bool same_style_off = false;
    bool frames_allowed = true;

    float y = 0.0f;
    float pending = 0.0f;
    std::optional<PreviousParagraph> previous;
    std::size_t behind_count = 0;
    std::vector<PageObstacle> boxes;
    std::vector<Rect> float_rects;
    PlacementMap page_map;
    StoryLayout out;

    const StyleOverride* inherited() const { return in_cell ? cell_base : nullptr; }
};

bool is_page_reference_x(doc::FloatRel rel) {
    using doc::FloatRel;
    return rel == FloatRel::Margin || rel == FloatRel::Page || rel == FloatRel::LeftMargin ||
           rel == FloatRel::RightMargin || rel == FloatRel::InsideMargin || rel == FloatRel::OutsideMargin;
}

bool is_page_reference_y(doc::FloatRel rel) {
    using doc::FloatRel;
    return rel == FloatRel::Margin || rel == FloatRel::Page || rel == FloatRel::TopMargin ||
           rel == FloatRel::BottomMargin || rel == FloatRel::InsideMargin || rel == FloatRel::OutsideMargin;
}

const doc::Part* story_part(const doc::Document& document, const doc::StoryRef& story) {
    if (story.is_body()) return nullptr;
    const auto it = document.parts.find(story.id);
    return it == document.parts.end() ? nullptr : &it->second;
}

std::optional<ParaLabel> paragraph_label(LayoutContext& ctx, const doc::Paragraph& para) {
    const doc::Document& document = ctx.document();
    std::optional<doc::NumRef> ref = para.props.numbering;
    if (!ref) ref = document.styles.resolve_para(para.props, nullptr).numbering;
    if (!ref || ref->num == 0) return std::nullopt;
    auto label = doc::numbering_label(ctx.numbering.lists, document.numbering, ref->num, ref->level);
    if (!label) return std::nullopt;
    return ParaLabel{std::move(label->text), std::move(label->level)};
}

// The width of the widest line: from its first character to its last.
float widest_line(const ParaLayout& layout) {
    float widest = 0.0f;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        const auto start = layout.caret_x(i, line.start);
        const auto stop = layout.caret_x(i, line.stop);
        if (start && stop && std::isfinite(*stop - *start)) widest = std::max(widest, std::fabs(*stop - *start));
    }
    return widest;
}

void place_frame(StoryRun& run, const doc::Paragraph& para, const doc::BlockPath& path,
                 std::shared_ptr<const ParaLayout> layout, const std::optional<ParaLabel>& label) {
    const doc::TextFrame frame = *layout->rp.frame;
    float width = frame.w ? *frame.w
                          : widest_line(*layout) + std::max(0.0f, layout->rp.indent_left) +
                                std::max(0.0f, layout->rp.indent_right);
    width = std::isfinite(width) ? std::clamp(width, 1.0f, kMaxFrameWidth) : 1.0f;
    if (std::fabs(width - run.width) > 0.01f) {
        layout = cached_paragraph_layout(run.ctx, para, width, run.inherited(), {}, label);
    }
    float height = layout->height;
    if (frame.h) height = frame.h_exact ? *frame.h : std::max(*frame.h, layout->height);
    const doc::Float placement = frame_float(frame);
    const Rect rect = position_float(run.area, 0.0f, run.width, run.y, width, height, placement);
    paragraph_chunk_items(run.out.items, run.story, path, layout, 0, layout->lines.size(), rect.x, rect.y, width);
    if (auto box = float_wrap_box(rect, placement, nullptr)) run.boxes.push_back(std::move(*box));
    run.float_rects.push_back(rect);
}

void place_paragraph(StoryRun& run, const doc::Paragraph& para, const doc::BlockPath& path, bool first_block,
                     bool last_block) {
    LayoutContext& ctx = run.ctx;
    const doc::Document& document = ctx.document();
    const std::optional<ParaLabel> label = paragraph_label(ctx, para);
    const bool numbered = label.has_value();
    std::shared_ptr<const ParaLayout> layout =
        cached_paragraph_layout(ctx, para, run.width, run.inherited(), {}, label);
    if (layout->rp.frame && run.frames_allowed) {
        place_frame(run, para, path, layout, label);
        return;
    }
    const doc::ResolvedPara& rp = layout->rp;

    // Spacing between this paragraph and the previous one.
    float before = rp.space_before;
    const bool contextual = rp.contextual_spacing && !run.same_style_off;
    bool collapse = true;
    if (run.previous && run.previous->style == rp.style && !run.same_style_off) {
        if (run.previous->contextual) {
            run.y -= run.pending;
            before = std::max(0.0f, before - run.pending);
            run.pending = 0.0f;
        }
        if (rp.contextual_spacing) before = 0.0f;
    }
    if (first_block) {
        if (rp.before_auto) before = 0.0f;
        collapse = false;
    } else if (numbered && run.previous && run.previous->numbered) {
        if (run.previous->after_auto) {
            run.y -= run.pending;
            run.pending = 0.0f;
        }
        if (rp.before_auto) {
            before = 0.0f;
            collapse = false;
        }
    }
    if (collapse && before > 0.0f && run.pending > 0.0f && !document.settings.sum_paragraph_spacing) {
        before = std::max(0.0f, before - run.pending);
    }
    const float top = run.y + std::max(0.0f, before);

    // Floats anchored in the paragraph.
    const ObjectMask mask = object_hidden_mask(document, para, run.inherited() ? &run.inherited()->chr : nullptr,
                                               MaskView{ctx.opts().show_hidden, ctx.display_a, ctx.display_b});
    PlacementMap para_map;
    for (std::size_t i = 0; i < para.objects.size(); ++i) {
        const doc::InlineObject& object = para.objects[i];
        const doc::Float* placement = drawing_float(object);
        if (!placement || placement->wrap == doc::Wrap::Inline || placement->hidden || mask.hidden(i)) continue;
        const auto [w, h] = *drawing_size(object);
        const bool page_anchored = run.in_cell && placement->outside_cell && is_page_reference_x(placement->h_rel) &&
                                   is_page_reference_y(placement->v_rel) && ctx.page && ctx.page->section &&
                                   ctx.paginating && *ctx.paginating == run.story;
        if (page_anchored) {
            AnchorArea page_area;
            page_area.section = ctx.page->section;
            page_area.page_number = ctx.page->number;
            page_area.mirror = ctx.page->mirror;
            run.page_map[i] = position_float(page_area, 0.0f, run.width, top, w, h, *placement);
            continue;
        }
        const Rect rect = position_float(run.area, 0.0f, run.width, top, w, h, *placement);
        para_map[i] = rect;
        PictureContourCache empty_cache;
        PictureContourCache& cache = ctx.state ? ctx.state->picture_contours : empty_cache;
        const SharedContourPoints contour = object_contour(object, document, cache);
        if (auto box = float_wrap_box(rect, *placement, contour)) run.boxes.push_back(std::move(*box));
    }

    // Lines wrap around every float placed so far in the list.
    std::vector<Exclusion> exclusions = paragraph_exclusions(run.boxes, 0.0f, top);
    if (!exclusions.empty()) layout = cached_paragraph_layout(ctx, para, run.width, run.inherited(), exclusions, label);

    const std::size_t lines = layout->lines.size();
    const float lines_y = top + (lines > 0 ? std::max(0.0f, layout->lines.front().top) : 0.0f);
    paragraph_chunk_items(run.out.items, run.story, path, layout, 0, lines, 0.0f, lines_y, run.width);
    if (!para.objects.empty()) {
        LineObjectAnchor anchor;
        anchor.region_x = 0.0f;
        anchor.region_w = run.width;
        anchor.cell_base = run.inherited();
        anchor.para_map = &para_map;
        anchor.area = run.area;
        anchor.anchor_y = top;
        ObjectItems objects =
            emit_line_objects(ctx, run.story, path, para, *layout, 0, lines, 0.0f, lines_y, anchor, &run.page_map,
                              run.depth);
        const auto at = run.out.items.begin() + static_cast<std::ptrdiff_t>(run.behind_count);
        run.behind_count += objects.behind_items.size();
        run.out.items.insert(at, std::make_move_iterator(objects.behind_items.begin()),
                             std::make_move_iterator(objects.behind_items.end()));
        std::move(objects.front_items.begin(), objects.front_items.end(), std::back_inserter(run.out.items));
    }

    const float after = rp.after_auto && last_block ? 0.0f : rp.space_after;
    run.pending = after;
    run.y = top + layout->height + after;
    run.previous = PreviousParagraph{rp.style, contextual, rp.after_auto, numbered};
}

void append_row_items(StoryRun& run, const TableLayout& table, float x, float& row_y) {
    for (const RowLayout& row : table.rows) {
        for (const PageItem& item : row.items) {
            PageItem moved = item;
            moved.translate(x, row_y);
            run.out.items.push_back(std::move(moved));
        }
        row_y += row.height;
    }
}

void place_table(StoryRun& run, const doc::Table& table, const doc::BlockPath& path) {
    LayoutContext& ctx = run.ctx;
    const doc::Document& document = ctx.document();
    if (run.depth >= kMaxStoryTableDepth) return;
    const auto& placement = table.props.float_;
    if (run.area.mirror == AnchorArea::kNoPage && !run.in_cell && placement &&
        placement->v_rel == doc::FloatRel::Page) {
        const doc::Part* part = story_part(document, run.story);
        if (part && part->kind == doc::PartKind::Footer) return;
    }
    const TableLayout laid = layout_table(ctx, run.story, table, path, run.width, run.depth + 1);

    if (placement) {
        float height = 0.0f;
        for (const RowLayout& row : laid.rows) height += row.height;
        const float shift = document.settings.compat_mode >= 15 ? 0.0f : table_first_cell_margin(document.styles, table);
        Rect rect = position_table_float(run.area, run.width, run.y, laid.width, height, *placement, shift);
        if (!placement->overlap) rect = float_clear_of_obstacles(rect, *placement, shift, 0.0f, run.float_rects).box;
        PageObstacle box;
        box.rect = table_wrap_rect(rect, *placement);
        run.boxes.push_back(box);
        run.float_rects.push_back(box.rect);
        run.out.table_boxes.push_back(box.rect);
        if (placement->v_rel == doc::FloatRel::Page) run.out.page_boxes.push_back(box);
        float row_y = rect.y;
        append_row_items(run, laid, rect.x, row_y);
        return;
    }

    const float left = laid.x;
    const float right = laid.x + laid.width;
    float row_y = run.y;
    for (int push = 0; push < kMaxTablePushes; ++push) {
        std::optional<float> lowest;
        for (const PageObstacle& box : run.boxes) {
            const Rect& r = box.rect;
            if (!(r.x < right && left < r.x + r.w)) continue;
            if (!(r.y <= row_y + 0.01f && row_y < r.y + r.h)) continue;
            lowest = lowest ? std::max(*lowest, r.y + r.h) : r.y + r.h;
        }
        if (!lowest) break;
        row_y = *lowest;
    }
    append_row_items(run, laid, left, row_y);
    run.y = row_y;
    run.pending = 0.0f;
    run.previous.reset();
}

}  // namespace

StoryLayout layout_story_blocks(LayoutContext& ctx, const doc::StoryRef& story, const doc::BlockList& blocks,
                                const doc::BlockPath& prefix, float width, bool in_cell, const StyleOverride* cell_base,
                                std::size_t depth, const AnchorArea& area) {
    const LayoutOptions& options = ctx.opts();
    const doc::Document& document = ctx.document();
    const bool saved_a = ctx.display_a;
    const bool saved_b = ctx.display_b;
    if (options.hide_markup || (options.revisions_in_balloons && story.is_body())) {
        ctx.display_a = true;
        ctx.display_b = true;
    } else {
        ctx.display_a = options.hide_deleted;
        ctx.display_b = options.hide_moved_from;
    }

    StoryRun run(ctx, story, prefix, width, in_cell, cell_base, depth, area);
    const std::uint32_t compat = document.settings.compat_mode;
    run.same_style_off = in_cell && document.settings.allow_space_of_same_style_in_table &&
                         (compat == 11 || compat == 12 || compat == 14);
    const doc::Part* part = story_part(document, story);
    run.frames_allowed = !(part && part->kind == doc::PartKind::TextBox);

    float last_top = 0.0f;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i]) continue;
        last_top = run.y;
        doc::BlockPath path = prefix;
        path.push_back(static_cast<std::uint32_t>(i));
        if (const auto* para = blocks[i]->para()) {
            place_paragraph(run, *para, path, i == 0, i + 1 == blocks.size());
        } else if (const auto* table = blocks[i]->table()) {
            place_table(run, *table, path);
        }
    }

    run.out.height = std::max(0.0f, run.y);
    run.out.last_top = std::max(0.0f, last_top);
    for (const Rect& r : run.float_rects) {
        const float bottom = r.y + r.h;
        if (!std::isnan(bottom)) run.out.float_bottom = std::max(run.out.float_bottom, bottom);
    }
    ctx.display_a = saved_a;
    ctx.display_b = saved_b;
    return std::move(run.out);
}

}  // namespace quiltavel::layout
