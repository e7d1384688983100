#include "layout/page/para_prefetch.hpp"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "layout/grid_metrics.hpp"
#include "layout/page/para_cache.hpp"

namespace quiltavel::layout {

namespace {

// One paragraph to lay out ahead, with the section context it is laid out in.
struct PrefetchJob {
    const doc::Paragraph* para = nullptr;
    std::size_t section = 0;
    ParaKey key;
};

// The width the flow lays a paragraph of the section's first column out at.
float first_column_width(const doc::SectionProps& sec) {
    const std::vector<std::pair<float, float>> columns = doc::section_columns(sec);
    if (!columns.empty()) return columns.front().second;
    return std::max(kMinBodyWidth, sec.page_w - sec.margin_left - sec.margin_right - sec.gutter);
}

bool prefetch_shows_label(const doc::Paragraph& para, const doc::ResolvedPara& rp) {
    if (para.props.numbering) return para.props.numbering->num != 0;
    return rp.numbering.has_value() && rp.numbering->num != 0;
}

}  // namespace

void prefetch_body_paragraphs(LayoutContext& ctx, const std::optional<doc::SectionProps>& view) {
    LayoutState* state = ctx.state;
    if (state == nullptr) return;
    const doc::Document& d = *ctx.doc;
    // A warm state holds most of the body already (a run after an edit):
    // building every key twice would cost more than laying the few new
    // paragraphs out on one thread.
    if (state->paragraphs.size() >= d.body.size() / 2 + kPrefetchMinParagraphs) return;
    const std::optional<GridMetrics> saved_grid = ctx.grid;
    const std::uint32_t saved_kind = ctx.grid_kind;

    // 1. Keys of the qualifying paragraphs, in document order (building a key
    // reads and fills the context's memos, so it stays on this thread).
    std::vector<PrefetchJob> jobs;
    std::vector<ParaContext> contexts;
    std::vector<float> widths;
    const FieldContext fields = ctx.field_context();
    std::unordered_set<ParaKey, ParaKeyHasher> seen;
    std::size_t block = 0;
    for (std::size_t s = 0; s < ctx.sections.size(); ++s) {
        const doc::SectionProps& sec = view ? *view : ctx.sections[s].props;
        const std::size_t end = std::min(ctx.sections[s].end_block, d.body.size());
        ctx.grid = doc_grid_metrics(d, sec);
        ctx.grid_kind = sec.doc_grid ? static_cast<std::uint32_t>(sec.doc_grid->kind) : 0;
        contexts.push_back(paragraph_context(ctx, fields));
        widths.push_back(first_column_width(sec));
        for (; block < end; ++block) {
            const doc::Paragraph* para = d.body[block]->para();
            if (para == nullptr || !para->objects.empty()) continue;
            auto [it, added] = state->resolved.try_emplace(content_stamp(*state, *para));
            if (added) it->second = std::make_shared<const doc::ResolvedPara>(d.styles.resolve_para(para->props, nullptr));
            const doc::ResolvedPara& rp = *it->second;
            if (prefetch_shows_label(*para, rp) || rp.frame || rp.drop_cap != 0) continue;
            const std::vector<Exclusion> none;
            auto [key, eq_before] = build_para_key(ctx, *para, widths.back(), nullptr, none, std::nullopt, {});
            (void)eq_before;
            // Equal keys (paragraphs of equal content) are laid out once.
            if (state->paragraphs.contains(key) || !seen.insert(key).second) continue;
            jobs.push_back(PrefetchJob{para, s, std::move(key)});
        }
        block = std::max(block, end);
    }
    ctx.grid = saved_grid;
    ctx.grid_kind = saved_kind;
    seen.clear();
    if (jobs.size() < kPrefetchMinParagraphs) return;

    // 2. The layouts, on as many threads as the pool has. Paragraphs without
    // objects hold no equation, so none moves the equation counter.
    const std::int32_t equation_counter = ctx.equation_counter;
    std::vector<std::shared_ptr<const ParaLayout>> results(jobs.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, jobs.size(), 4),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t u = range.begin(); u != range.end(); ++u) {
                              const PrefetchJob& job = jobs[u];
                              ParaContext pc = contexts[job.section];
                              pc.width = widths[job.section];
                              std::int32_t eq = equation_counter;
                              pc.equation_state = &eq;
                              results[u] = std::make_shared<const ParaLayout>(layout_paragraph(*job.para, pc));
                          }
                      });

    // 3. Into the cache, in document order.
    for (std::size_t u = 0; u < jobs.size(); ++u) {
        state->paragraphs.insert_or_assign(std::move(jobs[u].key), std::move(results[u]));
        ++state->misses;
        ++ctx.fresh_count;
    }
}

}  // namespace quiltavel::layout
