#include "layout/drawing/upright_glyphs.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace quiltavel::layout {

namespace {

bool upright_code_point(char32_t c) {
    struct Range {
        char32_t lo;
        char32_t hi;
    };
    static constexpr Range kUprightRanges[] = {
        {0x1100, 0x11FF}, {0x2E80, 0x2FFF}, {0x3001, 0x3007}, {0x3012, 0x3013}, {0x3020, 0x302F},
        {0x3031, 0x30FB}, {0x30FD, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF},
        {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF01, 0xFF07}, {0xFF0A, 0xFF0C}, {0xFF0E, 0xFF3A},
        {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFF},
    };
    return std::any_of(std::begin(kUprightRanges), std::end(kUprightRanges),
                       [c](const Range& r) { return c >= r.lo && c <= r.hi; });
}

bool is_full_stop_or_comma(std::string_view text) {
    if (text.empty()) return false;
    std::size_t pos = 0;
    const char32_t c = base::decode_utf8(text, pos);
    return c == U'\u3001' || c == U'\u3002' || c == U'\uFF0C' || c == U'\uFF0E';
}

}  // namespace

bool is_upright_in_vertical(const DrawItem::Glyphs& run, std::size_t i) {
    if (i >= run.glyph_text.size()) return false;
    const auto [a, b] = run.glyph_text[i];
    if (a >= b || b > run.text.size() || !base::is_char_boundary(run.text, a) || !base::is_char_boundary(run.text, b)) {
        return false;
    }
    std::size_t pos = a;
    return upright_code_point(base::decode_utf8(run.text, pos));
}

DrawItem::Glyphs glyph_subrun(const DrawItem::Glyphs& run, std::size_t start, std::size_t end) {
    DrawItem::Glyphs out;
    if (start <= end && end <= run.glyphs.size()) {
        out.glyphs.assign(run.glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                          run.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (start < end && end <= run.glyph_text.size()) {
        std::uint64_t lo = UINT64_MAX;
        std::uint64_t hi = 0;
        for (std::size_t i = start; i < end; ++i) {
            lo = std::min(lo, run.glyph_text[i].first);
            hi = std::max(hi, run.glyph_text[i].second);
        }
        if (lo <= hi && hi <= run.text.size() && base::is_char_boundary(run.text, lo) &&
            base::is_char_boundary(run.text, hi)) {
            out.text = run.text.substr(lo, hi - lo);
        }
        for (std::size_t i = start; i < end; ++i) {
            const auto [a, b] = run.glyph_text[i];
            out.glyph_text.emplace_back(a < lo ? 0 : a - lo, b < lo ? 0 : b - lo);
        }
    }
    out.link = run.link;
    out.face = run.face;
    out.background = run.background;
    out.size = run.size;
    out.opacity = run.opacity;
    out.synth_bold = run.synth_bold;
    out.synth_italic = run.synth_italic;
    out.color = run.color;
    return out;
}

DrawList upright_vertical_glyphs(DrawList items) {
    DrawList out;
    out.reserve(items.size());
    for (DrawItem& item : items) {
        const auto* run = item.get_if<DrawItem::Glyphs>();
        if (run == nullptr || run->glyph_text.size() != run->glyphs.size()) {
            out.push_back(std::move(item));
            continue;
        }
        const std::size_t n = run->glyphs.size();
        bool any = false;
        for (std::size_t i = 0; i < n && !any; ++i) any = is_upright_in_vertical(*run, i);
        if (!any) {
            out.push_back(std::move(item));
            continue;
        }
        const float g = run->size;
        std::size_t s = 0;
        while (s < n) {
            const bool upright = is_upright_in_vertical(*run, s);
            std::size_t e = s + 1;
            while (e < n && is_upright_in_vertical(*run, e) == upright) ++e;
            if (!upright) {
                out.emplace_back(glyph_subrun(*run, s, e));
            } else {
                for (std::size_t k = s; k < e; ++k) {
                    const PlacedGlyph at = run->glyphs[k];
                    float h = k + 1 < n ? run->glyphs[k + 1].x - at.x : g;
                    if (!(h > 0.0f && h < 2.0f * g)) h = g;
                    DrawItem::Glyphs one = glyph_subrun(*run, k, k + 1);
                    if (is_full_stop_or_comma(one.text)) {
                        for (PlacedGlyph& glyph : one.glyphs) {
                            glyph.x += 0.55f * g;
                            glyph.y -= 0.55f * g;
                        }
                    }
                    DrawList inner;
                    inner.emplace_back(std::move(one));
                    out.emplace_back(DrawItem::Rotated{std::move(inner), Spin{270.0f, false, false},
                                                       Point{at.x + 0.5f * h, at.y - 0.38f * g}});
                }
            }
            s = e;
        }
    }
    return out;
}

}  // namespace quiltavel::layout
