#include "layout/table/table_layout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "layout/page/layout_state.hpp"
#include "layout/page/story_blocks.hpp"
#include "layout/table/cell_content.hpp"
#include "doc/resolved_para.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/table/cell_style.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {
namespace {


Rect cell_rect(float x, float w, float h) { return Rect{base::finite_or_zero(x), 0.0f, base::size_or_zero(w), base::size_or_zero(h)}; }

bool exact_height(const doc::RowProps& props) {
    return props.height_rule == doc::HeightRule::Exact && props.height && *props.height > 0.0f;
}

// Per-call cache of cell base formats, keyed by region set.
class CellBaseCache {
public:
    const CellBase* get(const doc::ResolvedTableStyle* style, RegionSet set) {
        if (style == nullptr) return nullptr;
        for (const auto& [key, base] : entries_) {
            if (key == set) return base.get();
        }
        auto [para, chr] = table_style_cell_props(*style, set);
        entries_.emplace_back(set, std::make_unique<CellBase>(CellBase{std::move(para), std::move(chr)}));
        return entries_.back().second.get();
    }

private:
    std::vector<std::pair<RegionSet, std::unique_ptr<CellBase>>> entries_;
};

// Everything one call shares between its rows.
struct TableRun {
    TableLayoutHost& host;
    doc::StoryRef story;
    const doc::Table& table;
    const doc::BlockPath& path;
    std::uint64_t depth;
    const doc::ResolvedTableStyle* style;
    TableColumns columns;
    doc::Borders level_borders;
    CellBaseCache bases;
    RegionFormatCache formats;
};

doc::BlockPath cell_path(const doc::BlockPath& table_path, std::size_t row, std::size_t cell) {
    doc::BlockPath path = table_path;
    path.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(row, 0xFFFFFFFFu)));
    path.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(cell, 0xFFFFFFFFu)));
    return path;
}

// Thickness reserved above a cell's content: its own top border, else the
// bottoms of the overlapping cells of the row above (not across a merge).
float reserved_top(const LaidCell& cell, const std::vector<LaidCell>* above, const std::vector<LaidCell>& row) {
    const float own = border_thickness(cell.borders.top);
    if (own > 0.0f || above == nullptr || cell.covered()) return own;
    float largest = 0.0f;
    const std::size_t c0 = cell.column;
    const std::size_t c1 = cell.column + cell.span;
    for (const LaidCell& up : *above) {
        if (!(up.column < c1 && c0 < up.column + up.span)) continue;
        if (up.vmerge != doc::VMerge::None) {
            const bool continued = std::any_of(row.begin(), row.end(), [&](const LaidCell& c) {
                return c.column == up.column && c.covered();
            });
            if (continued) continue;
        }
        largest = nan_max(largest, border_thickness(up.borders.bottom));
    }
    return largest;
}

CellContent lay_out_blocks(TableRun& run, const doc::Cell& cell, std::size_t r, std::size_t c, float width,
                           const CellBase* base) {
    return run.host.layout_cell_blocks(run.story, cell.blocks, cell_path(run.path, r, c), width, base, run.depth);
}

// Lays out one row's cells into `cells`; returns the row's metrics.
RowMetrics lay_out_row(TableRun& run, std::size_t r, const std::vector<LaidCell>* above,
                       std::vector<LaidCell>& cells) {
    const doc::Table& table = run.table;
    const doc::Row& row = table.rows[r];
    const std::size_t n = run.columns.count;
    const std::vector<float>& P = run.columns.positions;
    const bool bidi = table.props.bidi_visual;
    const bool first_row = r == 0;
    const bool last_row = r + 1 == table.rows.size();

    RowMetrics metrics;
    metrics.exact = exact_height(row.props);
    std::vector<MarginRecord> margins;
    margins.reserve(row.cells.size());
    for (const doc::Cell& cell : row.cells) {
        margins.push_back(cell_margins(cell.props, run.columns.margins, bidi));
        metrics.top_margin = nan_max(metrics.top_margin, margins.back()[0]);
        metrics.bottom_margin = nan_max(metrics.bottom_margin, margins.back()[2]);
    }
    const float mt = metrics.top_margin;
    const float mb = metrics.bottom_margin;

    // First pass: geometry, regions, borders and fills (the reserved top
    // thickness needs to know which cells of this row continue a merge).
    std::size_t column = row_first_column(row);
    for (std::size_t ci = 0; ci < row.cells.size(); ++ci) {
        const doc::CellProps& props = row.cells[ci].props;
        LaidCell cell;
        cell.column = column;
        cell.span = doc::effective_span(props);
        const float x0 = P[std::min(n, cell.column)];
        const float x1 = P[std::min(n, cell.column + cell.span)];
        if (bidi) {
            const float W = base::finite_or_zero(P.back());
            cell.x = std::max(0.0f, W - x1);
            cell.w = std::max(0.0f, W - x0) - cell.x;
        } else {
            cell.x = x0;
            cell.w = x1 - x0;
        }
        cell.vmerge = props.vmerge;
        cell.direction = props.text_direction;
        cell.left_margin = margins[ci][1];
        cell.right_margin = margins[ci][3];
        cell.regions = cell_region_set(table.props.look, run.style ? run.style->parts.band_size : std::nullopt, r,
                                       table.rows.size(), cell.column, cell.span, n);
        const CellPlace place{first_row, last_row, cell.column == 0, cell.column + cell.span >= n};
        RegionFormat empty_format;
        const RegionFormat& format = run.style ? run.formats.get(*run.style, cell.regions) : empty_format;
        const std::optional<doc::Borders> exceptions =
            row.props.exceptions ? row.props.exceptions->borders : std::optional<doc::Borders>{};
        cell.borders = resolve_cell_borders(props.borders, exceptions, region_cell_borders(format, place),
                                            run.level_borders, place, bidi);
        cell.fill = props.shading ? props.shading : format.fill;
        cell.valign = props.valign ? *props.valign : format.valign.value_or(doc::VAlign::Top);
        cells.push_back(std::move(cell));
        column += cells.back().span;
    }

    // Second pass: content, in cell order.
    float running = NAN;
    bool collapsible = true;
    for (std::size_t ci = 0; ci < cells.size(); ++ci) {
        LaidCell& cell = cells[ci];
        const doc::Cell& model = row.cells[ci];
        cell.top_thickness = reserved_top(cell, above, cells);
        cell.bottom_thickness = last_row ? border_thickness(cell.borders.bottom) : 0.0f;
        cell.overhead = mt + mb + cell.top_thickness + cell.bottom_thickness;
        const float content_width = nan_max(kMinContentWidth, cell.w - cell.left_margin - cell.right_margin);
        const CellBase* base = run.bases.get(run.style, cell.regions);

        if (cell.covered()) {
            cell.extent = cell.overhead;
        } else if (!cell.rotated()) {
            CellContent content = lay_out_blocks(run, model, r, ci, content_width, base);
            cell.content_height = nan_max(content.height, content.float_bottom);
            for (PageItem& item : content.items) item.translate(cell.x + cell.left_margin, cell.top_thickness + mt);
            cell.content = std::move(content.items);
            cell.extent = cell.content_height + cell.overhead;
            if (!(model.props.hide_mark && ends_with_empty_paragraph(model))) collapsible = false;
        } else {
            if (metrics.exact) {
                cell.line_length = std::clamp(*row.props.height + mb - cell.overhead, kMinContentWidth, kMaxLineLength);
            } else {
                const std::any saved = run.host.save_block_state();
                const CellContent trial = lay_out_blocks(run, model, r, ci, kTrialLineLength, base);
                run.host.restore_block_state(saved);
                const float longest = longest_line_extent(trial.items);
                cell.line_length = std::min(kTrialLineLength, nan_max(kMinContentWidth, longest + 0.5f));
            }
            if (std::isnan(cell.line_length)) cell.line_length = kMinContentWidth;
            cell.state_before = run.host.save_block_state();
            CellContent content = lay_out_blocks(run, model, r, ci, cell.line_length, base);
            cell.thickness = nan_max(content.height, content.float_bottom);
            cell.content = std::move(content.items);
            cell.extent = cell.line_length + cell.overhead;
            collapsible = false;
        }
        if (cell.vmerge != doc::VMerge::Restart) running = nan_max(running, cell.extent);
    }
    metrics.height = finish_row_height(row.props, running, mb, cells, collapsible);
    float largest_tb = 0.0f;
    for (const LaidCell& cell : cells) largest_tb = nan_max(largest_tb, cell.bottom_thickness);
    metrics.bottom_pad = mb + largest_tb;
    return metrics;
}

// Content bottom edge of behind-text objects, which vertical alignment respects.
float behind_text_bottom(const PageItems& items) {
    float bottom = NAN;
    for (const PageItem& item : items) {
        if (const PageItem::Object* object = item.get_if<PageItem::Object>()) {
            if (object->wrap == doc::Wrap::BehindText) bottom = nan_max(bottom, object->rect.y + object->rect.h);
        }
    }
    return bottom;
}

// Places a rotated cell's content: a second layout when the row ended up
// with another line length, then the quarter turn.
void place_rotated(TableRun& run, LaidCell& cell, std::size_t r, std::size_t ci, float merged_height,
                   const RowMetrics& metrics) {
    const float inner = std::max(0.0f, cell.w - cell.left_margin - cell.right_margin);
    const float l2 = std::clamp(nan_max(merged_height - cell.overhead, kMinContentWidth), kMinContentWidth,
                                kMaxLineLength);
    if (std::fabs(l2 - cell.line_length) > kFitTolerance) {
        const std::any now = run.host.save_block_state();
        run.host.restore_block_state(cell.state_before);
        const CellBase* base = run.bases.get(run.style, cell.regions);
        CellContent content = lay_out_blocks(run, run.table.rows[r].cells[ci], r, ci, l2, base);
        run.host.restore_block_state(now);
        cell.content = std::move(content.items);
        cell.thickness = nan_max(content.height, content.float_bottom);
    }
    const float offset = valign_offset(cell.valign, inner, cell.thickness);
    const float top = cell.top_thickness + metrics.top_margin;
    if (cell.direction == doc::TextDirection::Up) {
        for (PageItem& item : cell.content) item.quarter_turn(Turn::Up, cell.x + cell.left_margin + offset, top + l2);
    } else {
        for (PageItem& item : cell.content) {
            item.quarter_turn(Turn::Down, cell.x + cell.left_margin + inner - offset, top);
        }
    }
}

RowLayout assemble_row(TableRun& run, std::size_t r, std::vector<std::vector<LaidCell>>& laid,
                       const std::vector<float>& heights, const std::vector<RowMetrics>& metrics) {
    RowLayout out;
    out.height = heights[r];
    out.bottom_pad = metrics[r].bottom_pad;
    std::vector<LaidCell>& cells = laid[r];
    for (std::size_t ci = 0; ci < cells.size(); ++ci) {
        LaidCell& cell = cells[ci];
        float merged = heights[r];
        std::size_t continued = 0;
        if (cell.vmerge != doc::VMerge::None) continued = merge_continuation(laid, r, cell.column);
        if (cell.vmerge == doc::VMerge::Restart) {
            for (std::size_t k = 1; k <= continued; ++k) merged += heights[r + k];
        }

        CellItems record;
        record.start = out.items.size();
        record.content_top = metrics[r].top_margin + border_thickness(cell.borders.top);
        if (!cell.covered() && cell.fill) out.items.push_back(PageItem::Fill{cell_rect(cell.x, cell.w, merged), *cell.fill});

        if (!cell.covered()) {
            if (cell.rotated()) {
                place_rotated(run, cell, r, ci, merged, metrics[r]);
            } else {
                const float need = nan_max(cell.extent, behind_text_bottom(cell.content));
                const float offset = valign_offset(cell.valign, merged, need);
                for (PageItem& item : cell.content) item.translate(0.0f, offset);
                record.content_bottom = offset + cell.top_thickness + metrics[r].top_margin + cell.content_height;
            }
            for (PageItem& item : cell.content) out.items.push_back(std::move(item));
            cell.content.clear();
        }

        for (const BorderLine& line :
             cell_border_lines(cell.borders, cell.x, cell.w, heights[r], cell.covered(), continued > 0)) {
            out.items.push_back(PageItem::Rule{line.x0, line.y0, line.x1, line.y1, line.border});
        }

        PageItem::Cell box;
        box.rect = cell_rect(cell.x, cell.w, merged);
        box.covered = cell.covered();
        box.table = run.path;
        box.row = r;
        box.cell = ci;
        box.story = run.story;
        box.clip = metrics[r].exact && cell.extent > merged + kFitTolerance;
        out.items.push_back(std::move(box));
        record.end = out.items.size();
        out.cells.push_back(record);
    }
    return out;
}

}  // namespace

TableLayout layout_table(TableLayoutHost& host, doc::StoryRef story, const doc::Table& table,
                         const doc::BlockPath& table_path, float available_width, std::uint64_t depth) {
    const doc::Document& document = host.document();
    std::optional<doc::ResolvedTableStyle> resolved;
    if (table.props.style) resolved = document.styles.resolve_table_style(*table.props.style);
    const doc::ResolvedTableStyle* style = resolved ? &*resolved : nullptr;

    ColumnSizing sizing;
    sizing.available = available_width;
    sizing.depth = depth;
    sizing.pct_base = host.table_pct_base();
    sizing.compat_mode = document.settings.compat_mode;
    sizing.content_widths = [&] { return host.column_content_widths(table, style, depth); };

    TableRun run{host, story, table, table_path, depth, style, table_columns(table, style, sizing),
                 table_level_borders(table.props, style), {}, {}};

    const std::size_t row_count = table.rows.size();
    std::vector<std::vector<LaidCell>> laid(row_count);
    std::vector<RowMetrics> metrics(row_count);
    std::vector<float> heights(row_count);
    for (std::size_t r = 0; r < row_count; ++r) {
        metrics[r] = lay_out_row(run, r, r > 0 ? &laid[r - 1] : nullptr, laid[r]);
        heights[r] = metrics[r].height;
    }
    apply_vertical_merges(laid, heights);

    TableLayout out;
    out.x = run.columns.x;
    out.width = run.columns.width;
    out.rows.reserve(row_count);
    for (std::size_t r = 0; r < row_count; ++r) out.rows.push_back(assemble_row(run, r, laid, heights, metrics));
    return out;
}

}  // namespace quiltavel::layout

// ---------------------------------------------------------------------------
// The page layout engine's context as host.

namespace quiltavel::layout {
namespace {

constexpr float kMeasureWidth = 100000.0f;
constexpr std::uint64_t kMaxMeasureDepth = 8;

// Member-wise larger; a NaN member of `into` takes `from`'s, a NaN in `from` is ignored.
void widen(ContentWidth& into, const ContentWidth& from) {
    into.min = nan_max(into.min, from.min);
    into.max = nan_max(into.max, from.max);
}

std::optional<ParaLabel> measure_label(const doc::Document& document, const doc::Paragraph& para) {
    std::optional<doc::NumRef> ref = para.props.numbering;
    if (!ref) ref = document.styles.resolve_para(para.props, nullptr).numbering;
    if (!ref || ref->num == 0) return std::nullopt;
    const doc::Level* level = document.numbering.level(ref->num, ref->level);
    if (level == nullptr) return std::nullopt;
    return ParaLabel{std::string(), *level};
}

// Declared width of a nested table: 0 for an automatic table.
float declared_table_width(const doc::Table& table) {
    bool preferred = table.props.width || table.props.width_pct;
    for (const doc::Row& row : table.rows) {
        for (const doc::Cell& cell : row.cells) preferred = preferred || cell.props.width || cell.props.width_pct;
    }
    if (!preferred) return 0.0f;
    float width = 0.0f;
    for (float g : table.grid) {
        if (std::isfinite(g) && g > 0.0f) width += g;
    }
    if (table.props.width && std::isfinite(*table.props.width)) width = *table.props.width;
    return std::isfinite(width) ? std::clamp(width, 0.0f, kMeasureWidth) : 0.0f;
}

}  // namespace

std::optional<std::vector<ContentWidth>> column_content_widths(LayoutContext& ctx, const doc::Table& table,
                                                               const doc::ResolvedTableStyle* style,
                                                               std::uint64_t depth) {
    const doc::Document& document = *ctx.doc;
    const std::size_t declared = declared_column_count(table);
    const std::size_t n = std::max<std::size_t>(declared, 1);
    std::vector<ContentWidth> columns(n);
    const MarginRecord level = table_cell_margins(table, style);
    struct Spanning {
        std::size_t column;
        std::size_t span;
        ContentWidth width;
    };
    std::vector<Spanning> spanning;
    bool any_content = false;

    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const doc::Row& row = table.rows[r];
        std::size_t c = row_first_column(row);
        for (const doc::Cell& cell : row.cells) {
            const std::size_t span = doc::effective_span(cell.props);
            if (cell.props.vmerge == doc::VMerge::Continue) {
                c += span;
                continue;
            }
            std::optional<CellBase> base;
            if (style != nullptr) {
                const RegionSet set = cell_region_set(table.props.look, style->parts.band_size, r,
                                                      table.rows.size(), c, span, n);
                auto [para, chr] = table_style_cell_props(*style, set);
                base = CellBase{std::move(para), std::move(chr)};
            }
            ContentWidth content;
            for (std::size_t b = 0; b < cell.blocks.size(); ++b) {
                const doc::Block& block = *cell.blocks[b];
                ContentWidth measured;
                if (const doc::Paragraph* para = block.para()) {
                    const auto [lo, hi] = cached_paragraph_widths(ctx, *para, kMeasureWidth, base ? &*base : nullptr,
                                                                  measure_label(document, *para));
                    measured = ContentWidth{lo, hi};
                } else if (const doc::Table* nested = block.table(); nested != nullptr && depth < kMaxMeasureDepth) {
                    const float declared_width = declared_table_width(*nested);
                    if (declared_width > 0.0f && nested->props.fixed) {
                        measured = ContentWidth{declared_width, declared_width};
                    } else {
                        std::optional<doc::ResolvedTableStyle> nested_style;
                        if (nested->props.style) nested_style = document.styles.resolve_table_style(*nested->props.style);
                        ContentWidth sum;
                        if (auto inner = column_content_widths(ctx, *nested, nested_style ? &*nested_style : nullptr,
                                                               depth + 1)) {
                            for (const ContentWidth& w : *inner) {
                                sum.min += w.min;
                                sum.max += w.max;
                            }
                        }
                        measured = sum;
                        widen(measured, ContentWidth{declared_width, declared_width});
                    }
                }
                widen(content, measured);
            }
            if (content.max > 0.0f) any_content = true;
            float left = level[1];
            float right = level[3];
            if (cell.props.margins) {
                left = (*cell.props.margins)[1];
                right = (*cell.props.margins)[3];
            } else if (cell.props.partial_margins) {
                left = (*cell.props.partial_margins)[1].value_or(left);
                right = (*cell.props.partial_margins)[3].value_or(right);
            }
            const ContentWidth total{content.min + left + right, content.max + left + right};
            if (span == 1 && c < n) {
                widen(columns[c], total);
            } else {
                spanning.push_back({c, span, total});
            }
            c += span;
        }
    }
    for (const Spanning& cell : spanning) {
        const std::size_t end = std::min(std::min(declared, n), cell.column + cell.span);
        if (end < cell.column) continue;
        const std::size_t k = end - cell.column;
        ContentWidth sum;
        for (std::size_t i = cell.column; i < end; ++i) {
            sum.min += columns[i].min;
            sum.max += columns[i].max;
        }
        const auto excess = [&](float want, float have) {
            const float d = want - have;
            return (std::isnan(d) || d < 0.0f) ? 0.0f : d / static_cast<float>(std::max<std::size_t>(k, 1));
        };
        const float dmin = excess(cell.width.min, sum.min);
        const float dmax = excess(cell.width.max, sum.max);
        for (std::size_t i = cell.column; i < end; ++i) {
            columns[i].min += dmin;
            columns[i].max += dmax;
        }
    }
    if (!any_content) return std::nullopt;
    return columns;
}

namespace {

struct BlockLayoutState {
    NumberingCounters numbering;
    std::int32_t equation_counter = 0;
};

class ContextHost final : public TableLayoutHost {
public:
    explicit ContextHost(LayoutContext& ctx) : ctx_(ctx) {}

    const doc::Document& document() const override { return *ctx_.doc; }
    std::optional<float> table_pct_base() const override { return ctx_.table_pct_base; }

    CellContent layout_cell_blocks(doc::StoryRef story, const doc::BlockList& blocks, const doc::BlockPath& path,
                                   float width, const CellBase* base, std::uint64_t depth) override {
        StoryLayout laid = layout_story_blocks(ctx_, story, blocks, path, width, true, base, depth, cell_area());
        return CellContent{std::move(laid.items), laid.height, laid.float_bottom};
    }

    std::any save_block_state() const override {
        return BlockLayoutState{ctx_.numbering, ctx_.equation_counter};
    }
    void restore_block_state(const std::any& state) override {
        if (const auto* saved = std::any_cast<BlockLayoutState>(&state)) {
            ctx_.numbering = saved->numbering;
            ctx_.equation_counter = saved->equation_counter;
        }
    }

    std::optional<std::vector<ContentWidth>> column_content_widths(const doc::Table& table,
                                                                   const doc::ResolvedTableStyle* style,
                                                                   std::uint64_t depth) override {
        const std::int32_t counter = ctx_.equation_counter;
        auto widths = layout::column_content_widths(ctx_, table, style, depth);
        ctx_.equation_counter = counter;
        return widths;
    }

private:
    AnchorArea cell_area() const {
        if (!ctx_.page || ctx_.page->section == nullptr) return AnchorArea::no_page();
        AnchorArea area;
        area.section = ctx_.page->section;
        area.page_number = ctx_.page->number;
        area.mirror = ctx_.page->mirror;
        return area;
    }

    LayoutContext& ctx_;
};

}  // namespace

TableLayout layout_table(LayoutContext& context, doc::StoryRef story, const doc::Table& table,
                         const doc::BlockPath& table_path, float available_width, std::uint64_t depth) {
    ContextHost host(context);
    return layout_table(host, story, table, table_path, available_width, depth);
}

}  // namespace quiltavel::layout
