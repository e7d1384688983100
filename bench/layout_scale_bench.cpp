// layout_document on inputs that are small on disk but large to lay out
// (999,998 empty paragraphs, one 10 MiB word, a 50 MiB text run) and on a
// 500-page document, with the time of the layout and the memory it takes.
//
// Peak memory is a property of a process, so every case runs in a child
// process of its own (this executable started again with one case selected);
// the child writes its figures to a file the parent reads back into counters:
//   layout_s      seconds of the layout call (cpu_s: processor time, all threads),
//   peak_MB       the child's peak resident set,
//   start_MB      its resident set just before the layout (document built),
//   held_KB/page  resident growth while the result is held, per page.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "doc/paragraph.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"

extern char** environ;

namespace {

using quiltavel::doc::Block;
using quiltavel::doc::CharProps;
using quiltavel::doc::Document;
using quiltavel::doc::Paragraph;

constexpr const char* kChildVariable = "QUILTAVEL_SCALE_BENCH_OUT";

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    double pages_total = 0;
    double resident = 0;
    statm >> pages_total >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

Document empty_paragraphs(std::size_t count) {
    Document doc = Document::create();
    doc.body.clear();
    for (std::size_t i = 0; i < count; ++i) doc.body.push_back(Block(Paragraph::create("", CharProps{})));
    return doc;
}

Document one_paragraph(std::string text) {
    Document doc = Document::create();
    doc.body.clear();
    doc.body.push_back(Block(Paragraph::create(text, CharProps{})));
    return doc;
}

// About seven paragraphs of 60 words to a Letter page.
Document text_pages(int pages) {
    static const char* const kScaleWords[] = {"layout", "page",   "column", "margin", "paragraph", "the",  "of",
                                              "engine", "flows",  "text",   "into",   "lines",     "every", "a",
                                              "measure", "break", "widow",  "orphan", "keeps",     "notes"};
    Document doc = Document::create();
    doc.body.clear();
    for (int p = 0; p < pages * 7; ++p) {
        std::string text;
        for (int w = 0; w < 60; ++w) {
            if (w) text += ' ';
            text += kScaleWords[(p * 7 + w * 3) % 20];
        }
        doc.body.push_back(Block(Paragraph::create(text, CharProps{})));
    }
    return doc;
}

Document scale_case(int which) {
    switch (which) {
        case 0: return empty_paragraphs(999'998);
        case 1: return one_paragraph(std::string(10u << 20, 'w'));
        case 2: {
            std::string run;
            run.reserve(50u << 20);
            while (run.size() + 6 <= (50u << 20)) run += "words ";
            return one_paragraph(std::move(run));
        }
        default: return text_pages(620);  // about 510 pages
    }
}

// In the child: lays the case out once and writes the figures.
void run_in_child(int which, const char* out_path) {
    const Document doc = scale_case(which);
    const double start = resident_mb();
    quiltavel::layout::LayoutState state;
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    const quiltavel::layout::LayoutResult result =
        quiltavel::layout::layout_document(doc, state, quiltavel::layout::LayoutOptions{});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    const double held = resident_mb() - start;
    const double pages = static_cast<double>(std::max<std::size_t>(result.pages.size(), 1));
    std::ofstream out(out_path);
    out << seconds << ' ' << cpu << ' ' << peak_mb() << ' ' << start << ' ' << held * 1024.0 / pages << ' ' << pages << '\n';
}

void BM_LayoutScale(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    if (const char* out = std::getenv(kChildVariable)) {
        for (auto _ : state) run_in_child(which, out);
        return;
    }
    char path[] = "/tmp/quiltavel-scale-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    const std::string filter = "--benchmark_filter=^BM_LayoutScale/" + std::to_string(which) + "/";
    const std::string variable = std::string(kChildVariable) + "=" + path;
    for (auto _ : state) {
        std::vector<char*> env;
        for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
        env.push_back(const_cast<char*>(variable.c_str()));
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, env.data()) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child run failed");
            break;
        }
    }
    double seconds = 0, cpu = 0, peak = 0, start = 0, per_page = 0, pages = 0;
    std::ifstream in(path);
    if (!(in >> seconds >> cpu >> peak >> start >> per_page >> pages)) state.SkipWithError("no figures from the child");
    std::remove(path);
    state.counters["layout_s"] = seconds;
    state.counters["cpu_s"] = cpu;
    state.counters["peak_MB"] = peak;
    state.counters["start_MB"] = start;
    state.counters["held_KB/page"] = per_page;
    state.counters["pages"] = pages;
}
// 0: 999,998 empty paragraphs; 1: one 10 MiB word; 2: a 50 MiB run of short
// words; 3: a document of about 500 pages.
BENCHMARK(BM_LayoutScale)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
