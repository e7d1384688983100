#include "doc/section_props.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quiltavel::doc {
namespace {

constexpr float kMinTextExtent = 18.0f;
constexpr float kMinColumnWidth = 18.0f;
constexpr std::uint32_t kMaxColumns = 45;
constexpr float kMaxPitch = 1584.0f;

// The minimum goes first so that a NaN extent also gives the minimum.
float text_width(const SectionProps& s) {
    return std::max(kMinTextExtent, s.page_w - s.margin_left - s.margin_right - s.gutter);
}

float text_height(const SectionProps& s) {
    return std::max(kMinTextExtent, s.page_h - s.margin_top - s.margin_bottom);
}

// Whole part of a count, saturated into u32 and at least 1. NaN counts as 0.
std::uint32_t saturating_count(double value) {
    double whole = std::floor(value);
    std::uint32_t count = 0;
    if (!(whole > 0.0)) {
        count = 0;
    } else if (whole >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        count = std::numeric_limits<std::uint32_t>::max();
    } else {
        count = static_cast<std::uint32_t>(whole);
    }
    return std::max<std::uint32_t>(count, 1);
}

void inherit_unset(std::optional<std::uint32_t>& target, const std::optional<std::uint32_t>& source) {
    if (!target) target = source;
}

}  // namespace

std::vector<std::pair<float, float>> section_columns(const SectionProps& section) {
    const Columns& columns = section.columns;
    const std::uint32_t n = std::clamp<std::uint32_t>(columns.count, 1, kMaxColumns);
    const float available = text_width(section);

    std::vector<std::pair<float, float>> out;
    out.reserve(n);
    if (columns.widths.size() == n) {
        // Explicit columns follow the declared widths; the minimum widens a narrow
        // column without moving the ones after it.
        float x = 0.0f;
        for (const auto& [width, space_after] : columns.widths) {
            out.emplace_back(x, std::max(kMinColumnWidth, width));
            x += width + space_after;
        }
    } else {
        const float space = std::max(0.0f, columns.space);
        const float count = static_cast<float>(n);
        const float width = std::max(kMinColumnWidth, (available - (count - 1.0f) * space) / count);
        for (std::uint32_t i = 0; i < n; ++i) {
            out.emplace_back(static_cast<float>(i) * (width + space), width);
        }
    }
    if (section.rtl) {
        for (auto& [x, width] : out) x = available - x - width;
    }
    return out;
}

std::uint32_t SectionProps::chars_per_line(float font_size) const {
    float grid = 0.0f;
    if (doc_grid) {
        const std::int32_t limit = 6'488'064;
        grid = static_cast<float>(std::clamp(doc_grid->char_space, -limit, limit)) / 4096.0f;
    }
    const float character = std::isfinite(font_size) ? std::clamp(font_size, 1.0f, kMaxPitch) : 10.5f;
    const float pitch = std::clamp(grid + character, 1.0f, kMaxPitch);
    return saturating_count(static_cast<double>(text_width(*this) / pitch + 0.001f));
}

std::uint32_t SectionProps::lines_per_page() const {
    float pitch = doc_grid ? doc_grid->line_pitch : 18.0f;
    if (!std::isfinite(pitch)) pitch = 18.0f;
    pitch = std::clamp(pitch, 1.0f, kMaxPitch);
    return saturating_count(static_cast<double>(text_height(*this) / pitch + 0.001f));
}

void SectionProps::inherit_headers(const SectionProps& source) {
    inherit_unset(headers.default_, source.headers.default_);
    inherit_unset(headers.first, source.headers.first);
    inherit_unset(headers.even, source.headers.even);
    inherit_unset(footers.default_, source.footers.default_);
    inherit_unset(footers.first, source.footers.first);
    inherit_unset(footers.even, source.footers.even);
}

std::optional<DocGridType> parse_doc_grid_type(std::string_view name) {
    if (name == "default") return DocGridType::Default;
    if (name == "lines") return DocGridType::Lines;
    if (name == "linesAndChars") return DocGridType::LinesAndChars;
    if (name == "snapToChars") return DocGridType::SnapToChars;
    return std::nullopt;
}

bool Columns::operator==(const Columns&) const = default;
bool operator==(const SectionProps&, const SectionProps&) = default;

}  // namespace quiltavel::doc
