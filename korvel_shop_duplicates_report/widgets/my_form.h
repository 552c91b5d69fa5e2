#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"

#include <QWidget>

namespace ks
{
class Logger;
class UserLoggedOutEvent;
} // namespace ks

namespace korvel
{

// The application's form on the runner page. The report takes no input, so the form shows nothing
// and takes no height; once shown it fixes the output file (validates), and when the session logs
// out it clears the form and the queue, clears the window's notices and returns to the login page.
//
// Needs above it the frame's provider tree (MyFormParametersProvider, MyFormIsValidProvider,
// QueueProvider, the route map) and LocalEventBus in the service locator.
class MyForm : public QWidget, public ks::KSTracerMixin
{
    Q_OBJECT

public:
    explicit MyForm(QWidget* parent = nullptr);
    ~MyForm() override;

    QSize sizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;

private:
    static const ks::Logger& logger();

    void initState();
    void didChangeDependencies();
    void EB_UserLoggedOut(const ks::UserLoggedOutEvent& event);

    bool m_initialized = false;
};

} // namespace korvel
