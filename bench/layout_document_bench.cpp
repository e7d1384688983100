// layout_document over generated documents: a cold layout (fresh state) of
// about 10, 100 and 1,000 pages, and a warm re-layout after a one-character
// edit, where exactly one paragraph misses the cache and the rest is page flow.

#include <benchmark/benchmark.h>

#include <string>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

namespace {

using quiltavel::doc::Block;
using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;
using quiltavel::layout::layout_document;
using quiltavel::layout::LayoutOptions;
using quiltavel::layout::LayoutResult;
using quiltavel::layout::LayoutState;

// About seven paragraphs of 60 words fill a Letter page with one-inch margins.
constexpr int kParagraphsPerPage = 7;

Document generated(int pages) {
    static const char* const kWords[] = {"layout", "page",   "column", "margin", "paragraph", "the",  "of",
                                         "engine", "flows",  "text",   "into",   "lines",     "every", "a",
                                         "measure", "break", "widow",  "orphan", "keeps",     "notes"};
    Document doc = Document::create();
    doc.body.clear();
    for (int p = 0; p < pages * kParagraphsPerPage; ++p) {
        std::string text;
        for (int w = 0; w < 60; ++w) {
            if (w) text += ' ';
            text += kWords[(p * 7 + w * 3) % 20];
        }
        doc.body.push_back(Block(Paragraph::create(text, CharProps{})));
    }
    return doc;
}

void BM_LayoutDocumentCold(benchmark::State& state) {
    const Document doc = generated(static_cast<int>(state.range(0)));
    std::size_t pages = 0;
    {
        LayoutState warmup;  // loads fonts outside the timing
        pages = layout_document(doc, warmup, LayoutOptions{}).pages.size();
    }
    for (auto _ : state) {
        LayoutState fresh;
        LayoutResult r = layout_document(doc, fresh, LayoutOptions{});
        benchmark::DoNotOptimize(r.pages.data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_LayoutDocumentCold)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LayoutDocumentWarmEdit(benchmark::State& state) {
    Document doc = generated(static_cast<int>(state.range(0)));
    LayoutState cache;
    const std::size_t pages = layout_document(doc, cache, LayoutOptions{}).pages.size();
    const std::size_t middle = doc.body.size() / 2;
    const std::uint64_t misses_before = cache.misses;
    std::int64_t runs = 0;
    for (auto _ : state) {
        // A one-character edit: the paragraph gets a new change stamp.
        Paragraph edited = *doc.body[middle]->para();
        (void)edited.insert_text(0, (runs % 2) ? "y" : "x", CharProps{});
        if (edited.text.size() > 4000) edited = Paragraph::create("restart", CharProps{});
        doc.body.replace(middle, quiltavel::doc::make_block(Block(std::move(edited))));
        LayoutResult r = layout_document(doc, cache, LayoutOptions{});
        benchmark::DoNotOptimize(r.pages.data());
        ++runs;
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["misses/run"] =
        runs ? static_cast<double>(cache.misses - misses_before) / static_cast<double>(runs) : 0.0;
}
BENCHMARK(BM_LayoutDocumentWarmEdit)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
