#include "layout/page/page_obstacles.hpp"

#include <algorithm>
#include <cmath>

#include "doc/part.hpp"
#include "layout/page/table_obstacles.hpp"
#include "layout/page/text_box_layout.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::uint8_t kReadMode = 3;

bool names(const doc::HeaderSet& set, std::uint32_t id) {
    return set.default_ == id || set.first == id || set.even == id;
}

// The section list of the run: the driver's own list when it has one (no
// walk over the body per page), else the document's section breaks (a
// context built without a driver run).
class SectionList {
public:
    explicit SectionList(const LayoutContext& ctx) : run_(ctx.sections) {
        if (run_.empty()) breaks_ = ctx.document().section_breaks();
    }
    std::size_t size() const { return run_.empty() ? breaks_.size() : run_.size(); }
    const doc::SectionProps& props(std::size_t i) const { return run_.empty() ? breaks_[i].second : run_[i].props; }

private:
    const std::vector<RunSection>& run_;
    std::vector<doc::SectionBreak> breaks_;
};

// The footer id the page shows, with the slots of earlier sections filling
// the ones this section leaves unset.
std::optional<std::uint32_t> page_footer(const doc::Document& document, const SectionList& sections,
                                         std::size_t index, std::uint32_t number, bool first) {
    doc::HeaderSet slots = sections.props(index).footers;
    for (std::size_t i = index; i > 0 && !(slots.default_ && slots.first && slots.even); --i) {
        const doc::HeaderSet& earlier = sections.props(i - 1).footers;
        if (!slots.default_) slots.default_ = earlier.default_;
        if (!slots.first) slots.first = earlier.first;
        if (!slots.even) slots.even = earlier.even;
    }
    const doc::SectionProps& section = sections.props(index);
    if (section.title_page && first) return slots.first;
    if (number % 2 == 1 || !document.settings.even_odd_headers) return slots.default_;
    return slots.even ? slots.even : slots.default_;
}

// The inherited-width pair of footer `id` laid out in section `index`.
InheritedWidth inherited_width(const SectionList& sections, std::size_t index, std::uint32_t id) {
    const doc::SectionProps& section = sections.props(index);
    InheritedWidth out{0, body_text_width(section)};
    if (names(section.footers, id)) return out;
    for (std::size_t i = index; i > 0; --i) {
        const doc::SectionProps& earlier = sections.props(i - 1);
        if (!names(earlier.footers, id)) continue;
        out.width = body_text_width(earlier);
        out.flag = std::fabs(out.width - body_text_width(section)) > 0.01f ? 1 : 0;
        break;
    }
    return out;
}

std::vector<PageObstacle> compute_footer_obstacles(LayoutContext& ctx, std::size_t section_index, const Page& page,
                                                   bool first) {
    const doc::Document& document = ctx.document();
    if (document.parts.empty()) return {};
    const SectionList sections(ctx);
    if (section_index >= sections.size()) return {};
    const doc::SectionProps& section = sections.props(section_index);
    if (section.text_direction != doc::TextDirection::Horizontal) return {};
    const auto id = page_footer(document, sections, section_index, page.number, first);
    if (!id) return {};
    const auto part = document.parts.find(*id);
    if (part == document.parts.end()) return {};
    const InheritedWidth inherited = inherited_width(sections, section_index, *id);

    // Laying the footer out here must leave no trace in the run.
    const NumberingCounters saved_numbering = ctx.numbering;
    const std::int32_t saved_equations = ctx.equation_counter;
    const std::uint32_t saved_page = ctx.page_fields.page;
    std::optional<CurrentPage> saved_current = std::move(ctx.page);
    ctx.page.reset();
    ctx.page_fields.page = page.number;
    const doc::BlockList blocks = part->second.blocks;
    std::vector<PageObstacle> out = footer_page_boxes(ctx, inherited, *id, blocks, section,
                                                      section.margin_left + section.gutter, page.number);
    ctx.numbering = saved_numbering;
    ctx.equation_counter = saved_equations;
    ctx.page_fields.page = saved_page;
    ctx.page = std::move(saved_current);
    return out;
}

}  // namespace

const std::vector<PageObstacle>& footer_obstacles(LayoutContext& ctx, const FlowCursor& cursor) {
    static const std::vector<PageObstacle> kNone;
    if (cursor.unpaginated || ctx.opts().view_mode == kReadMode || cursor.pages.empty()) return kNone;
    const Page& page = cursor.pages.back();
    const bool first = cursor.pages.size() == 1 || cursor.pages[cursor.pages.size() - 2].section != page.section;
    const FooterObstacleKey key{page.section, page.number, first};
    auto& cache = float_caches(ctx).footer_obstacles;
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;
    // An empty entry first, so that a request for the same key during the
    // footer's own layout finds it. Map entries stay where they are while
    // others are added, so the reference returned stays valid.
    cache[key] = {};
    std::vector<PageObstacle> computed = compute_footer_obstacles(ctx, page.section, page, first);
    std::vector<PageObstacle>& entry = float_caches(ctx).footer_obstacles[key];
    entry = std::move(computed);
    return entry;
}

std::vector<PageObstacle> page_obstacles(LayoutContext& ctx, const FlowCursor& cursor) {
    const std::vector<PageObstacle>& footer = footer_obstacles(ctx, cursor);
    std::vector<PageObstacle> out;
    out.reserve(footer.size() + cursor.obstacles.size());
    out.insert(out.end(), footer.begin(), footer.end());
    out.insert(out.end(), cursor.obstacles.begin(), cursor.obstacles.end());
    return out;
}

}  // namespace quiltavel::layout
