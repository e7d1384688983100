#pragma once

// Builders and probes shared by the end-to-end flow tests (*_flow_test.cpp):
// paragraphs with exact 12 pt lines, filler, a layout run with a fresh state,
// and the placed body lines of a result in page coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/doc_test_builders.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout::flow_test {

inline constexpr float kTol = 0.02f;
inline constexpr float kLine = 12.0f;  // the exact line height of every paragraph built here

// `n` words that vary with `seed`.
inline std::string words(int n, int seed = 0) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? " " : "");
        s += "word" + std::to_string((seed * 31 + i) % 37);
    }
    return s;
}

// The paragraph with exact 12 pt lines of 9 pt text, no paragraph spacing and
// no widow control. The line builder tests a line against the floats over the
// text's natural height (about 11 pt for 9 pt text), not over the exact line
// height, so the text must be small enough for its lines to meet a float only
// where their 12 pt boxes do.
inline doc::Paragraph fixed(doc::Paragraph p) {
    for (doc::Run& run : p.runs) run.props.size = 9.0f;
    p.mark.size = 9.0f;
    p.props.space_before = 0.0f;
    p.props.space_after = 0.0f;
    p.props.line_spacing = doc::LineSpacing{doc::LineSpacing::Exactly{kLine}};
    p.props.widow_control = false;
    return p;
}

inline doc::Paragraph text_para(const std::string& text) { return fixed(doc::builders::para(text)); }

// `count` one-line paragraphs: 12 pt each.
inline void add_filler(std::vector<doc::Block>& blocks, int count) {
    for (int i = 0; i < count; ++i) blocks.emplace_back(text_para("filler " + std::to_string(i)));
}

inline LayoutResult run(const doc::Document& d, const LayoutOptions& options = LayoutOptions{}) {
    LayoutState state;
    return layout_document(d, state, options);
}

// One placed line of a story, in page coordinates.
struct PlacedLine {
    std::size_t page = 0;
    doc::BlockPath path;
    std::size_t block = 0;  // path[0]
    std::size_t line = 0;
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;  // the extent the line may use
    float right = 0.0f;
    float text_left = 0.0f;  // where its clusters other than spaces stand;
    float text_right = 0.0f;  // text_right <= text_left: no such cluster
    const ParaLayout* para = nullptr;
};

// The placed lines of `story` (of top-level paragraphs only when
// `top_level`), page by page in item order.
inline std::vector<PlacedLine> story_lines(const LayoutResult& r, const doc::StoryRef& story, bool top_level) {
    std::vector<PlacedLine> out;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        for (const PageItem& item : r.pages[p].items) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines == nullptr || lines->story != story || (top_level && lines->path.size() != 1)) continue;
            const auto& all = lines->para->lines;
            for (std::size_t l = lines->l0; l < lines->l1 && l < all.size(); ++l) {
                const Line& line = all[l];
                PlacedLine pl;
                pl.page = p;
                pl.path = lines->path;
                pl.block = lines->path.empty() ? 0 : lines->path[0];
                pl.line = l;
                pl.top = lines->y + (line.top - all[lines->l0].top);
                pl.bottom = pl.top + line.height;
                pl.left = lines->x + line.left;
                pl.right = lines->x + line.right;
                // The text's extent: the clusters that are not spaces (a
                // trailing space may hang past the line's right edge).
                pl.text_left = pl.right;
                pl.text_right = pl.left;
                for (std::uint64_t c = line.c0; c < line.c1 && c < lines->para->clusters.size(); ++c) {
                    const std::size_t k = static_cast<std::size_t>(c - line.c0);
                    if (lines->para->clusters[c].kind == ClusterKind::Space || k + 1 >= line.xs.size()) continue;
                    pl.text_left = std::min(pl.text_left, lines->x + std::min(line.xs[k], line.xs[k + 1]));
                    pl.text_right = std::max(pl.text_right, lines->x + std::max(line.xs[k], line.xs[k + 1]));
                }
                pl.para = lines->para.get();
                out.push_back(std::move(pl));
            }
        }
    }
    return out;
}

// Lines of body paragraphs (not of table cells).
inline std::vector<PlacedLine> body_lines(const LayoutResult& r) {
    return story_lines(r, doc::StoryRef::body(), true);
}

inline bool overlaps_vertically(const PlacedLine& l, const Rect& box) {
    return l.top < box.y + box.h - kTol && box.y < l.bottom - kTol;
}

// No text of a line of page `page` beside `box` enters the box's horizontal extent.
inline void expect_clear_of(const std::vector<PlacedLine>& lines, std::size_t page, const Rect& box) {
    for (const PlacedLine& l : lines) {
        if (l.page != page || !overlaps_vertically(l, box) || l.text_right <= l.text_left) continue;
        const bool left_of = l.text_right <= box.x + kTol;
        const bool right_of = l.text_left >= box.x + box.w - kTol;
        EXPECT_TRUE(left_of || right_of) << "line " << l.line << " of block " << l.block << " at y " << l.top
                                         << " spans [" << l.text_left << ", " << l.text_right << "] across ["
                                         << box.x << ", " << box.x + box.w << "]";
    }
}

}  // namespace quiltavel::layout::flow_test
