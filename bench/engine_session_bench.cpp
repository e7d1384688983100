// The dispatcher's own cost, an editing command with its rollback copy and
// undo step at three document sizes, the memory of a full undo history, and
// building the command registry.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

#include "doc/document.hpp"
#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace {

// Live heap bytes allocated through operator new, for the memory figure.
std::atomic<long long> g_engine_bench_live{0};

}  // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<std::size_t*>(std::malloc(size + 16));
    if (block == nullptr) throw std::bad_alloc();
    *block = size;
    g_engine_bench_live.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return reinterpret_cast<char*>(block) + 16;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) return;
    auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - 16);
    g_engine_bench_live.fetch_sub(static_cast<long long>(*block), std::memory_order_relaxed);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;
using quiltavel::engine::Session;

Document engine_bench_document(std::size_t paragraphs) {
    Document document = Document::create();
    document.body.clear();
    for (std::size_t i = 0; i < paragraphs; ++i) {
        document.body.push_back(Paragraph::create("The quick brown fox jumps over the lazy dog.", CharProps{}));
    }
    return document;
}

void BM_ExecuteDoNothing(benchmark::State& state) {
    Session session(engine_bench_document(1'000), quiltavel::engine::test_commands::test_command_registry());
    const nlohmann::json args = nlohmann::json::object();
    for (auto _ : state) {
        auto result = session.execute("test.nothing", args);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ExecuteDoNothing);

// Each run copies the document for rollback, pushes an undo step (the history
// stays at its 500-step limit) and inserts one character at the caret.
void BM_ExecuteInsertCharacter(benchmark::State& state) {
    Session session(engine_bench_document(static_cast<std::size_t>(state.range(0))),
                    quiltavel::engine::test_commands::test_command_registry());
    // The caret in the middle of the document.
    session.selection = quiltavel::engine::Selection::collapsed(
        quiltavel::doc::Pos::in_body(static_cast<std::uint32_t>(state.range(0) / 2), 4));
    const nlohmann::json args = nlohmann::json::object();
    for (int i = 0; i < 600; ++i) (void)session.execute("test.insertChar", args);  // the history at its limit
    for (auto _ : state) {
        auto result = session.execute("test.insertChar", args);
        benchmark::DoNotOptimize(result);
        if (session.selection.focus.off > 1'000) {
            // The next paragraph, so that no paragraph grows without bound.
            state.PauseTiming();
            const auto next = (session.selection.focus.path[0] + 1) % static_cast<std::uint32_t>(state.range(0));
            session.selection = quiltavel::engine::Selection::collapsed(quiltavel::doc::Pos::in_body(next, 4));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ExecuteInsertCharacter)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// Heap bytes that 500 one-character edits (and their 500 undo steps) add to a
// session of 10,000 paragraphs (and of 1,000, to tell the fixed part).
void BM_UndoMemoryFiveHundredEdits(benchmark::State& state) {
    const auto paragraphs = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Session session(engine_bench_document(paragraphs), quiltavel::engine::test_commands::test_command_registry());
        session.selection = quiltavel::engine::Selection::collapsed(
            quiltavel::doc::Pos::in_body(static_cast<std::uint32_t>(paragraphs / 2), 0));
        const nlohmann::json args = nlohmann::json::object();
        const long long before = g_engine_bench_live.load();
        for (int i = 0; i < 500; ++i) (void)session.execute("test.insertChar", args);
        const long long added = g_engine_bench_live.load() - before;
        state.counters["history_bytes"] = static_cast<double>(added);
        state.counters["bytes_per_step"] = static_cast<double>(added) / 500.0;
        benchmark::DoNotOptimize(session.undo_stack().size());
    }
}
BENCHMARK(BM_UndoMemoryFiveHundredEdits)->Arg(1'000)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BuildCommandRegistry(benchmark::State& state) {
    for (auto _ : state) {
        auto registry = quiltavel::engine::build_command_registry();
        benchmark::DoNotOptimize(registry.entries().data());
    }
}
BENCHMARK(BM_BuildCommandRegistry);

}  // namespace
