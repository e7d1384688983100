#include "layout/page/note_separators.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "doc/block.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::string_view kSeparatorXml = "<w:r><w:separator/></w:r>";
constexpr std::string_view kContinuationXml = "<w:r><w:continuationSeparator/></w:r>";

bool is_separator_mark(const doc::InlineObject& obj) {
    const auto* opaque = obj.get_if<doc::InlineObject::Opaque>();
    return opaque && opaque->format == "docx" && (opaque->xml == kSeparatorXml || opaque->xml == kContinuationXml);
}

// The horizontal extent (a, b) of cluster `c` on `line`, smaller first.
std::optional<std::pair<float, float>> mark_extent(const Line& line, std::uint64_t c) {
    const std::uint64_t k = c - line.c0;
    float first = 0.0f;
    float second = 0.0f;
    if (!line.vis.empty()) {
        if (k >= line.vis.size()) return std::nullopt;
        first = line.vis[k].x;
        second = line.vis[k].x + line.vis[k].w;
    } else {
        if (k + 1 >= line.xs.size()) return std::nullopt;
        first = line.xs[k];
        second = line.xs[k + 1];
    }
    if (std::isnan(first)) first = second;
    if (std::isnan(second)) second = first;
    return std::pair{std::min(first, second), std::max(first, second)};
}

void add_mark_rules(const PageItem::Lines& item, const doc::BlockList& blocks, PageItems& rules) {
    if (item.turn != Turn::Horizontal || item.path.size() != 1 || !item.para) return;
    const std::size_t index = item.path.front();
    if (index >= blocks.size()) return;
    const doc::Paragraph* para = blocks[index]->para();
    if (!para) return;
    const ParaLayout& layout = *item.para;
    const std::size_t n = layout.lines.size();
    if (item.l0 >= n || item.l1 < item.l0 || item.l1 > n) return;

    const float top0 = layout.lines[item.l0].top;
    for (std::size_t k = item.l0; k < item.l1; ++k) {
        const Line& line = layout.lines[k];
        for (std::uint64_t c = line.c0; c < line.c1 && c < layout.clusters.size(); ++c) {
            const Cluster& cluster = layout.clusters[c];
            if (cluster.kind != ClusterKind::Object || cluster.object >= para->objects.size()) continue;
            if (!is_separator_mark(para->objects[cluster.object])) continue;
            const std::optional<std::pair<float, float>> extent = mark_extent(line, c);
            if (!extent) continue;
            const float m = item.y + (line.top - top0) + line.height * 0.5f;
            rules.emplace_back(
                PageItem::Rule{item.x + extent->first, m, item.x + extent->second, m, separator_border()});
        }
    }
}

}  // namespace

doc::Border separator_border() {
    doc::Border border;
    border.style = doc::BorderStyle::Single;
    border.width = 0.5f;
    border.space = 0.0f;
    return border;
}

SeparatorRecord layout_note_separator(LayoutContext& ctx, const doc::BlockList& blocks, float width) {
    StoryLayout story = layout_story_blocks(ctx, doc::StoryRef::part(kSeparatorStory), blocks, {}, width, false,
                                            nullptr, 0, AnchorArea::no_page());
    PageItems rules;
    for (const PageItem& item : story.items) {
        if (const auto* lines = item.get_if<PageItem::Lines>()) add_mark_rules(*lines, blocks, rules);
    }
    SeparatorRecord record;
    record.items = std::move(story.items);
    for (PageItem& rule : rules) record.items.push_back(std::move(rule));
    record.height = story.height;
    return record;
}

}  // namespace quiltavel::layout
