#pragma once

#include <QObject>
#include <QTimer>

#include <string>
#include <thread>

namespace ks::bench
{

// Drives the real program through a run for runner_page_bench, which starts it as a process of its
// own (on X) and names a file in KS_RUN_PROBE_OUT. It logs in as KS_RUN_PROBE_USER with the same
// text as password, the way a user types, and presses Start once it takes input. From then on it
// does nothing on the user-interface thread: a thread of its own notes the CPU time of the
// user-interface thread and of the background worker, either over KS_RUN_PROBE_WINDOW_MS
// milliseconds beginning KS_RUN_PROBE_LEAD_MS after Start, or (without a window) from Start until
// the run's report is in Downloads. It writes one line to the file and ends the process.
// Installed on the application object, which must exist; without the variable it does nothing.
class RunProbe : public QObject
{
public:
    RunProbe();
    ~RunProbe() override;
    RunProbe(const RunProbe&) = delete;
    RunProbe& operator=(const RunProbe&) = delete;

private:
    void step();

    std::string m_user;
    QTimer m_poll;
    bool m_loggedIn = false;
    std::thread m_measure;
};

} // namespace ks::bench
