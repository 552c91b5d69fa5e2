#include "tessel_desktop/base/dialogs/ks_login_dialog.h"

#include "tessel_desktop/base/dialogs/ks_login_dialog_state.h"
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"
#include "tessel_desktop/core/models/ks_user_model.h"
#include "tessel_desktop/l10n/tessel_text.h"
#include "tessel_desktop/widgets/buttons/ks_flat_button.h"
#include "tessel_desktop/widgets/input/ks_e_mail_input.h"
#include "tessel_desktop/widgets/input/ks_password_input.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/utils/ks_refresh.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_locale/models/ks_locale_model.h"
#include "pkg_locale/widgets/ks_locale_picker.h"
#include "pkg_state_management/extensions/read_context.h"
#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/dialog/ks_dialog_body.h"
#include "pkg_widgets/dialog/ks_dialog_footer.h"
#include "pkg_widgets/dialog/ks_dialog_header.h"
#include "pkg_widgets/focus/ks_focus_group.h"
#include "pkg_widgets/input/ks_input_field.h"
#include "pkg_widgets/input/ks_text_input.h"

#include "ks_platform/logger.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ks
{
namespace
{

// No shade of the notice's white reads at 4.5 to 1 on pure red (white itself reaches 4 to 1): the
// notice takes the nearest red on which white does.
QColor noticeGround()
{
    return readableOn(QColor::fromRgba(KSLoginDialog::kNoticeColor), QColor(Qt::white), kTextContrast);
}

// White at 70 % over the notice's red reads at little more than 2 to 1: the nearest shade of it
// that reads on the red.
QColor noticeForeground()
{
    return readableOn(QColor::fromRgba(KSLoginDialog::kNoticeForeground), noticeGround(), kTextContrast);
}

// The content of a failure notice: the error icon, a gap of 20 and the text, in the white that reads
// on the notice's red. The text is read again when the language changes while the notice
// shows.
class LoginNotice : public QWidget
{
public:
    explicit LoginNotice(KSTextGetter text)
        : m_text(std::move(text))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(new KSIcon(KSIcons::error, noticeForeground(), 24));
        row->addSpacing(20);
        m_label = new KSText(m_text(), KSText::Options{.style = TextStyle{.color = toRGB(noticeForeground())}});
        row->addWidget(m_label, 1);
    }

    QString text() const { return m_label->text(); }

protected:
    bool event(QEvent* event) override
    {
        return refreshAfter(
            event, KSRefreshOn::language, [&] { return QWidget::event(event); },
            [this] { m_label->setText(m_text()); });
    }

private:
    KSTextGetter m_text;
    KSText* m_label;
};

// Holds a child taller than the footer's row (the locale picker's 48 px entries in 32 px of room)
// centred across the row, the overflow cut off evenly above and below.
class CentredInRow : public QWidget
{
public:
    explicit CentredInRow(QWidget* child)
        : m_child(child)
    {
        child->setParent(this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override
    {
        const QSize child = m_child->sizeHint();
        return {child.width(), std::min(child.height(), KSDialogFooter::kHeight - 2 * KSDialogFooter::kPadding)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        const int childHeight = std::max(m_child->sizeHint().height(), height());
        m_child->setGeometry(0, (height() - childHeight) / 2, width(), childHeight);
        QWidget::resizeEvent(event);
    }

private:
    QWidget* m_child;
};

// A row that holds `child` at its right end.
QWidget* atTheRight(QWidget* child)
{
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(child);
    return row;
}

} // namespace

KSLoginDialog::KSLoginDialog(QWidget* parent)
    : QWidget(parent)
    , m_state(new KSLoginDialogState(this, [this](KSTextGetter text) { showNotice(std::move(text)); }))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(m_state, &KSLoginDialogState::changed, this, &KSLoginDialog::refresh);
    connect(m_state, &KSLoginDialogState::passwordWiped, this, [this] {
        if (m_passwordInput)
            m_passwordInput->lineEdit()->clear();
    });
}

KSLoginDialog::~KSLoginDialog()
{
    // The views go while the state they report to still lives.
    delete m_view;
}

KSDialog* KSLoginDialog::dialog() const
{
    return m_dialog;
}

KSTextInput* KSLoginDialog::userNameInput() const
{
    return m_userNameInput;
}

KSPasswordInput* KSLoginDialog::passwordInput() const
{
    return m_passwordInput;
}

KSFlatButton* KSLoginDialog::forgotPasswordButton() const
{
    return m_forgotPasswordButton;
}

KSLocalePicker* KSLoginDialog::localePicker() const
{
    return m_localePicker;
}

KSFlatButton* KSLoginDialog::loginButton() const
{
    return m_loginButton;
}

KSEmailInput* KSLoginDialog::emailInput() const
{
    return m_emailInput;
}

KSIconButton* KSLoginDialog::cancelButton() const
{
    return m_cancelButton;
}

KSFlatButton* KSLoginDialog::restoreButton() const
{
    return m_restoreButton;
}

const Logger& KSLoginDialog::logger()
{
    return Logger::get("KSLoginDialog");
}

bool KSLoginDialog::event(QEvent* event)
{
    // Built when first shown: by then the dialog knows the providers above it.
    if (event->type() == QEvent::Polish && !m_dialog)
        renderForLoginProvider();
    const bool handled = QWidget::event(event);
    // The view is on screen now, its fields too.
    if (event->type() == QEvent::Show && m_focusOnShow)
        std::exchange(m_focusOnShow, nullptr)->setFocus(Qt::OtherFocusReason);
    return handled;
}

KSTextGetter KSLoginDialog::text(QString (TesselText::*read)() const)
{
    return [this, read] { return (*TesselText::of(this).*read)(); };
}

void KSLoginDialog::renderForLoginProvider()
{
    const bool cancelled = std::exchange(m_restoreCancelled, false);
    m_showsRestoreView = m_state->passwordForgotten();
    KSDialog* dialog
        = m_showsRestoreView ? renderForBasicAuthenticationPasswordForgotten() : renderForBasicAuthentication();
    QPointer<QWidget> old = m_view;
    m_dialog = dialog;
    m_view = new KSFocusGroup(dialog);
    m_layout->addWidget(m_view);
    // Shown now rather than on the layout's next turn, so its control takes the focus before the old
    // view goes: a view that goes with the focus in it hands the focus on to whatever follows in the
    // window, and a screen reader speaks each control the focus passes.
    m_view->show();
    if (cancelled && m_forgotPasswordButton)
        focusControl(m_forgotPasswordButton);
    else
        focusField(fieldToTypeIntoNext(), false);
    if (old) {
        // A handler of the old view may be running: it goes once that is over.
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

void KSLoginDialog::cancelRestore()
{
    m_restoreCancelled = true;
    m_state->ON_RestorePasswordCancelClick();
}

void KSLoginDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels the restore view, as Cancel does. While a notice shows, the first Escape is the
    // notice's: it passes on to the window, which dismisses it.
    const bool escape = event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (escape && m_showsRestoreView && !KSNoticeArea::of(this).currentNotice()) {
        event->accept();
        if (!event->isAutoRepeat())
            cancelRestore();
        return;
    }
    QWidget::keyPressEvent(event);
}

QLineEdit* KSLoginDialog::fieldToTypeIntoNext() const
{
    if (m_showsRestoreView || m_state->userName().trimmed().isEmpty())
        return m_userNameInput ? m_userNameInput->field()->lineEdit() : nullptr;
    return m_passwordInput ? m_passwordInput->lineEdit() : nullptr;
}

QLineEdit* KSLoginDialog::emptyField() const
{
    if (m_userNameInput && m_state->userName().trimmed().isEmpty())
        return m_userNameInput->field()->lineEdit();
    if (m_passwordInput && !m_state->hasPassword())
        return m_passwordInput->lineEdit();
    if (m_emailInput && m_state->email().trimmed().isEmpty())
        return m_emailInput->lineEdit();
    return nullptr;
}

QLineEdit* KSLoginDialog::fieldToCorrect() const
{
    if (m_showsRestoreView)
        return m_emailInput ? m_emailInput->lineEdit() : nullptr;
    return m_passwordInput ? m_passwordInput->lineEdit() : nullptr;
}

void KSLoginDialog::focusField(QLineEdit* field, bool selectText)
{
    if (!field)
        return;
    if (!isVisible()) {
        m_focusOnShow = field;
        return;
    }
    field->setFocus(Qt::OtherFocusReason);
    if (selectText)
        field->selectAll();
}

void KSLoginDialog::focusControl(QWidget* control)
{
    QWidget* target = control->focusProxy() ? control->focusProxy() : control;
    if (!isVisible()) {
        m_focusOnShow = target;
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
}

KSDialog* KSLoginDialog::renderForBasicAuthentication()
{
    const auto model = read<KSDesktopConfigurationModel>(this);
    const auto login = [this, model] { m_state->ON_Login(model); };

    auto* userName = new KSTextInput(m_state->userName(),
                                     {.label = text(&TesselText::username),
                                      .hint = text(&TesselText::username),
                                      .onChanged = [this](const QString& value) { m_state->setUserName(value); },
                                      .onSubmitted = login,
                                      .autofillHints = {QStringLiteral("username")}});
    auto* password = new KSPasswordInput(
        std::nullopt, text(&TesselText::password), text(&TesselText::password),
        [this](const QString& value) { m_state->setPassword(value); }, {QStringLiteral("password")}, login);
    // Set after creation, so that a kept password of "???" (the field's "no text") stays too.
    if (m_state->hasPassword())
        password->lineEdit()->setText(m_state->keptPassword());
    auto* forgotPassword
        = new KSFlatButton(text(&TesselText::forgotPassword), [this] { m_state->ON_PasswordForgottenClick(); },
                           {.upperCase = false, .disabled = false, .italic = true, .fontSize = 12});
    auto* body = new KSDialogBody(
        {userName, KSDialogBody::gap(40), password, KSDialogBody::gap(10), atTheRight(forgotPassword)});
    // The user name and password fields would form one autofill group; Qt widgets have no autofill.

    auto* picker = new KSLocalePicker(false, QString::fromLatin1(KSLocaleModel::cookieName));
    auto* loginButton = new KSFlatButton(text(&TesselText::login), login, {.upperCase = true, .disabled = false});
    auto* footer = new KSDialogFooter({new CentredInRow(picker), KSDialogFooter::spacer(), loginButton});

    auto* dialog = new KSDialog({.width = kWidth,
                                 .height = kLoginHeight,
                                 .footer = footer,
                                 .body = body,
                                 .header = new KSDialogHeader(text(&TesselText::login)),
                                 .busy = m_state->busy()});
    model->addListener(dialog, [this] { refresh(); });

    m_userNameInput = userName;
    m_passwordInput = password;
    m_forgotPasswordButton = forgotPassword;
    m_localePicker = picker;
    m_loginButton = loginButton;
    m_emailInput = nullptr;
    m_cancelButton = nullptr;
    m_restoreButton = nullptr;
    return dialog;
}

KSDialog* KSLoginDialog::renderForBasicAuthenticationPasswordForgotten()
{
    const auto userModel = read<KSUserModel>(this);
    const auto model = read<KSDesktopConfigurationModel>(this);
    const auto restore = [this] { m_state->ON_RestorePasswordClick(); };

    auto* userName = new KSTextInput(m_state->userName(),
                                     {.label = text(&TesselText::username),
                                      .hint = text(&TesselText::username),
                                      .onChanged = [this](const QString& value) { m_state->setUserName(value); },
                                      .onSubmitted = restore,
                                      .autofillHints = {}});
    auto* email = new KSEmailInput(
        m_state->email(), text(&TesselText::email), text(&TesselText::email),
        [this](const QString& value) { m_state->setEmail(value); }, restore);
    auto* body = new KSDialogBody({userName, KSDialogBody::gap(20), email});

    auto* cancel = new KSIconButton(KSIcons::close,
                                    {.onTap = [this] { cancelRestore(); },
                                     .label = text(&TesselText::cancel),
                                     .description = text(&TesselText::cancelDescription)});
    auto* restoreButton = new KSFlatButton(text(&TesselText::restore), restore,
                                           {.upperCase = true, .disabled = !m_state->canRestore()});
    auto* footer = new KSDialogFooter({cancel, KSDialogFooter::spacer(), restoreButton});

    auto* dialog = new KSDialog({.width = kWidth,
                                 .height = kRestoreHeight,
                                 .footer = footer,
                                 .body = body,
                                 .header = new KSDialogHeader(text(&TesselText::restorePassword)),
                                 .busy = m_state->busy()});
    static_cast<ChangeNotifier&>(*userModel).addListener(dialog, [this] { refresh(); });
    model->addListener(dialog, [this] { refresh(); });

    m_userNameInput = userName;
    m_passwordInput = nullptr;
    m_forgotPasswordButton = nullptr;
    m_localePicker = nullptr;
    m_loginButton = nullptr;
    m_emailInput = email;
    m_cancelButton = cancel;
    m_restoreButton = restoreButton;
    return dialog;
}

void KSLoginDialog::refresh()
{
    if (!m_state || !m_dialog)
        return;
    if (m_state->passwordForgotten() != m_showsRestoreView) {
        renderForLoginProvider();
        return;
    }
    m_dialog->setBusy(m_state->busy());
    if (m_restoreButton)
        m_restoreButton->setDisabledFlag(!m_state->canRestore());
}

void KSLoginDialog::showNotice(KSTextGetter text)
{
    // The window's notice area, so the notice stays when the page goes; for the default time.
    KSScaffold::showNotice(this, new LoginNotice(std::move(text)), noticeGround());
    // Only failures are told: the user is to correct and send again, beginning with a field left
    // empty, else in the last field, its text selected so that typing replaces it.
    if (QLineEdit* empty = emptyField())
        focusField(empty, false);
    else
        focusField(fieldToCorrect(), true);
}

} // namespace ks
