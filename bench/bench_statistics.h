#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ks::bench
{

// The machine's load average over the last minute, for the counter "load" of a repetition; -1 when
// it cannot be read.
inline double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// The spread of every counter over the repetitions ("_min", "_max"), beside Google Benchmark's
// mean, median and deviation. Use: BENCHMARK(...)->Repetitions(5)->Apply(addSpread).
inline void addSpread(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ComputeStatistics(
        "min", [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); });
    benchmark->ComputeStatistics(
        "max", [](const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); });
}

} // namespace ks::bench
