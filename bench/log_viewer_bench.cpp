// The log viewer with many entries: how long it takes to show a log of 10,000 lines, to take one
// more line in (idle: every line shown; busy: the last 100), to paint a screenful and to re-wrap
// every line after a change of width.

#include "pkg_widgets/common/ks_log_viewer.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"

#include "ks_platform/microtasks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

namespace
{

QApplication& application()
{
    static int argc = 1;
    static char name[] = "log_viewer_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        ks::Microtasks::drain();
        QCoreApplication::sendPostedEvents();
    }
}

// A log like a report's: mostly short lines, every tenth a long one that wraps.
void fill(ks::KSLogViewerStore& store, int count)
{
    for (int i = 0; i < count; ++i) {
        std::string text = "Folder /Shop/Season " + std::to_string(i) + ": 12 files";
        if (i % 10 == 0)
            text += ", and a long explanation of what was found in it that wraps onto a second and third line of "
                    "the message cell, as the duplicate reports do";
        store.actions().add(
            ks::KSLogInfo(i % 50 == 0 ? ks::ErrorSeverity::warning : ks::ErrorSeverity::info, text, i % 25 == 0));
    }
    settle();
}

constexpr double kAll = std::numeric_limits<double>::infinity();

void BM_ShowTenThousandLines(benchmark::State& state)
{
    application();
    ks::KSLogViewerStore store;
    fill(store, 10000);
    for (auto _ : state) {
        ks::KSLogViewer viewer(store, QMargins(10, 10, 10, 10), kAll);
        viewer.resize(1200, 600);
        viewer.show();
        viewer.list()->viewport()->grab();
        benchmark::DoNotOptimize(viewer.list()->contentHeight());
    }
}
BENCHMARK(BM_ShowTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_OneMoreLine(benchmark::State& state)
{
    application();
    const double limit = state.range(0) == 0 ? kAll : 100.0;
    ks::KSLogViewerStore store;
    fill(store, 10000);
    ks::KSLogViewer viewer(store, QMargins(10, 10, 10, 10), limit);
    viewer.resize(1200, 600);
    viewer.show();
    settle();
    int i = 0;
    for (auto _ : state) {
        store.actions().add(ks::KSLogInfo(ks::ErrorSeverity::info, "one more line " + std::to_string(i++)));
        settle();
        benchmark::DoNotOptimize(viewer.list()->rowCount());
    }
    state.SetLabel(limit == kAll ? "idle, all lines" : "busy, last 100");
}
BENCHMARK(BM_OneMoreLine)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_PaintAScreenful(benchmark::State& state)
{
    application();
    ks::KSLogViewerStore store;
    fill(store, 10000);
    ks::KSLogViewer viewer(store, QMargins(10, 10, 10, 10), kAll);
    viewer.resize(1200, 600);
    viewer.show();
    settle();
    for (auto _ : state)
        benchmark::DoNotOptimize(viewer.list()->viewport()->grab());
}
BENCHMARK(BM_PaintAScreenful)->Unit(benchmark::kMillisecond);

void BM_RewrapAfterResize(benchmark::State& state)
{
    application();
    ks::KSLogViewerStore store;
    fill(store, 10000);
    ks::KSLogViewer viewer(store, QMargins(10, 10, 10, 10), kAll);
    viewer.resize(1200, 600);
    viewer.show();
    settle();
    int width = 1200;
    for (auto _ : state) {
        width = width == 1200 ? 1000 : 1200;
        viewer.resize(width, 600);
        benchmark::DoNotOptimize(viewer.list()->contentHeight());
    }
}
BENCHMARK(BM_RewrapAfterResize)->Unit(benchmark::kMillisecond);

} // namespace
