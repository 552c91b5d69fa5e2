#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_widgets/common/ks_text_getter.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QVBoxLayout;

namespace ks
{

class KSDialog;
class KSEmailInput;
class KSFlatButton;
class KSIconButton;
class KSLocalePicker;
class KSLoginDialogState;
class KSPasswordInput;
class KSTextInput;
class Logger;
class TesselText;

// The dialog through which the user logs in to the back-end, with its second view in which a new
// password is asked for. A successful login hands the session to the application (IApplication),
// announces it on the local event bus and loads the customer's desktop configuration; failures
// show as red notices at the bottom of the window. The dialog never navigates.
//
// Needs above it: a KSDesktopConfigurationModel provider (and for the restore view a KSUserModel
// provider; without them it fails with "Provider not found: <T>" when it is first shown), a
// KSLocaleModel provider and a localisation scope with TesselText and PkgLocaleText (the locale
// picker). In the service locator: IConfiguration, IApplication, LocalEventBus and KSLocaleModel.
class KSLoginDialog : public QWidget, public KSTracerMixin
{
    Q_OBJECT

public:
    static constexpr double kWidth = 320;
    static constexpr double kLoginHeight = 360;
    static constexpr double kRestoreHeight = 340;
    // The notice's ground, and the colour asked for its icon and text (white at 70 %). Each is
    // taken where the text reads on the ground, else the nearest shade of it that lets it read.
    static constexpr QRgb kNoticeColor = 0xFFFF0000;
    static constexpr QRgb kNoticeForeground = 0xB3FFFFFF;

    explicit KSLoginDialog(QWidget* parent = nullptr);
    ~KSLoginDialog() override;

    KSLoginDialogState& state() const { return *m_state; }

    // The parts of the view on show; null before the first show and for the other view's parts.
    KSDialog* dialog() const;
    KSTextInput* userNameInput() const;
    KSPasswordInput* passwordInput() const;
    KSFlatButton* forgotPasswordButton() const;
    KSLocalePicker* localePicker() const;
    KSFlatButton* loginButton() const;
    KSEmailInput* emailInput() const;
    KSIconButton* cancelButton() const;
    KSFlatButton* restoreButton() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static const Logger& logger();

    // Shows the view the state asks for, anew.
    void renderForLoginProvider();
    KSDialog* renderForBasicAuthentication();
    KSDialog* renderForBasicAuthenticationPasswordForgotten();
    // Brings the view on show up to date with the state (a switch of views renders anew).
    void refresh();
    void showNotice(KSTextGetter text);
    // Cancel and Escape in the restore view: back to the login view, the focus on "Forgot password?".
    void cancelRestore();
    // The field the user types into next in the view on show: the restore view's first field; in
    // the login view the user name until one is typed, then the password. After a failed request,
    // the first field of the view left empty, else its last field (password or e-mail address), the
    // one most likely to need correcting.
    QLineEdit* fieldToTypeIntoNext() const;
    QLineEdit* emptyField() const;
    QLineEdit* fieldToCorrect() const;
    // Puts the keyboard focus into `field` (its text selected, so typing replaces it, when asked),
    // or on `control`, at once or, before the dialog shows, as it shows.
    void focusField(QLineEdit* field, bool selectText);
    void focusControl(QWidget* control);
    // A getter of one of the session texts, in the dialog's language at the time of reading.
    KSTextGetter text(QString (TesselText::*read)() const);

    KSLoginDialogState* m_state;
    QVBoxLayout* m_layout;
    bool m_showsRestoreView = false;
    // The restore view is left by Cancel or Escape (not by a restore that succeeded).
    bool m_restoreCancelled = false;
    // The control that takes the focus once the dialog shows.
    QPointer<QWidget> m_focusOnShow;

    // The view on show: the dialog frame in a focus group.
    QPointer<QWidget> m_view;
    QPointer<KSDialog> m_dialog;
    QPointer<KSTextInput> m_userNameInput;
    QPointer<KSPasswordInput> m_passwordInput;
    QPointer<KSFlatButton> m_forgotPasswordButton;
    QPointer<KSLocalePicker> m_localePicker;
    QPointer<KSFlatButton> m_loginButton;
    QPointer<KSEmailInput> m_emailInput;
    QPointer<KSIconButton> m_cancelButton;
    QPointer<KSFlatButton> m_restoreButton;
};

} // namespace ks
