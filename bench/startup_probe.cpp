/*
 * Records start-up figures: an event filter on the application object sees every paint, defers
 * each clock reading to a zero-delay timer, and a settle timer started at the page's reading
 * writes one line and ends the process.
 */
#include "startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace ks::bench
{
namespace
{

// Milliseconds between the page's paint reading and the report.
constexpr int kSettleMs = 1500;

long long clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // This is a prefix test; atoll skips the spaces after the tag and stops at the unit, so
        // "VmRSS:   51234 kB" gives 51234.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atoll(line.c_str() + 6);
    }
    return -1;
}

} // namespace

StartUpProbe::StartUpProbe(IsPage isPage)
    : m_isPage(std::move(isPage))
    , m_active(std::getenv("KS_STARTUP_PROBE_OUT") != nullptr)
{
    if (m_active)
        QCoreApplication::instance()->installEventFilter(this);
}

bool StartUpProbe::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets every event reach its widget.
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    // A paint is one step of the event loop that draws the whole window: the clock is read when
    // that step is over.
    if (!m_windowPainted) {
        m_windowPainted = true;
        QTimer::singleShot(0, this, [this] {
            m_windowPaintNs = clockNs(CLOCK_MONOTONIC);
            m_windowPaintCpuNs = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        });
    }
    // The flags make each reading happen once, however many paints follow; one paint sets both
    // when the page is painted first.
    if (!m_pagePainted && m_isPage(widget)) {
        m_pagePainted = true;
        QTimer::singleShot(0, this, [this] { notePagePainted(); });
    }
    return false;
}

void StartUpProbe::notePagePainted()
{
    m_pagePaintNs = clockNs(CLOCK_MONOTONIC);
    QTimer::singleShot(kSettleMs, this, [this] {
        report();
        // _Exit skips destructors and atexit handlers; status 0 is what the benchmark's waitFor
        // needs.
        std::_Exit(0);
    });
}

void StartUpProbe::report() const
{
    const struct mallinfo2 heap = mallinfo2();
    std::FILE* out = std::fopen(std::getenv("KS_STARTUP_PROBE_OUT"), "w");
    if (!out)
        std::_Exit(3);
    // The field order is the one startProbe reads back; uordblks plus hblkhd counts heap chunks in
    // use plus mmap'd blocks.
    std::fprintf(out, "%lld %lld %lld %zu %lld\n", m_windowPaintNs, m_pagePaintNs, residentKb(),
                 heap.uordblks + heap.hblkhd, m_windowPaintCpuNs);
    std::fclose(out);
}

} // namespace ks::bench
