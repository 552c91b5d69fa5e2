#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"

#include <QString>
#include <QWidget>

namespace ks
{
class KSLoginDialog;
class Logger;
class UserLoggedInEvent;
} // namespace ks

namespace korvel
{

// The page of "/sample": the session's login dialog between the shared header and footer. It offers
// the service locator's user model and a desktop configuration model of its own to the views below,
// and once a login has succeeded it replaces itself by the runner page.
//
// Needs above it the frame's provider tree (footer builder, busy flag, route map) and in the
// service locator LocalEventBus and KSUserModel.
class LoginPage : public QWidget, public ks::KSTracerMixin
{
    Q_OBJECT

public:
    explicit LoginPage(QString title, QWidget* parent = nullptr);
    ~LoginPage() override;

    const QString& title() const { return m_title; }
    // Made when the page is first shown; null before.
    ks::KSLoginDialog* dialog() const { return m_dialog; }

protected:
    bool event(QEvent* event) override;

private:
    static const ks::Logger& logger();

    void initState();
    void build();
    void EB_UserLoggedIn(const ks::UserLoggedInEvent& event);

    QString m_title;
    bool m_initialized = false;
    ks::KSLoginDialog* m_dialog = nullptr;
};

} // namespace korvel
