// Start-up cost of the colour library: building the six tables, and a name lookup that hits or misses.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target pkg_colors_bench

#include "pkg_colors/color/page_row_list.h"
#include "pkg_colors/colors.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace
{

// The tables are built once per process, so only the first call shows what start-up pays. It must
// stay the first benchmark of this file.
void BM_colorsInitFirstCall(benchmark::State& state)
{
    for (auto _ : state)
        ks::colorsInit();
    std::size_t entries = 0;
    for (const ks::ColorTable* table : ks::aCOLORS())
        entries += table->colors().size();
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_colorsInitFirstCall)->Iterations(1)->Unit(benchmark::kMillisecond);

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
