#include "layout/table/table_regions.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "doc/style_sheet.hpp"

namespace quiltavel::layout {
namespace {

using doc::TableRegion;

bool is_column_region(TableRegion region) {
    return region == TableRegion::FirstCol || region == TableRegion::LastCol || region == TableRegion::Band1Vert ||
           region == TableRegion::Band2Vert;
}

bool is_row_region(TableRegion region) {
    return region == TableRegion::FirstRow || region == TableRegion::LastRow || region == TableRegion::Band1Horz ||
           region == TableRegion::Band2Horz;
}

void take(std::optional<doc::Border>& side, const std::optional<doc::Border>& given) {
    if (given) side = given;
}

// First present entry of the layers, in order.
std::optional<doc::Border> first_present(std::initializer_list<const std::optional<doc::Border>*> layers) {
    for (const std::optional<doc::Border>* layer : layers) {
        if (layer != nullptr && layer->has_value()) return *layer;
    }
    return std::nullopt;
}

}  // namespace

bool border_draws(const std::optional<doc::Border>& border) {
    return border && border->style != doc::BorderStyle::None && border->width > 0.0f;
}

float border_thickness(const std::optional<doc::Border>& border) {
    return border_draws(border) ? std::min(kMaxBorderThickness, border->width) : 0.0f;
}

RegionSet region_set_bit(TableRegion region) {
    static constexpr std::array<std::uint8_t, doc::kTableRegionCount> kBitOfRegion = {0, 7, 8,  5,  6,  1, 2,
                                                                                      3, 4, 9, 10, 11, 12};
    return static_cast<RegionSet>(1u << kBitOfRegion[static_cast<std::size_t>(region)]);
}

RegionSet cell_region_set(const doc::TableLook& look, std::optional<std::uint32_t> band_size, std::size_t row,
                          std::size_t row_count, std::size_t column, std::size_t span, std::size_t column_count) {
    const auto clamp32 = [](std::size_t v) {
        return static_cast<std::uint32_t>(std::min<std::size_t>(v, 0xFFFFFFFFu));
    };
    return doc::table_cell_regions(look, band_size.value_or(1), clamp32(row), clamp32(row_count), clamp32(column),
                                   clamp32(span), clamp32(column_count));
}

RegionFormat build_region_format(const doc::ResolvedTableStyle& style, RegionSet set) {
    RegionFormat format;
    for (std::size_t bit = 0; bit < doc::kTableRegionCount; ++bit) {
        if ((set & (1u << bit)) == 0) continue;
        const TableRegion region = doc::kRegionLayerOrder[bit];
        const doc::PartFormat record = doc::Style::table_region_char(style.parts, region);
        if (record.fill) format.fill = record.fill;
        if (record.v_align) format.valign = record.v_align;
        if (region != TableRegion::WholeTable && record.borders) {
            format.borders.push_back(RegionBorders{region, *record.borders});
        }
    }
    return format;
}

const RegionFormat& RegionFormatCache::get(const doc::ResolvedTableStyle& style, RegionSet set) {
    for (const auto& [key, format] : entries_) {
        if (key == set) return format;
    }
    entries_.emplace_back(set, build_region_format(style, set));
    return entries_.back().second;
}

CellBorders region_cell_borders(const RegionFormat& format, const CellPlace& place) {
    CellBorders sides;
    for (const RegionBorders& entry : format.borders) {
        const doc::Borders& b = entry.borders;
        if (is_column_region(entry.region)) {
            take(sides.top, place.first_row ? b.top : b.between);
            take(sides.left, b.left);
            take(sides.bottom, place.last_row ? b.bottom : b.between);
            take(sides.right, b.right);
        } else if (is_row_region(entry.region)) {
            take(sides.top, b.top);
            take(sides.left, place.first_column ? b.left : b.inside_v);
            take(sides.bottom, b.bottom);
            take(sides.right, place.last_column ? b.right : b.inside_v);
        } else {
            take(sides.top, b.top);
            take(sides.left, b.left);
            take(sides.bottom, b.bottom);
            take(sides.right, b.right);
        }
    }
    return sides;
}

doc::Borders table_level_borders(const doc::TableProps& props, const doc::ResolvedTableStyle* style) {
    doc::Borders level;
    if (style != nullptr && style->parts.borders) level = *style->parts.borders;
    if (props.borders) {
        const doc::Borders& own = *props.borders;
        take(level.top, own.top);
        take(level.left, own.left);
        take(level.bottom, own.bottom);
        take(level.right, own.right);
        take(level.between, own.between);
        take(level.inside_v, own.inside_v);
    }
    return level;
}

CellBorders resolve_cell_borders(const std::optional<doc::Borders>& own, const std::optional<doc::Borders>& exceptions,
                                 const CellBorders& regions, const doc::Borders& table_level, const CellPlace& place,
                                 bool bidi_visual) {
    const doc::Borders* cell = own ? &*own : nullptr;
    const doc::Borders* row = exceptions ? &*exceptions : nullptr;
    const auto pick = [](const doc::Borders* b, std::optional<doc::Border> doc::Borders::*member) {
        return b != nullptr ? &(b->*member) : nullptr;
    };
    using B = doc::Borders;
    CellBorders out;
    out.top = first_present({pick(cell, &B::top), pick(row, place.first_row ? &B::top : &B::between), &regions.top,
                             place.first_row ? &table_level.top : &table_level.between});
    out.bottom = first_present({pick(cell, &B::bottom), pick(row, place.last_row ? &B::bottom : &B::between),
                                &regions.bottom, place.last_row ? &table_level.bottom : &table_level.between});
    out.left = first_present({pick(cell, &B::left), pick(row, place.first_column ? &B::left : &B::inside_v),
                              &regions.left, place.first_column ? &table_level.left : &table_level.inside_v});
    out.right = first_present({pick(cell, &B::right), pick(row, place.last_column ? &B::right : &B::inside_v),
                               &regions.right, place.last_column ? &table_level.right : &table_level.inside_v});
    if (bidi_visual) std::swap(out.left, out.right);
    return out;
}

std::vector<BorderLine> cell_border_lines(const CellBorders& borders, float x, float w, float row_height,
                                          bool covered, bool merge_goes_on) {
    std::vector<BorderLine> lines;
    const float lw = border_draws(borders.left) ? borders.left->width / 2.0f : 0.0f;
    const float rw = border_draws(borders.right) ? borders.right->width / 2.0f : 0.0f;
    if (!covered && border_draws(borders.top)) {
        lines.push_back({x - lw, 0.0f, x + w + rw, 0.0f, *borders.top});
    }
    if (!merge_goes_on && border_draws(borders.bottom)) {
        lines.push_back({x - lw, row_height, x + w + rw, row_height, *borders.bottom});
    }
    if (border_draws(borders.left)) lines.push_back({x, 0.0f, x, row_height, *borders.left});
    if (border_draws(borders.right)) lines.push_back({x + w, 0.0f, x + w, row_height, *borders.right});
    return lines;
}

}  // namespace quiltavel::layout
