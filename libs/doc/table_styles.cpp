#include "doc/table_styles.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "doc/style_sheet.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::array<std::string_view, kTableRegionCount> kRegionNames = {
    "wholeTable", "firstRow",  "lastRow",   "firstCol", "lastCol",  "band1Vert", "band2Vert",
    "band1Horz",  "band2Horz", "neCell",    "nwCell",   "seCell",   "swCell",
};

// Row bands never span more rows than this.
constexpr std::uint32_t kMaxBandSize = 1000;

// Views of the named fields that hold one region's character formatting, fill
// and borders; `Parts` is TableStyleParts or const TableStyleParts.
template <typename Parts>
struct NamedFields {
    template <typename T>
    using Ref = std::conditional_t<std::is_const_v<Parts>, const T*, T*>;
    Ref<CharProps> chr;  // null for the whole table: its character formatting lives in the style
    Ref<std::optional<Rgb>> fill;
    Ref<std::optional<Borders>> borders;  // null for the total row: its edges are split in two
};

template <typename Parts>
std::optional<NamedFields<Parts>> named_fields(Parts& parts, TableRegion region) {
    using Fields = NamedFields<Parts>;
    switch (region) {
        case TableRegion::WholeTable: return Fields{nullptr, &parts.fill, &parts.borders};
        case TableRegion::FirstRow:
            return Fields{&parts.header_chr, &parts.header_fill, &parts.header_borders};
        case TableRegion::LastRow: return Fields{&parts.total_chr, &parts.total_fill, nullptr};
        case TableRegion::FirstCol:
            return Fields{&parts.first_col_chr, &parts.first_col_fill, &parts.first_col_borders};
        case TableRegion::LastCol:
            return Fields{&parts.last_col_chr, &parts.last_col_fill, &parts.last_col_borders};
        case TableRegion::Band1Vert:
            return Fields{&parts.col_band_chr, &parts.col_band_fill, &parts.col_band_borders};
        case TableRegion::Band1Horz:
            return Fields{&parts.band_chr, &parts.band_fill, &parts.band_borders};
        default: return std::nullopt;
    }
}

bool any_edge(const Borders& borders) {
    return borders.top || borders.left || borders.bottom || borders.right || borders.between ||
           borders.inside_v;
}

// The total row keeps its top edge apart from the others; join them back.
std::optional<Borders> total_row_borders(const TableStyleParts& parts) {
    if (!parts.total_borders) {
        if (!parts.total_border_top) return std::nullopt;
        Borders borders;
        borders.top = parts.total_border_top;
        return borders;
    }
    Borders borders = *parts.total_borders;
    if (!borders.top) borders.top = parts.total_border_top;
    return borders;
}

template <typename T>
void take_if_set(std::optional<T>& target, const std::optional<T>& source) {
    if (source) target = source;
}

}  // namespace

std::string_view table_region_name(TableRegion region) {
    return kRegionNames[static_cast<std::size_t>(region)];
}

std::optional<TableRegion> parse_table_region(std::string_view name) {
    for (std::size_t i = 0; i < kRegionNames.size(); ++i) {
        if (kRegionNames[i] == name) return static_cast<TableRegion>(i);
    }
    return std::nullopt;
}

void overlay_border_set(std::optional<Borders>& target, const std::optional<Borders>& source) {
    if (!source) return;
    if (!target) {
        target = source;
        return;
    }
    take_if_set(target->top, source->top);
    take_if_set(target->left, source->left);
    take_if_set(target->bottom, source->bottom);
    take_if_set(target->right, source->right);
    take_if_set(target->between, source->between);
    take_if_set(target->inside_v, source->inside_v);
}

bool PartFormat::is_empty() const {
    return chr.is_empty() && !fill && !borders && !align && !v_align;
}

void PartFormat::overlay(const PartFormat& source) {
    chr.overlay(source.chr);
    take_if_set(fill, source.fill);
    overlay_border_set(borders, source.borders);
    take_if_set(align, source.align);
    take_if_set(v_align, source.v_align);
}

bool TableStyleParts::is_empty() const {
    return !borders && !fill && !cell_margins && !header_fill && header_chr.is_empty() &&
           !header_borders && !band_fill && band_chr.is_empty() && !band_borders && !band_size &&
           first_col_chr.is_empty() && total_chr.is_empty() && !total_border_top &&
           !first_col_fill && !first_col_borders && !last_col_fill && last_col_chr.is_empty() &&
           !last_col_borders && !total_fill && !total_borders && !col_band_fill &&
           col_band_chr.is_empty() && !col_band_borders && regions.empty();
}

PartFormat TableStyleParts::region(TableRegion which) const {
    PartFormat entry;
    if (auto it = regions.find(which); it != regions.end()) entry = it->second;
    auto named = named_fields(*this, which);
    if (!named) return entry;

    PartFormat result;
    result.align = entry.align;
    result.v_align = entry.v_align;
    if (named->chr) result.chr = *named->chr;
    result.fill = *named->fill;
    result.borders = named->borders ? *named->borders : total_row_borders(*this);
    return result;
}

void TableStyleParts::set_region(TableRegion which, PartFormat format) {
    PartFormat remainder;
    if (auto named = named_fields(*this, which)) {
        if (named->chr) *named->chr = std::move(format.chr);
        *named->fill = format.fill;
        if (named->borders) {
            *named->borders = std::move(format.borders);
        } else {
            // Total row: the top edge is kept on its own, the others only when one is set.
            total_border_top.reset();
            total_borders.reset();
            if (format.borders) {
                Borders rest = *format.borders;
                total_border_top = rest.top;
                rest.top.reset();
                if (any_edge(rest)) total_borders = std::move(rest);
            }
        }
        if (which != TableRegion::WholeTable) remainder.align = format.align;
        remainder.v_align = format.v_align;
    } else {
        remainder = std::move(format);
    }
    if (remainder.is_empty()) {
        regions.erase(which);
    } else {
        regions[which] = std::move(remainder);
    }
}

void TableStyleParts::overlay(const TableStyleParts& source) {
    overlay_border_set(borders, source.borders);
    take_if_set(fill, source.fill);
    take_if_set(cell_margins, source.cell_margins);
    take_if_set(header_fill, source.header_fill);
    header_chr.overlay(source.header_chr);
    overlay_border_set(header_borders, source.header_borders);
    take_if_set(band_fill, source.band_fill);
    band_chr.overlay(source.band_chr);
    overlay_border_set(band_borders, source.band_borders);
    take_if_set(band_size, source.band_size);
    first_col_chr.overlay(source.first_col_chr);
    total_chr.overlay(source.total_chr);
    take_if_set(total_border_top, source.total_border_top);
    take_if_set(first_col_fill, source.first_col_fill);
    overlay_border_set(first_col_borders, source.first_col_borders);
    take_if_set(last_col_fill, source.last_col_fill);
    last_col_chr.overlay(source.last_col_chr);
    overlay_border_set(last_col_borders, source.last_col_borders);
    take_if_set(total_fill, source.total_fill);
    overlay_border_set(total_borders, source.total_borders);
    take_if_set(col_band_fill, source.col_band_fill);
    col_band_chr.overlay(source.col_band_chr);
    overlay_border_set(col_band_borders, source.col_band_borders);
    for (const auto& [which, format] : source.regions) regions[which].overlay(format);
}

std::uint16_t table_cell_regions(const TableLook& look, std::uint32_t band_size, std::uint32_t row,
                                 std::uint32_t row_count, std::uint32_t column, std::uint32_t span,
                                 std::uint32_t column_count) {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    const std::uint32_t column_end = span > kMax - column ? kMax : column + span;

    const bool header = row == 0 && look.header_row;
    const bool total = row_count >= 2 && row + 1 == row_count && look.total_row;
    const bool first_col = column == 0 && look.first_column;
    const bool last_col = column_count >= 2 && column_end >= column_count && look.last_column;

    std::uint16_t mask = region_bit(RegionBit::WholeTable);
    if (!header && look.banded_rows) {
        const std::uint32_t size = std::clamp<std::uint32_t>(band_size, 1, kMaxBandSize);
        const std::uint32_t first_banded = look.header_row ? 1 : 0;
        const std::uint32_t band = (row > first_banded ? row - first_banded : 0) / size;
        mask |= region_bit(band % 2 == 0 ? RegionBit::Band1Horz : RegionBit::Band2Horz);
    }
    if (!first_col && look.banded_columns) {
        const std::uint32_t first_banded = look.first_column ? 1 : 0;
        const std::uint32_t band = column > first_banded ? column - first_banded : 0;
        mask |= region_bit(band % 2 == 0 ? RegionBit::Band1Vert : RegionBit::Band2Vert);
    }
    if (first_col) mask |= region_bit(RegionBit::FirstCol);
    if (last_col) mask |= region_bit(RegionBit::LastCol);
    if (header) mask |= region_bit(RegionBit::FirstRow);
    if (total) mask |= region_bit(RegionBit::LastRow);
    if (header && last_col) mask |= region_bit(RegionBit::NeCell);
    if (header && first_col) mask |= region_bit(RegionBit::NwCell);
    if (total && last_col) mask |= region_bit(RegionBit::SeCell);
    if (total && first_col) mask |= region_bit(RegionBit::SwCell);
    return mask;
}

// --- table-style members of Style and StyleSheet -----------------------------

PartFormat Style::table_region_char(const TableStyleParts& parts, TableRegion region) {
    return parts.region(region);
}

PartFormat Style::region_format(TableRegion region) const {
    PartFormat result = table ? table->region(region) : PartFormat{};
    if (region == TableRegion::WholeTable) {
        result.chr = chr;
        result.align = para.align;
    }
    return result;
}

void Style::set_region_format(TableRegion region, PartFormat format) {
    if (region == TableRegion::WholeTable) {
        chr = format.chr;
        para.align = format.align;
    }
    TableStyleParts parts = table ? std::move(*table) : TableStyleParts{};
    parts.set_region(region, std::move(format));
    if (parts.is_empty()) {
        table.reset();
    } else {
        table = std::move(parts);
    }
}

std::optional<ResolvedTableStyle> StyleSheet::resolve_table_style(std::string_view id) const {
    std::vector<const Style*> chain = based_on_chain(id);
    std::erase_if(chain, [](const Style* s) { return s->kind != StyleKind::Table; });
    if (chain.empty() || chain.back() != get(id)) return std::nullopt;

    ResolvedTableStyle resolved;
    for (const Style* style : chain) {
        resolved.para.overlay(style->para);
        resolved.chr.overlay(style->chr);
        if (style->table) resolved.parts.overlay(*style->table);
    }
    resolved.para.style.reset();
    resolved.chr.style.reset();
    return resolved;
}

bool PartFormat::operator==(const PartFormat&) const = default;
bool TableStyleParts::operator==(const TableStyleParts&) const = default;
bool ResolvedTableStyle::operator==(const ResolvedTableStyle&) const = default;

}  // namespace quiltavel::doc
