#include "layout/page/collectors_line.hpp"
#include "layout/fit_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "base/unicode_ranges.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kNeverFits = std::numeric_limits<float>::max();


bool fits(std::size_t i, std::span<const Cluster> clusters, std::span<const float> positions, std::size_t base,
          float available) {
    if (i >= clusters.size() || clusters[i].kind != ClusterKind::Space) return false;
    const float position = i >= base && i - base < positions.size() ? positions[i - base] : kNeverFits;
    return position < available - kFitTolerance;
}

}  // namespace

std::vector<Span> cut_spans(std::span<const Span> spans, float x0, float x1) {
    std::vector<Span> out;
    out.reserve(spans.size());
    for (const Span& s : spans) {
        if (s.x0 >= x1 || s.x1 <= x0) {
            out.push_back(s);
            continue;
        }
        // fmin / fmax keep the span's own bound when the other one is NaN.
        out.push_back(Span{s.x0, std::fmin(s.x1, x0)});
        out.push_back(Span{std::fmax(s.x0, x1), s.x1});
    }
    return out;
}

std::vector<const Exclusion*> exclusions_in_band(std::span<const Exclusion> exclusions, float top, float height,
                                                 float left, float right) {
    std::vector<const Exclusion*> out;
    for (const Exclusion& e : exclusions) {
        if (e.bottom > top && e.top < top + height && e.right > left && e.left < right) out.push_back(&e);
    }
    return out;
}

std::vector<std::pair<std::size_t, float>> fitting_cluster_values(std::size_t first, std::size_t last,
                                                                  std::span<const Cluster> clusters,
                                                                  std::span<const float> positions, std::size_t base,
                                                                  float available) {
    std::vector<std::pair<std::size_t, float>> out;
    for (std::size_t i = first; i < last; ++i) {
        if (fits(i, clusters, positions, base, available)) out.emplace_back(i, clusters[i].adv);
    }
    return out;
}

std::vector<std::size_t> fitting_cluster_indices(std::size_t first, std::size_t last,
                                                 std::span<const Cluster> clusters, std::span<const float> positions,
                                                 std::size_t base, float available) {
    std::vector<std::size_t> out;
    for (std::size_t i = first; i < last; ++i) {
        if (fits(i, clusters, positions, base, available)) out.push_back(i);
    }
    return out;
}

std::vector<std::size_t> clusters_in_range(std::size_t first, std::size_t last, std::span<const Cluster> clusters,
                                           std::uint64_t start, std::uint64_t end) {
    std::vector<std::size_t> out;
    for (std::size_t i = first; i < last && i < clusters.size(); ++i) {
        if (clusters[i].start < end && start < clusters[i].end) out.push_back(i);
    }
    return out;
}

std::vector<std::uint64_t> cluster_starts(std::size_t first, std::size_t last, std::span<const Cluster> clusters) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = first; i < last && i < clusters.size(); ++i) out.push_back(clusters[i].start);
    return out;
}

std::vector<std::pair<float, float>> positive_spans(std::span<const std::pair<float, float>> runs) {
    std::vector<std::pair<float, float>> out;
    for (const auto& [x, width] : runs) {
        if (width > 0.0f) out.emplace_back(x, x + width);
    }
    return out;
}

std::vector<float> run_edges(std::span<const std::pair<float, float>> runs, std::optional<float> end_x) {
    std::vector<float> out;
    out.reserve(runs.size() + 1);
    for (const auto& run : runs) out.push_back(run.first);
    if (end_x) out.push_back(*end_x);
    return out;
}

std::u32string latin_thai_chars(std::string_view text) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::decode_utf8(text, pos);
        if (c >= 0x09 && c <= 0x0D) continue;
        const bool in_range = (c >= 0x21 && c <= 0x24F) || (c >= 0xE00 && c <= 0xE7F);
        if (!in_range || base::is_unicode_white_space(c) || c == 0xAD || (c >= 0x7F && c <= 0x9F)) continue;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string_view> words_containing(std::string_view text, std::span<const std::string> needles) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    std::size_t word_start = 0;
    auto flush = [&](std::size_t end) {
        if (end <= word_start) return;
        const std::string_view word = text.substr(word_start, end - word_start);
        const bool hit = std::any_of(needles.begin(), needles.end(), [word](const std::string& n) {
            return !n.empty() && word.find(n) != std::string_view::npos;
        });
        if (hit) out.push_back(word);
    };
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (base::is_unicode_white_space(c)) {
            flush(at);
            word_start = pos;
        }
    }
    flush(text.size());
    return out;
}

std::vector<doc::EnclosureShape> enclosure_codes(std::span<const std::string> strings) {
    std::vector<doc::EnclosureShape> out;
    for (const std::string& s : strings) {
        if (auto shape = doc::enclosure_shape_of(s)) out.push_back(*shape);
    }
    return out;
}

std::vector<std::string> plain_strings(std::span<const std::string> strings) {
    std::vector<std::string> out;
    for (const std::string& s : strings) {
        if (!s.empty() && !doc::enclosure_shape_of(s)) out.push_back(s);
    }
    return out;
}

void keep_sorted_members(std::vector<std::uint64_t>& values, std::span<const std::uint64_t> sorted) {
    std::erase_if(values, [sorted](std::uint64_t v) { return !std::binary_search(sorted.begin(), sorted.end(), v); });
}

std::vector<std::pair<float, float>> finite_points(std::span<const std::pair<float, float>> points, std::size_t n) {
    std::vector<std::pair<float, float>> out;
    for (std::size_t i = 0; i < n && i < points.size(); ++i) {
        if (std::isfinite(points[i].first) && std::isfinite(points[i].second)) out.push_back(points[i]);
    }
    return out;
}

std::vector<std::string> flagged_take(std::span<const std::pair<std::string, bool>> entries, std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n && i < entries.size(); ++i) {
        if (!entries[i].second) out.push_back(entries[i].first);
    }
    return out;
}

std::vector<std::uint64_t> character_offsets(std::string_view text, char32_t c) {
    std::vector<std::uint64_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        if (base::decode_utf8(text, pos) == c) out.push_back(at);
    }
    return out;
}

}  // namespace quiltavel::layout
