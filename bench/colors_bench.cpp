// Start-up cost of the colour library: building the six tables, and a name lookup that hits or misses.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target pkg_colors_bench

#include "pkg_colors/color/page_row_list.h"
#include "pkg_colors/colors.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The tables are built once per process, so only the first call shows what start-up pays: each
// repetition makes that first call anew in a child process of its own and reports the child's time.
// The benchmarks after this one build the tables in this process, which a later child would inherit:
// it must stay the first benchmark of this file.
void BM_colorsInitFirstCall(benchmark::State& state)
{
    // What the child sends back: the time of the call and the entries the tables then hold.
    struct Figures
    {
        double seconds = 0;
        double entries = 0;
    };
    Figures figures;
    for (auto _ : state) {
        int channel[2];
        if (pipe(channel) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            Figures measured;
            const auto start = std::chrono::steady_clock::now();
            ks::colorsInit();
            measured.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const ks::ColorTable* table : ks::aCOLORS())
                measured.entries += static_cast<double>(table->colors().size());
            _exit(write(channel[1], &measured, sizeof measured) == sizeof measured ? 0 : 1);
        }
        close(channel[1]);
        const bool received = child > 0 && read(channel[0], &figures, sizeof figures) == sizeof figures;
        close(channel[0]);
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child process that builds the tables failed");
            return;
        }
        state.SetIterationTime(figures.seconds);
    }
    state.counters["entries"] = figures.entries;
}
BENCHMARK(BM_colorsInitFirstCall)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Later calls only upper-case the hex texts again.
void BM_colorsInitAgain(benchmark::State& state)
{
    for (auto _ : state)
        ks::colorsInit();
}
BENCHMARK(BM_colorsInitAgain)->Unit(benchmark::kMicrosecond);

// Building one CMYK-sized list (179 pages of 16 rows), repeatable.
void BM_buildPageRowList(benchmark::State& state)
{
    std::string hex;
    for (int cell = 0; cell < 179 * 16; ++cell) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06X", cell * 5843);
        hex += digits;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ks::buildPageRowList(hex, 'U'));
}
BENCHMARK(BM_buildPageRowList)->Unit(benchmark::kMicrosecond);

void lookup(benchmark::State& state, const std::string& name)
{
    ks::colorsInit();
    for (auto _ : state)
        benchmark::DoNotOptimize(ks::name2hex(name));
}
// Found in the fifth of the six tables, after four misses.
BENCHMARK_CAPTURE(lookup, present_cmyk_uncoated, std::string("P 179-16 U"));
// Found in the first table.
BENCHMARK_CAPTURE(lookup, present_named, std::string("AliceBlue"));
// Missed by all six tables.
BENCHMARK_CAPTURE(lookup, absent, std::string("P 180-1 U"));

} // namespace
