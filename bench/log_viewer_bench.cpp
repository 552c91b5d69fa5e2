// The log viewer through a long run, beside a QPlainTextEdit fed the same lines in the same process,
// both 1200 x 600 on the offscreen platform:
// - 100,000 lines streamed at 5,000 lines/s while the viewer shows the last 100 (a busy run), then
//   the switch to all lines that the runner makes when the run ends, then 1,000 more lines. A 1 ms
//   heartbeat timer measures the longest gap of the event loop in each phase; the budget is 50 ms
//   ("gap_ratio" = longest gap / 50 ms; "gap_cpu_ms": the most CPU time the user-interface thread
//   spent between two beats, which a loaded machine does not stretch). The QPlainTextEdit holds
//   every line throughout (it cannot bring lines back once dropped) and scrolls along as such a log
//   does; its longest gap is "ref_gap_ms".
// - Heap in use (malloc's count) that the viewer and its store added over the whole run, over the
//   bytes of text they hold (each line's time and message): "memory_ratio", budget 2; the store's
//   share alone: "store_memory_ratio"; the QPlainTextEdit's: "ref_memory_ratio".
// - With 101,000 lines in both, each scrolled to the middle: one more line (added, laid out and
//   painted; "line_ratio", budget 2) and a change of width (1200 <-> 1000, laid out and painted;
//   "resize_ratio", budget 3), each the median over alternating runs, viewer over QPlainTextEdit.
// Every repetition measures anew, with widgets and a store made for it: scripts/bench runs each
// benchmark five times and reports the median and the spread.
//
//   cmake -S . -B build-bench -G Ninja -DKS_BUILD_BENCH=ON && cmake --build build-bench --target log_viewer_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/log_viewer_bench   (or: scripts/bench log_viewer_bench)

#include "pkg_widgets/common/ks_log_viewer.h"
#include "pkg_widgets/common/ks_log_viewer_list.h"
#include "pkg_widgets/common/ks_monospace_font.h"
#include "pkg_widgets/common/ks_scroll_container.h"

#include "ks_platform/microtasks.h"
#include "ks_platform_qt/ks_application.h"

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kStreamed = 100000;
constexpr int kMore = 1000;
constexpr int kLinesPerSecond = 5000;
constexpr int kBusyLimit = 100;
constexpr std::chrono::milliseconds kSettle{300};
constexpr double kGapBudgetMs = 50;
constexpr int kWidth = 1200;
constexpr int kNarrower = 1000;
constexpr int kHeight = 600;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Heap in use, the blocks that malloc maps on their own included.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void application()
{
    static int argc = 1;
    static char name[] = "log_viewer_bench";
    static char* argv[] = {name, nullptr};
    static ks::KSApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new ks::KSApplication(argc, argv);
    }();
    (void)app;
}

void settle()
{
    ks::Microtasks::drain();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ks::Microtasks::drain();
}

// Runs the event loop for a while, so that work the widgets left to timers (layout in the
// background, debounced scrolling) is done.
void idle(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
    settle();
}

// A log like a report's: mostly a line per folder or file, every tenth a long one that wraps, now
// and then a warning or a bold heading.
std::vector<ks::KSLogInfo> makeEntries(int count, int from)
{
    std::vector<ks::KSLogInfo> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = from; i < from + count; ++i) {
        std::string text
            = "Folder /Shop/Season " + std::to_string(i % 40) + "/item-" + std::to_string(i) + ".jpg: 12 files";
        if (i % 10 == 0)
            text += ", and a long explanation of what was found in it that wraps onto a second and third line of "
                    "the message cell, as the duplicate reports do";
        entries.emplace_back(i % 50 == 0 ? ks::ErrorSeverity::warning : ks::ErrorSeverity::info, text, i % 25 == 0);
    }
    return entries;
}

QString plainLine(const ks::KSLogInfo& entry)
{
    return QString::fromStdString(entry.toString());
}

// The two widgets under test, fed through one interface.
struct Subject
{
    std::function<void(int index)> add;
    std::function<void()> switchToAll;
};

// The longest gap of the event loop in each phase, on the wall clock and in the user-interface
// thread's own CPU time (which a loaded machine does not stretch).
struct Gaps
{
    double stream = 0;
    double toAll = 0;
    double more = 0;
    double cpu = 0;
    double longest() const { return std::max({stream, toAll, more}); }
};

double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Streams lines 0..kStreamed at kLinesPerSecond, settles, switches to all lines, settles, streams
// kMore more, settles; the heartbeat notes the longest gap of each phase.
Gaps run(const Subject& subject)
{
    enum class Phase
    {
        stream,
        toAll,
        more,
        done
    };
    Gaps gaps;
    Phase phase = Phase::stream;
    int fed = 0;
    int phaseStart = 0;
    Clock::time_point phaseClock = Clock::now();
    Clock::time_point lastBeat = Clock::now();
    double lastCpu = threadCpuMilliseconds();
    Clock::time_point idleUntil{};
    QEventLoop loop;

    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const double gap = milliseconds(now - lastBeat);
        lastBeat = now;
        const double cpu = threadCpuMilliseconds();
        gaps.cpu = std::max(gaps.cpu, cpu - lastCpu);
        lastCpu = cpu;
        double& longest = phase == Phase::stream ? gaps.stream : phase == Phase::toAll ? gaps.toAll : gaps.more;
        longest = std::max(longest, gap);
    });

    QTimer feeder;
    feeder.setTimerType(Qt::PreciseTimer);
    feeder.setInterval(1);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        if (idleUntil != Clock::time_point{}) {
            if (now < idleUntil)
                return;
            idleUntil = {};
            if (phase == Phase::stream) {
                phase = Phase::toAll;
                subject.switchToAll();
                idleUntil = now + kSettle;
                return;
            }
            if (phase == Phase::toAll) {
                phase = Phase::more;
                phaseStart = fed;
                phaseClock = now;
                return;
            }
            phase = Phase::done;
            loop.quit();
            return;
        }
        const int target = phase == Phase::stream ? kStreamed : kStreamed + kMore;
        const auto elapsedUs = std::chrono::duration_cast<std::chrono::microseconds>(now - phaseClock).count();
        const int due = std::min<long long>(target, phaseStart + elapsedUs * kLinesPerSecond / 1000000);
        while (fed < due)
            subject.add(fed++);
        if (fed == target)
            idleUntil = now + kSettle;
    });

    lastBeat = Clock::now();
    lastCpu = threadCpuMilliseconds();
    phaseClock = lastBeat;
    heartbeat.start();
    feeder.start();
    loop.exec();
    heartbeat.stop();
    feeder.stop();
    return gaps;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The lines of the log, made once: they are input, not measurement.
struct Lines
{
    std::vector<ks::KSLogInfo> entries = makeEntries(kStreamed + kMore, 0);
    std::vector<QString> plain;
    std::size_t textBytes = 0;

    Lines()
    {
        for (const ks::KSLogInfo& entry : entries) {
            plain.push_back(plainLine(entry));
            textBytes += entry.time().size() + entry.message().size();
        }
    }
};

const Lines& lines()
{
    static const Lines instance;
    return instance;
}

// The viewer over a store of its own, on screen, showing the last kBusyLimit lines as during a run.
struct Viewer
{
    std::unique_ptr<ks::KSLogViewerStore> store = std::make_unique<ks::KSLogViewerStore>();
    std::unique_ptr<ks::KSLogViewer> viewer;

    Viewer()
    {
        viewer = std::make_unique<ks::KSLogViewer>(*store, QMargins(10, 10, 10, 10), kBusyLimit);
        viewer->resize(kWidth, kHeight);
        viewer->show();
        settle();
    }
    // What the runner does when the run ends.
    void switchToAll()
    {
        viewer->setLimit(std::numeric_limits<double>::infinity());
        viewer->setPhysics(ks::KSScrollPhysics::bouncing);
    }
};

// The reference: a read-only QPlainTextEdit in the viewer's font, on screen.
std::unique_ptr<QPlainTextEdit> referenceEdit()
{
    auto edit = std::make_unique<QPlainTextEdit>();
    QFont font = ks::KSMonospaceFont::font(edit->font());
    font.setPixelSize(ks::KSLogViewerList::kFontSize);
    edit->setFont(font);
    edit->setReadOnly(true);
    edit->resize(kWidth, kHeight);
    edit->show();
    settle();
    return edit;
}

// Each repetition streams the whole run again into widgets and a store made for it, so that each
// reports what it measured itself. Each widget is on screen, painted once, before its heap is
// counted: the window's own buffers are not the log's.
void BM_StreamThenAllLinesThenMore(benchmark::State& state)
{
    application();
    const Lines& input = lines();
    const double textBytes = static_cast<double>(input.textBytes);
    for (auto _ : state) {
        Gaps viewerGaps;
        Gaps referenceGaps;
        double viewerBytes = 0;
        double referenceBytes = 0;
        double storeBytes = 0;
        std::size_t rows = 0;
        {
            Viewer v;
            const std::size_t before = heapInUse();
            viewerGaps = run(Subject{
                [&](int index) { v.store->actions().add(input.entries[static_cast<std::size_t>(index)]); },
                [&] { v.switchToAll(); },
            });
            settle();
            viewerBytes = static_cast<double>(heapInUse() - before);
            rows = static_cast<std::size_t>(v.viewer->list()->rowCount());
        }
        {
            const std::unique_ptr<QPlainTextEdit> reference = referenceEdit();
            const std::size_t before = heapInUse();
            referenceGaps = run(Subject{
                [&](int index) { reference->appendPlainText(input.plain[static_cast<std::size_t>(index)]); },
                [] {},
            });
            settle();
            referenceBytes = static_cast<double>(heapInUse() - before);
        }
        {
            // The store's share: the same entries in a store of their own.
            const std::size_t before = heapInUse();
            ks::KSLogViewerStore alone;
            for (std::size_t i = 0; i < input.entries.size(); ++i) {
                alone.actions().add(input.entries[i]);
                if (i % 1000 == 999)
                    ks::Microtasks::drain();
            }
            settle();
            storeBytes = static_cast<double>(heapInUse() - before);
        }
        state.counters["gap_ms"] = viewerGaps.longest();
        state.counters["gap_ratio"] = viewerGaps.longest() / kGapBudgetMs;
        state.counters["stream_gap_ms"] = viewerGaps.stream;
        state.counters["switch_gap_ms"] = viewerGaps.toAll;
        state.counters["more_gap_ms"] = viewerGaps.more;
        state.counters["gap_cpu_ms"] = viewerGaps.cpu;
        state.counters["ref_gap_ms"] = referenceGaps.longest();
        state.counters["memory_ratio"] = viewerBytes / textBytes;
        state.counters["store_memory_ratio"] = storeBytes / textBytes;
        state.counters["ref_memory_ratio"] = referenceBytes / textBytes;
        state.SetLabel(std::to_string(rows) + " rows");
    }
}
BENCHMARK(BM_StreamThenAllLinesThenMore)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both widgets holding all 101,000 lines, each scrolled to the middle of the log; made anew for
// each repetition, filled at once rather than at the streaming pace.
struct Filled
{
    Viewer v;
    std::unique_ptr<QPlainTextEdit> reference = referenceEdit();

    Filled()
    {
        const Lines& input = lines();
        for (std::size_t i = 0; i < input.entries.size(); ++i) {
            v.store->actions().add(input.entries[i]);
            reference->appendPlainText(input.plain[i]);
            if (i % 1000 == 999)
                settle();
        }
        idle(kSettle);
        v.switchToAll();
        idle(kSettle);
        for (QScrollBar* bar : {v.viewer->scrollContainer()->verticalController(), reference->verticalScrollBar()})
            bar->setValue(bar->maximum() / 2);
        idle(kSettle);
    }
};

void BM_OneMoreLineAt100k(benchmark::State& state)
{
    application();
    Filled s;
    const std::vector<ks::KSLogInfo> extra = makeEntries(static_cast<int>(state.max_iterations), kStreamed + kMore);
    std::vector<double> viewer;
    std::vector<double> reference;
    std::size_t i = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        s.v.store->actions().add(extra[i]);
        settle();
        viewer.push_back(milliseconds(Clock::now() - start) * 1000);

        const QString line = plainLine(extra[i]);
        start = Clock::now();
        s.reference->appendPlainText(line);
        settle();
        reference.push_back(milliseconds(Clock::now() - start) * 1000);
        ++i;
    }
    state.counters["line_us"] = median(viewer);
    state.counters["ref_line_us"] = median(reference);
    state.counters["line_ratio"] = median(viewer) / median(reference);
}
BENCHMARK(BM_OneMoreLineAt100k)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_ResizeAt100k(benchmark::State& state)
{
    application();
    Filled s;
    std::vector<double> viewer;
    std::vector<double> reference;
    int width = kWidth;
    for (auto _ : state) {
        width = width == kWidth ? kNarrower : kWidth;
        Clock::time_point start = Clock::now();
        s.v.viewer->resize(width, kHeight);
        settle();
        viewer.push_back(milliseconds(Clock::now() - start));

        start = Clock::now();
        s.reference->resize(width, kHeight);
        settle();
        reference.push_back(milliseconds(Clock::now() - start));
    }
    state.counters["resize_ms"] = median(viewer);
    state.counters["ref_resize_ms"] = median(reference);
    state.counters["resize_ratio"] = median(viewer) / median(reference);
}
BENCHMARK(BM_ResizeAt100k)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
