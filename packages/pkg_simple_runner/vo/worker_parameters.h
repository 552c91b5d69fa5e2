#pragma once

#include "pkg_simple_runner/vo/send_port.h"

#include <memory>

namespace ks
{

class SimpleRunnerText;

// What a job receives: the port back to the window and the frame's texts in the window's
// language at Start. An application derives from it to add the fields its job needs, and
// overrides clone().
class WorkerParameters
{
public:
    WorkerParameters(SendPort sendPort, std::shared_ptr<const SimpleRunnerText> text);
    virtual ~WorkerParameters();

    const SendPort& sendPort() const { return m_sendPort; }
    const SimpleRunnerText& text() const { return *m_text; }

    // The job's own copy, made on the user-interface thread when the run is handed over: every
    // field a deep copy holding plain values only (never a QObject, a widget or a notifier with
    // listeners), except the send port, which still reaches the window. Texts hold no state and
    // may be shared. A subclass returns an object of its own type; its constructor can take the
    // base that parametersCallback receives and copy it through the protected copy constructor.
    virtual std::unique_ptr<WorkerParameters> clone() const;

protected:
    WorkerParameters(const WorkerParameters&) = default;
    WorkerParameters& operator=(const WorkerParameters&) = delete;

private:
    SendPort m_sendPort;
    std::shared_ptr<const SimpleRunnerText> m_text;
};

} // namespace ks
