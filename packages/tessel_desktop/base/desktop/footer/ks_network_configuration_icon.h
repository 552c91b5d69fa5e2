#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"

#include <QTimer>
#include <QWidget>

namespace ks
{

class KSIcon;
class MailQueueEvent;
class UserLoggedInEvent;
class UserLoggedOutEvent;

// The footer's green services icon. Its tooltip names the back-end the application talks to: the
// REST address and the socket address, the latter cut before its "?" so that the session id in its
// query is never shown. While a user is logged in (a login event, or a provided KSUserModel that
// holds a user) it listens to mail-queue events on the local event bus of the service locator.
// Screen readers read it as a picture named "Network configuration" (in the window's language) with
// the tooltip's text as its description. Tab reaches it, and its tooltip shows while the keyboard
// focus is on it.
class KSNetworkConfigurationIcon : public QWidget, public KSTracerMixin
{
    Q_OBJECT

public:
    static constexpr QRgb kColor = 0xFF198754;
    static constexpr double kSize = 24;
    static constexpr int kLongPressMs = 500;

    explicit KSNetworkConfigurationIcon(QWidget* parent = nullptr);
    ~KSNetworkConfigurationIcon() override;

    // "Web-services: <rest URL>\nVert.x eventbus: <socket URL before its first "?">", read from the
    // IConfiguration of the service locator.
    static QString message();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void nameForScreenReaders();
    void initState();
    void didChangeDependencies();

    void EB_UserLoggedIn(const UserLoggedInEvent& event);
    void EB_UserLoggedOut(const UserLoggedOutEvent& event);
    void EB_MailQueue(const MailQueueEvent& event);
    void startListening();
    void stopListening();
    void ON_LongPress();

    KSIcon* m_icon = nullptr;
    bool m_initialized = false;
    bool m_dependenciesPending = false;
    QTimer m_longPress;
};

} // namespace ks
