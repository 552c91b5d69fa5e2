#pragma once

#include "pkg_state_management/change_notifier.h"

namespace ks
{

// The base of the kit's models: notifyListeners() does not call the listeners itself but posts
// one microtask that does, so they run after the step that changed the model, once per call.
// After dispose() nothing is told any more, not even a notification already posted.
class KSChangeNotifier : public ChangeNotifier
{
    Q_OBJECT

public:
    explicit KSChangeNotifier(QObject* parent = nullptr);

    void notifyListeners() override;
    void dispose() override;
    bool isDisposed() const { return m_disposed; }

private:
    bool m_disposed = false;
};

} // namespace ks
