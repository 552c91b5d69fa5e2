// Writing a package manifest with a large dependency list: the time grows with the list's length,
// not with its square.
//   cmake -B build-bench -DKS_BUILD_BENCH=ON && cmake --build build-bench --target pubspec_bench
//
// BM_DependencyListWriterGrowth writes a manifest of 40,000 dependencies beside one of 10,000, in
// alternating rounds, and reports the ratio of their thread CPU times ("ratio", linear: 4) and the
// two times ("ms_10k", "ms_40k"). scripts/bench runs it several times over for the median, the
// spread and the machine's load.

#include "pkg_pubspec/models/git_dependency.h"
#include "pkg_pubspec/models/hosted_dependency.h"
#include "pkg_pubspec/models/ks_pubspec.h"
#include "pkg_pubspec/models/path_dependency.h"
#include "pkg_pubspec/models/sdk_dependency.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A manifest of `count` dependencies of every kind, in no sorted order. It is built in memory: the
// reader takes no document of more than 100,000 values, and 40,000 dependencies make more.
ks::KSPubspec manifestWith(int count)
{
    ks::KSPubspec pubspec;
    pubspec.name().setValue("big");
    pubspec.version().setValue(ks::Version::parse("1.0.0"));
    std::vector<std::shared_ptr<const ks::Dependency>> dependencies;
    for (int i = count; i-- > 0;) {
        char name[32];
        std::snprintf(name, sizeof name, "package_%06d", i);
        switch (i % 5) {
        case 0:
            dependencies.push_back(std::make_shared<ks::HostedDependency>(
                name, ks::VersionConstraint::parse("^1." + std::to_string(i % 100) + ".0")));
            break;
        case 1:
            dependencies.push_back(std::make_shared<ks::HostedDependency>(
                name, ks::VersionConstraint::parse(">=1.0.0 <2.0.0"), ks::UriText("https://pub.example.invalid")));
            break;
        case 2:
            dependencies.push_back(std::make_shared<ks::SdkDependency>(name, "flutter"));
            break;
        case 3:
            dependencies.push_back(
                std::make_shared<ks::PathDependency>(name, ks::UriText("../packages/" + std::string(name))));
            break;
        default:
            dependencies.push_back(std::make_shared<ks::GitDependency>(
                name, ks::UriText("git@git.example.invalid:org/" + std::string(name) + ".git"), "main"));
            break;
        }
    }
    pubspec.dependencies().setValue(std::move(dependencies));
    return pubspec;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double writeMs(const ks::KSPubspec& pubspec)
{
    const double start = threadCpuMs();
    const std::string text = pubspec.toString();
    benchmark::DoNotOptimize(text.data());
    return threadCpuMs() - start;
}

void BM_DependencyListWriterGrowth(benchmark::State& state)
{
    static const ks::KSPubspec small = manifestWith(10'000);
    static const ks::KSPubspec large = manifestWith(40'000);
    // Once each before the first repetition: its memory is fresh from the system, later ones reuse it.
    static const bool warm = (writeMs(small), writeMs(large), true);
    (void)warm;
    double smallMs = 0;
    double largeMs = 0;
    for (auto _ : state) {
        // The fastest of three alternating writes of each: a write that another process interrupted
        // or pushed out of the caches says nothing about the writer.
        smallMs = largeMs = std::numeric_limits<double>::max();
        for (int round = 0; round < 3; ++round) {
            smallMs = std::min(smallMs, writeMs(small));
            largeMs = std::min(largeMs, writeMs(large));
        }
        state.SetIterationTime((smallMs + largeMs) / 1e3);
    }
    state.counters["ms_10k"] = smallMs;
    state.counters["ms_40k"] = largeMs;
    state.counters["ratio"] = largeMs / smallMs;
}
BENCHMARK(BM_DependencyListWriterGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
