#include "layout/auto_spacing.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "base/utf8.hpp"
#include "layout/east_asian_letters.hpp"

namespace quiltavel::layout {
namespace {

struct SpacingRange {
    char32_t first;
    char32_t last;
};

// Characters that always take whole grid cells by their font size.
constexpr SpacingRange kWide[] = {
    {0x1100, 0x11FF}, {0x2E80, 0x2FDF}, {0x2FF0, 0x303F}, {0x3040, 0x30FF}, {0x3100, 0x312F},
    {0x3130, 0x318F}, {0x3190, 0x31FF}, {0x3200, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA960, 0xA97F},
    {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6},
    {0x20000, 0x3FFFF},
};

bool is_wide(char32_t c) {
    return std::any_of(std::begin(kWide), std::end(kWide), [c](const SpacingRange& r) { return c >= r.first && c <= r.last; });
}

float style_size(const std::vector<StyleRun>& styles, std::uint32_t style) {
    return style < styles.size() ? styles[style].size : 0.0F;
}

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

char32_t last_char(std::string_view text) {
    std::size_t pos = base::prev_char_boundary(text, text.size());
    return base::decode_utf8(text, pos);
}

}  // namespace

bool snap_to_char_grid(std::string_view text, const doc::ResolvedPara& rp, const CharGrid& grid,
                       std::vector<Cluster>& clusters, std::vector<Glyph>& glyphs,
                       const std::vector<StyleRun>& styles) {
    if (!rp.snap_to_grid || !grid.chars) return false;
    const float base_size = std::max(grid.base_size, 1.0F);
    for (Cluster& cluster : clusters) {
        if (cluster.kind != ClusterKind::Text && cluster.kind != ClusterKind::Space) continue;
        if (!(cluster.adv > 0.0F) || cluster.start >= text.size() || !base::is_char_boundary(text, cluster.start)) {
            continue;
        }
        std::size_t pos = cluster.start;
        const bool wide = is_wide(base::decode_utf8(text, pos));
        if (!wide && (cluster.kind == ClusterKind::Space || !grid.snap_chars)) continue;

        double cells = 0.0;
        if (wide) {
            const float size = cluster.style < styles.size() ? styles[cluster.style].size : base_size;
            cells = std::round(static_cast<double>(size) / base_size);
        } else {
            cells = std::ceil(static_cast<double>(cluster.adv) / grid.char_pitch - 0.01);
        }
        cells = std::isfinite(cells) ? std::clamp(cells, 1.0, 64.0) : 1.0;
        const float new_adv = static_cast<float>(cells) * grid.char_pitch;
        const float shift = (new_adv - cluster.adv) / 2.0F;
        for (std::uint32_t g = cluster.g0; g < cluster.g1 && g < glyphs.size(); ++g) glyphs[g].dx += shift;
        cluster.adv = new_adv;
    }
    return true;
}

std::vector<std::pair<std::uint64_t, float>> east_asian_auto_space(std::string_view text,
                                                                   const doc::ResolvedPara& rp,
                                                                   std::vector<Cluster>& clusters,
                                                                   const std::vector<StyleRun>& styles,
                                                                   const std::vector<ShownText>& shown) {
    std::vector<std::pair<std::uint64_t, float>> spaces;
    const bool de = rp.auto_space_de;
    const bool dn = rp.auto_space_dn;
    if (!de && !dn) return spaces;

    std::unordered_map<std::uint64_t, const ShownText*> shown_by_cluster;
    for (const ShownText& record : shown) shown_by_cluster.try_emplace(record.cluster, &record);

    struct Previous {
        std::size_t index;
        char32_t last;
        float size;
    };
    std::optional<Previous> prev;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const Cluster& cluster = clusters[i];
        if (cluster.kind == ClusterKind::Marker && cluster.adv == 0.0F) continue;
        if (cluster.kind != ClusterKind::Text) {
            prev.reset();
            continue;
        }
        std::optional<std::string_view> piece;
        if (const auto found = shown_by_cluster.find(i); found != shown_by_cluster.end()) {
            piece = found->second->text;
        } else if (cluster.start <= cluster.end && cluster.end <= text.size() &&
                   base::is_char_boundary(text, cluster.start) && base::is_char_boundary(text, cluster.end)) {
            piece = text.substr(cluster.start, cluster.end - cluster.start);
        }
        if (!piece || piece->empty()) {
            prev.reset();
            continue;
        }
        std::size_t pos = 0;
        const char32_t first = base::decode_utf8(*piece, pos);
        const float size = style_size(styles, cluster.style);
        if (prev) {
            const char32_t p = prev->last;
            std::optional<float> basis;
            if (is_east_asian_letter(p) && ((de && is_western_letter(first)) || (dn && is_ascii_digit(first)))) {
                basis = prev->size;
            } else if (is_east_asian_letter(first) && ((de && is_western_letter(p)) || (dn && is_ascii_digit(p)))) {
                basis = size;
            }
            if (basis) {
                const float space = std::isfinite(*basis) ? std::clamp(0.25F * *basis, 0.0F, 400.0F) : 0.0F;
                clusters[prev->index].adv += space;
                spaces.emplace_back(prev->index, space);
            }
        }
        prev = Previous{i, last_char(*piece), size};
    }
    return spaces;
}

}  // namespace quiltavel::layout
