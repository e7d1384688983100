#include "layout/table/column_widths.hpp"
#include "layout/fit_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "layout/table/table_regions.hpp"

namespace quiltavel::layout {
namespace {

// The reader caps a row's empty leading and trailing columns at 63; layout
// keeps to that for rows built otherwise.
constexpr std::size_t kMaxSkippedColumns = 63;
constexpr float kMinColumnWidth = 4.0f;
constexpr float kNonFiniteGridWidth = 72.0f;

float sum(const std::vector<float>& values) {
    float total = 0.0f;
    for (float v : values) total += v;
    return total;
}

void scale(std::vector<float>& widths, float factor) {
    for (float& w : widths) w *= factor;
}

bool has_cell_preferred_width(const doc::Table& table) {
    for (const doc::Row& row : table.rows) {
        for (const doc::Cell& cell : row.cells) {
            if (cell.props.width || cell.props.width_pct) return true;
        }
    }
    return false;
}

// Widths of the first row's cells when every row repeats them exactly.
void take_uniform_cell_widths(const doc::Table& table, std::size_t n, std::vector<float>& widths) {
    if (table.rows.empty() || table.rows.front().cells.size() != n) return;
    std::vector<float> collected;
    collected.reserve(n);
    for (const doc::Cell& cell : table.rows.front().cells) {
        const auto& w = cell.props.width;
        if (!w || !std::isfinite(*w) || !(*w > 0.0f)) return;
        collected.push_back(*w);
    }
    const float total = sum(collected);
    if (!std::isfinite(total) || !(std::fabs(total - sum(widths)) <= kFitTolerance)) return;
    for (const doc::Row& row : table.rows) {
        if (row.cells.size() != n) return;
        for (std::size_t i = 0; i < n; ++i) {
            const doc::CellProps& props = row.cells[i].props;
            if (props.span > 1 || props.width_pct || !props.width || *props.width != collected[i]) return;
        }
    }
    widths = std::move(collected);
}

// The even cut that takes the deficit from the columns with slack.
float even_cut(float deficit, std::vector<float> slacks) {
    std::sort(slacks.begin(), slacks.end());
    std::size_t remaining = slacks.size();
    if (remaining == 0) return 0.0f;
    float cut = deficit / static_cast<float>(remaining);
    std::size_t next = 0;
    while (next < slacks.size() && cut > slacks[next]) {
        deficit -= slacks[next];
        --remaining;
        ++next;
        cut = remaining == 0 ? INFINITY : deficit / static_cast<float>(remaining);
    }
    return cut;
}

float lead_of_left_aligned(const doc::Table& table, const doc::ResolvedTableStyle* style,
                           const MarginRecord& level_margins, std::uint32_t compat_mode) {
    const float indent = table.props.indent.value_or(0.0f);
    const doc::Cell* first = nullptr;
    if (!table.rows.empty() && !table.rows.front().cells.empty()) first = &table.rows.front().cells.front();
    if (compat_mode >= 15) {
        std::optional<doc::Border> left;
        if (first != nullptr && first->props.borders && first->props.borders->left) {
            left = first->props.borders->left;
        } else {
            left = table_level_borders(table.props, style).left;
        }
        return indent + border_thickness(left) / 2.0f;
    }
    float margin = level_margins[1];
    if (first != nullptr) {
        if (first->props.margins) {
            margin = (*first->props.margins)[1];
        } else if (first->props.partial_margins && (*first->props.partial_margins)[1]) {
            margin = *(*first->props.partial_margins)[1];
        }
    }
    return indent - margin;
}

}  // namespace

std::size_t row_first_column(const doc::Row& row) {
    return std::min<std::size_t>(row.props.grid_before, kMaxSkippedColumns);
}

std::size_t row_grid_width(const doc::Row& row) {
    std::size_t total = row_first_column(row) + std::min<std::size_t>(row.props.grid_after, kMaxSkippedColumns);
    for (const doc::Cell& cell : row.cells) total += doc::effective_span(cell.props);
    return total;
}

std::size_t declared_column_count(const doc::Table& table) {
    std::size_t widest = table.grid.size();
    for (const doc::Row& row : table.rows) widest = std::max(widest, row_grid_width(row));
    return widest;
}

MarginRecord table_cell_margins(const doc::Table& table, const doc::ResolvedTableStyle* style) {
    if (table.props.cell_margins) return *table.props.cell_margins;
    if (style != nullptr && style->parts.cell_margins) return *style->parts.cell_margins;
    return kDefaultCellMargins;
}

MarginRecord effective_cell_margins(const doc::StyleSheet& sheet, const doc::Table& table, std::size_t row,
                                    std::size_t cell) {
    std::optional<doc::ResolvedTableStyle> style;
    if (table.props.style && !table.props.cell_margins) style = sheet.resolve_table_style(*table.props.style);
    MarginRecord margins = table_cell_margins(table, style ? &*style : nullptr);
    if (row < table.rows.size() && cell < table.rows[row].cells.size()) {
        const doc::CellProps& props = table.rows[row].cells[cell].props;
        if (props.margins) {
            margins = *props.margins;
        } else if (props.partial_margins) {
            for (std::size_t side = 0; side < 4; ++side) {
                if ((*props.partial_margins)[side]) margins[side] = *(*props.partial_margins)[side];
            }
        }
    }
    return margins;
}

float table_first_cell_margin(const doc::StyleSheet& sheet, const doc::Table& table) {
    return effective_cell_margins(sheet, table, 0, 0)[1];
}

void fit_columns_to_content(std::vector<float>& widths, const std::vector<ContentWidth>& contents,
                            float available, float target, bool automatic) {
    const std::size_t n = widths.size();
    if (std::isfinite(available) && contents.size() == n) {
        std::vector<float> maxima(n);
        for (std::size_t i = 0; i < n; ++i) {
            const ContentWidth& c = contents[i];
            maxima[i] = (std::isnan(c.max) || c.max < c.min) ? c.min : c.max;
        }
        if (automatic) {
            float smax = 0.0f;
            float smin = 0.0f;
            for (std::size_t i = 0; i < n; ++i) {
                smax += maxima[i];
                smin += contents[i].min;
            }
            float k = 0.0f;
            if (available >= smax) {
                k = 1.0f;
            } else if (available <= smin || smax - smin < kFitTolerance) {
                k = 0.0f;
            } else {
                k = (available - smin) / (smax - smin);
            }
            for (std::size_t i = 0; i < n; ++i) {
                widths[i] = std::max(kMinColumnWidth, contents[i].min + k * (maxima[i] - contents[i].min));
            }
        } else {
            float deficit = 0.0f;
            std::vector<float> slacks;
            for (std::size_t i = 0; i < n; ++i) {
                deficit += std::max(0.0f, contents[i].min - widths[i]);
                const float slack = widths[i] - contents[i].min;
                if (slack > 0.0f) slacks.push_back(slack);
            }
            if (deficit >= kFitTolerance) {
                const float cut = even_cut(deficit, std::move(slacks));
                for (std::size_t i = 0; i < n; ++i) {
                    if (widths[i] < contents[i].min) {
                        widths[i] = contents[i].min;
                    } else {
                        widths[i] -= std::min(cut, widths[i] - contents[i].min);
                    }
                }
            }
        }
    }
    const float total = sum(widths);
    const float limit = std::isnan(available) ? target : std::max(available, target);
    if (total > limit) scale(widths, limit / total);
}

TableColumns table_columns(const doc::Table& table, const doc::ResolvedTableStyle* style,
                           const ColumnSizing& sizing) {
    TableColumns out;
    const float available = sizing.available;
    out.declared = declared_column_count(table);
    const std::size_t n = std::max<std::size_t>(out.declared, 1);
    out.count = n;

    std::vector<float> w;
    if (table.grid.size() != n) {
        w.assign(n, available / static_cast<float>(n));
    } else {
        w.reserve(n);
        for (float g : table.grid) {
            if (!std::isfinite(g)) {
                w.push_back(kNonFiniteGridWidth);
            } else {
                w.push_back(g <= 0.0f ? kMinColumnWidth : g);
            }
        }
    }
    take_uniform_cell_widths(table, n, w);
    float target_width = sum(w);

    const float reference = (sizing.depth > 1 || !sizing.pct_base) ? available : *sizing.pct_base;
    std::optional<float> target;
    if (table.props.width_pct && *table.props.width_pct > 0.0f) {
        target = reference * std::min(*table.props.width_pct / 100.0f, 10.0f);
    } else if (table.props.width && *table.props.width > 0.0f) {
        target = *table.props.width;
    }
    if (target) {
        if (target_width > 0.0f && target_width < 1.0f) {
            for (float& x : w) x = x / target_width * *target;
        } else {
            scale(w, *target / std::max(target_width, 1.0f));
        }
        target_width = *target;
    }

    if (target_width > 1.5f * available && !table.props.fixed) {
        scale(w, available / std::max(target_width, 1.0f));
        target_width = available;
    }

    if (!table.props.fixed && sizing.content_widths) {
        if (std::optional<std::vector<ContentWidth>> contents = sizing.content_widths()) {
            const bool automatic = !table.props.width && !table.props.width_pct && !has_cell_preferred_width(table);
            fit_columns_to_content(w, *contents, available, target_width, automatic);
        }
    }

    out.positions.reserve(n + 1);
    out.positions.push_back(0.0f);
    for (float x : w) out.positions.push_back(out.positions.back() + x);
    out.width = out.positions.back();
    out.widths = std::move(w);

    out.margins = table_cell_margins(table, style);
    const float lead = lead_of_left_aligned(table, style, out.margins, sizing.compat_mode);
    const float spare = available - out.width;
    const std::optional<doc::Align> align = table.props.align;
    if (align == doc::Align::Center) {
        out.x = spare / 2.0f;
    } else if (align == doc::Align::Right) {
        out.x = table.props.bidi_visual ? 0.0f : spare;
    } else {
        out.x = table.props.bidi_visual ? spare - lead : lead;
    }
    return out;
}

}  // namespace quiltavel::layout
