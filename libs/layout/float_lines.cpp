#include "layout/float_lines.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace quiltavel::layout {

namespace {

// FNV-1a over the bytes fed to it.
struct Fnv1a {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    void add_u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 0x100000001b3ULL;
        }
    }
    void add_float(float f) { add_u32(std::bit_cast<std::uint32_t>(f)); }
};

bool overlaps(const Exclusion& e, float y, float h, float left, float right) {
    return y < e.bottom && e.top < y + h && e.right > left && right > e.left;
}

// Orders floats by their IEEE total order.

}  // namespace

std::uint64_t contour_hash(const Contour& contour) {
    Fnv1a fnv;
    fnv.add_u32(static_cast<std::uint32_t>(contour.points.size()));
    for (const auto& [x, y] : contour.points) {
        fnv.add_float(x);
        fnv.add_float(y);
    }
    fnv.add_float(contour.distance);
    fnv.add_float(contour.below);
    fnv.add_float(contour.above);
    fnv.add_u32(contour.keep_gaps ? 1u : 0u);
    return fnv.h;
}

Contour Contour::create(std::vector<std::pair<float, float>> points, float distance, float below,
                        float above, bool keep_gaps) {
    Contour c;
    c.points = std::move(points);
    c.distance = distance;
    c.below = below;
    c.above = above;
    c.keep_gaps = keep_gaps;
    c.hash = contour_hash(c);
    return c;
}

std::vector<Span> contour_band_intervals(const Contour& contour, float y0, float y1) {
    const float a = y0 - contour.above;
    const float b = y1 + contour.below;
    std::vector<Span> out;
    if (!std::isfinite(a) || !std::isfinite(b) || a > b || contour.points.empty()) {
        return out;
    }
    const auto& pts = contour.points;
    const std::size_t n = pts.size();
    auto x_at = [](std::pair<float, float> p, std::pair<float, float> q, float y) {
        return p.first + (y - p.second) * (q.first - p.first) / (q.second - p.second);
    };
    // Edges inside the band.
    for (std::size_t i = 0; i < n; ++i) {
        const auto p = pts[i];
        const auto q = pts[(i + 1) % n];
        const float lo = std::min(p.second, q.second);
        const float hi = std::max(p.second, q.second);
        if (a > hi || b < lo) {
            continue;
        }
        if (std::fabs(q.second - p.second) < 1e-6f) {
            out.push_back({std::min(p.first, q.first), std::max(p.first, q.first)});
            continue;
        }
        const float xa = x_at(p, q, std::min(b, hi));
        const float xb = x_at(p, q, std::max(a, lo));
        out.push_back({std::min(xa, xb), std::max(xa, xb)});
    }
    // The inside of the polygon on the band's top and bottom scanlines.
    for (const float y : {a, b}) {
        std::vector<float> xs;
        for (std::size_t i = 0; i < n; ++i) {
            const auto p = pts[i];
            const auto q = pts[(i + 1) % n];
            if ((y >= p.second) != (y >= q.second)) {
                xs.push_back(x_at(p, q, y));
            }
        }
        std::sort(xs.begin(), xs.end(), base::total_less);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            out.push_back({xs[i], xs[i + 1]});
        }
    }
    for (Span& s : out) {
        s.x0 -= contour.distance;
        s.x1 += contour.distance;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Span& l, const Span& r) { return base::total_less(l.x0, r.x0); });
    std::vector<Span> merged;
    for (const Span& s : out) {
        if (!merged.empty() && s.x0 <= merged.back().x1 + 0.01f) {
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        } else {
            merged.push_back(s);
        }
    }
    if (!contour.keep_gaps && merged.size() > 1) {
        return {Span{merged.front().x0, merged.back().x1}};
    }
    return merged;
}

LineBand line_band(const std::vector<Exclusion>& exclusions, float y, float h, float left,
                   float right) {
    for (int moves = 0;; ++moves) {
        float next_y = y;
        bool top_bottom = false;
        std::vector<BlockedInterval> blocked;
        for (const Exclusion& e : exclusions) {
            if (!overlaps(e, y, h, left, right) || !e.top_bottom) {
                continue;
            }
            next_y = top_bottom ? std::max(next_y, e.bottom) : e.bottom;
            top_bottom = true;
        }
        if (!top_bottom) {
            for (const Exclusion& e : exclusions) {
                if (!overlaps(e, y, h, left, right)) {
                    continue;
                }
                std::vector<Span> ivs;
                if (e.contour) {
                    ivs = contour_band_intervals(*e.contour, y - e.top, y + h - e.top);
                    for (Span& s : ivs) {
                        s.x0 += e.left;
                        s.x1 += e.left;
                    }
                } else {
                    ivs.push_back({e.left, e.right});
                }
                if (e.side != WrapSide::BothSides && !ivs.empty()) {
                    float lo = ivs.front().x0;
                    float hi = ivs.front().x1;
                    for (const Span& s : ivs) {
                        lo = std::min(lo, s.x0);
                        hi = std::max(hi, s.x1);
                    }
                    WrapSide side = e.side;
                    if (side == WrapSide::Largest) {
                        side = (lo - left >= right - hi) ? WrapSide::Left : WrapSide::Right;
                    }
                    if (side == WrapSide::Left) {
                        hi = std::max(hi, right);
                    } else {
                        lo = std::min(lo, left);
                    }
                    ivs = {Span{lo, hi}};
                }
                for (const Span& s : ivs) {
                    blocked.push_back({s.x0, s.x1, e.bottom});
                }
            }
            std::erase_if(blocked,
                          [&](const BlockedInterval& b) { return !(left < b.x1 && right > b.x0); });
            if (blocked.empty()) {
                return {y, {Span{left, right}}, false};
            }
            std::vector<Span> spans{Span{left, right}};
            for (const BlockedInterval& b : blocked) {
                std::vector<Span> next;
                for (const Span& s : spans) {
                    if (b.x1 <= s.x0 || b.x0 >= s.x1) {
                        next.push_back(s);
                    } else {
                        next.push_back({s.x0, std::min(s.x1, b.x0)});
                        next.push_back({std::max(s.x0, b.x1), s.x1});
                    }
                }
                spans = std::move(next);
            }
            std::erase_if(spans, [](const Span& s) { return !(s.x1 - s.x0 >= kMinSpanWidth); });
            if (!spans.empty()) {
                const bool full =
                    spans.size() == 1 && spans.front().x0 <= left && spans.front().x1 >= right;
                return {y, std::move(spans), !full};
            }
            next_y = blocked.front().bottom;
            for (const BlockedInterval& b : blocked) {
                next_y = std::min(next_y, b.bottom);
            }
        }
        if (!(next_y > y) || moves >= kMaxFloatMoves) {
            return {y, {Span{left, std::max(left + 1.0f, right)}}, false};
        }
        y = next_y;
    }
}

std::vector<Exclusion> mirror_exclusions(const std::vector<Exclusion>& exclusions, float width) {
    std::vector<Exclusion> out;
    out.reserve(exclusions.size());
    for (const Exclusion& e : exclusions) {
        Exclusion m = e;
        m.left = width - e.right;
        m.right = width - e.left;
        if (e.side == WrapSide::Left) {
            m.side = WrapSide::Right;
        } else if (e.side == WrapSide::Right) {
            m.side = WrapSide::Left;
        }
        if (e.contour) {
            const float span = e.right - e.left;
            std::vector<std::pair<float, float>> pts = e.contour->points;
            for (auto& p : pts) {
                p.first = span - p.first;
            }
            m.contour = std::make_shared<const Contour>(Contour::create(
                std::move(pts), e.contour->distance, e.contour->below, e.contour->above,
                e.contour->keep_gaps));
        }
        out.push_back(std::move(m));
    }
    return out;
}

float lowest_free_y(const std::vector<Exclusion>& exclusions, float y, float h, float left,
                    float right) {
    bool any = false;
    float best = 0.0f;
    for (const Exclusion& e : exclusions) {
        if (overlaps(e, y, h, left, right)) {
            best = any ? std::min(best, e.bottom) : e.bottom;
            any = true;
        }
    }
    return any ? best : y + h;
}

}  // namespace quiltavel::layout
