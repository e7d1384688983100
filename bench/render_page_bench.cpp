// Cost of rendering one laid-out page of text at 2 pixels per point
// (1,224 × 1,584 pixels for a Letter page), the size of a PNG export and of
// a zoomed canvas. Layout runs once outside the timed loop.

#include <string>

#include <benchmark/benchmark.h>

#include "doc/block.hpp"
#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"
#include "render/page_render.hpp"

namespace {

using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;

Document make_document() {
    Document doc = Document::create();
    doc.body.clear();
    const std::string text =
        "The quick brown fox jumps over the lazy dog, again and again, until the page is full of words.";
    for (int i = 0; i < 60; ++i) doc.body.push_back(quiltavel::doc::make_block(Paragraph::create(text, CharProps{})));
    return doc;
}

void BM_RenderPageAtTwoPixelsPerPoint(benchmark::State& state) {
    const Document doc = make_document();
    auto layout_state = quiltavel::layout::LayoutState::create();
    const auto result = quiltavel::layout::layout_document(doc, layout_state, quiltavel::layout::LayoutOptions{});
    if (result.pages.empty()) {
        state.SkipWithError("layout gave no page");
        return;
    }
    const quiltavel::render::RenderOptions options = quiltavel::render::export_render_options();
    for (auto _ : state) {
        auto pixmap = quiltavel::render::render_page_at_scale(doc, result.pages.front(), 2.0f, options);
        benchmark::DoNotOptimize(pixmap.data.data());
    }
}
BENCHMARK(BM_RenderPageAtTwoPixelsPerPoint)->Unit(benchmark::kMillisecond);

}  // namespace
