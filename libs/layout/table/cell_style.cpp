#include "layout/table/cell_style.hpp"

#include "doc/style_sheet.hpp"

namespace quiltavel::layout {

std::pair<doc::ParaProps, doc::CharProps> table_style_cell_props(const doc::ResolvedTableStyle& style,
                                                                 std::uint32_t mask) {
    doc::ParaProps para = style.para;
    doc::CharProps chr;
    for (std::size_t bit = 0; bit < doc::kTableRegionCount; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        const doc::TableRegion region = doc::kRegionLayerOrder[bit];
        if (region == doc::TableRegion::WholeTable) {
            chr.overlay(style.chr);
            if (style.para.align) para.align = style.para.align;
            continue;
        }
        const doc::PartFormat format = doc::Style::table_region_char(style.parts, region);
        chr.overlay(format.chr);
        if (format.align) para.align = format.align;
    }
    return {std::move(para), std::move(chr)};
}

}  // namespace quiltavel::layout
