// Throughput of layout_paragraph, in characters per second, for Latin,
// mixed Arabic and Latin, and CJK paragraphs of a few thousand characters.

#include <benchmark/benchmark.h>

#include <string>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "layout/para_layout.hpp"

namespace {

using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;
using quiltavel::layout::ParaContext;

std::string repeat_to(const std::string& piece, std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    const Document doc = Document::create();
    const Paragraph para = Paragraph::create(text, CharProps{});
    ParaContext ctx;
    ctx.doc = &doc;
    ctx.width = 468.0f;
    const auto chars = static_cast<double>(quiltavel::base::utf8_length(text));
    // The first layout loads fonts; keep it out of the timing.
    benchmark::DoNotOptimize(quiltavel::layout::layout_paragraph(para, ctx));
    for (auto _ : state) {
        auto layout = quiltavel::layout::layout_paragraph(para, ctx);
        benchmark::DoNotOptimize(layout.lines.data());
    }
    state.counters["chars/s"] =
        benchmark::Counter(chars * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LayoutParagraphLatin(benchmark::State& state) {
    run(state, repeat_to("The quick brown fox jumps over the lazy dog, and then some more words follow. ",
                         static_cast<std::size_t>(state.range(0))));
}

void BM_LayoutParagraphArabicLatin(benchmark::State& state) {
    run(state, repeat_to("Report \u0627\u0644\u062a\u0642\u0631\u064a\u0631 \u0627\u0644\u0633\u0646\u0648\u064a "
                         "2024 with totals \u0645\u0639 \u0627\u0644\u0645\u062c\u0627\u0645\u064a\u0639. ",
                         static_cast<std::size_t>(state.range(0))));
}

void BM_LayoutParagraphCjk(benchmark::State& state) {
    run(state, repeat_to("\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3092\u6bb5\u843d\u306b\u914d\u7f6e\u3057\u307e\u3059\u3002"
                         "\u300c\u5f15\u7528\u300d\u3068\u8aad\u70b9\u3001\u53e5\u70b9\u3002",
                         static_cast<std::size_t>(state.range(0))));
}

}  // namespace

BENCHMARK(BM_LayoutParagraphLatin)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LayoutParagraphArabicLatin)->Arg(1000)->Arg(10000);
BENCHMARK(BM_LayoutParagraphCjk)->Arg(1000)->Arg(10000);
