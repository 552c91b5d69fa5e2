#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace ks::bench
{

// Watches a program start up for startup_bench, which starts it as a process of its own and names a
// file in KS_STARTUP_PROBE_OUT. When the program's window first paints, and when the page it waits
// for first paints, it notes the monotonic clock (and, at the window's first paint, the process's CPU
// time); 1.5 s after that page painted it notes the resident memory and the heap in use, writes one
// line to the file and ends the process.
// Installed on the application object, which must exist; without the variable it does nothing.
class StartUpProbe : public QObject
{
public:
    using IsPage = std::function<bool(const QWidget*)>;
    explicit StartUpProbe(IsPage isPage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notePagePainted();
    void report() const;

    IsPage m_isPage;
    bool m_active = false;
    bool m_windowPainted = false;
    bool m_pagePainted = false;
    long long m_windowPaintNs = 0;
    long long m_windowPaintCpuNs = 0;
    long long m_pagePaintNs = 0;
};

} // namespace ks::bench
