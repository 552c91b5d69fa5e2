/*
 * Drives the KSLoginDialog widget the way a user would: typing into its line edits, clicking its
 * buttons, pressing keys and switching the language. Each test then checks layout, focus,
 * accessibility events, the notices shown in the window's notice area and the requests the stub
 * server received. The fixture places the dialog in a themed window that supplies the locale, user
 * and configuration models through KSProvider, together with a Localizations scope. show() must
 * run first because most helpers read dialog. settleView jumps the view-change animation to its
 * end so checks see the new view at once, and settle waits for the dialog's state to leave busy.
 */
#include "tessel_desktop/base/dialogs/ks_login_dialog.h"
#include "tessel_desktop/core/models/ks_user_model.h"
#include "tessel_desktop/l10n/tessel_text.h"
#include "tessel_desktop/tests/login_fixture.h"
#include "tessel_desktop/widgets/buttons/ks_flat_button.h"
#include "tessel_desktop/widgets/input/ks_e_mail_input.h"
#include "tessel_desktop/widgets/input/ks_password_input.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_notice_area.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_locale/l10n/pkg_locale_text.h"
#include "pkg_locale/widgets/ks_locale_picker.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_widgets/animations/ks_animation_wrapper.h"
#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_heading.h"
#include "pkg_widgets/common/ks_label.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/dialog/ks_dialog_body.h"
#include "pkg_widgets/dialog/ks_dialog_header.h"
#include "pkg_widgets/focus/ks_focus_group.h"
#include "pkg_widgets/input/ks_input_field.h"
#include "pkg_widgets/input/ks_text_input.h"

#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/fake_timers.h"
#include "ks_testing_qt/focus_trail.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/screen_reader_events.h"
#include "ks_testing_qt/system_keyboard.h"

#include "ks_platform_qt/localizations.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <string>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// The login page in small: the models and texts the dialog needs above it.
class LoginDialogTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // A fixed size, because the notice-bar checks compare against the window's width and
        // height.
        window.resize(600, 560);
        // The layout is parented to the window; show() and tests add widgets to it.
        new QVBoxLayout(&window);
        Theme::override(&window, ThemeKestrane::instance().light());
        scope = new Localizations(&window, QLocale(QStringLiteral("en_US")),
                                  {TesselText::delegate(), PkgLocaleText::delegate()});
        // Each provider hands out the fixture's own model, so tests can read what the dialog did
        // to it.
        KSProvider<KSLocaleModel>([this](QObject*) { return localeModel; }, false).attachTo(&window);
        KSProvider<KSUserModel>([this](QObject*) { return userModel; }, false).attachTo(&window);
        KSProvider<KSDesktopConfigurationModel>([this](QObject*) { return model; }, false).attachTo(&window);
    }

    KSLoginDialog* show()
    {
        // Adding the dialog to the window's layout parents it to the window, which owns it from
        // then on.
        dialog = new KSLoginDialog;
        window.layout()->addWidget(dialog);
        window.show();
        settleView();
        return dialog;
    }

    // Lets a new view come in at once.
    void settleView()
    {
        QApplication::processEvents();
        // dialog() is null when the dialog failed to build, as in the test without models.
        if (dialog->dialog())
            dialog->dialog()->wrapper()->animation()->setCurrentTime(KSAnimationWrapper::kDurationMs);
        QApplication::processEvents();
    }

    static void type(QLineEdit* field, const QString& text)
    {
        // The field is focused first, as a user would do, so behaviour that depends on the focus
        // (which field Enter came from, where the focus returns) matches real use.
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    bool settle()
    {
        // Waits on the state rather than the frame, then processes events once more so the view's
        // reaction to the state has run.
        const bool done = QTest::qWaitFor([&] { return !dialog->state().busy(); }, 5000);
        QApplication::processEvents();
        return done;
    }

    // The application hands the change on to its windows, which pass it down.
    void switchLanguage(const char* locale)
    {
        scope->setLocale(QLocale(QLatin1String(locale)));
        // A single pass would leave the second hop of the change still queued.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QString heading() const { return dialog->dialog()->header()->heading()->text(); }

    // The control that holds the focus is `control` or lies inside it.
    static bool focusIn(const QWidget* control)
    {
        // False when either pointer is null, so a view that lacks the control fails the check
        // instead of crashing.
        const QWidget* focus = QApplication::focusWidget();
        return control && focus && (focus == control || control->isAncestorOf(focus));
    }

    // Shared with the user-model provider. The restore view needs it, as the test without models
    // shows.
    std::shared_ptr<KSUserModel> userModel = std::make_shared<KSUserModel>();
    QWidget window;
    Localizations* scope = nullptr;
    KSLoginDialog* dialog = nullptr;
};

} // namespace

TEST_F(LoginDialogTest, LoginViewShowsItsFieldsAndButtonsInTheDialogFrame)
{
    show();
    KSDialog* frame = dialog->dialog();
    ASSERT_NE(frame, nullptr);
    // The login frame is 320 by 382; the restore view is 20 px shorter at 362.
    EXPECT_EQ(frame->frameWidth(), 320);
    EXPECT_EQ(frame->frameHeight(), 382);
    EXPECT_FALSE(frame->busy());
    EXPECT_EQ(heading(), "Login");

    KSTextInput* user = dialog->userNameInput();
    EXPECT_EQ(user->labelText(), "Username");
    EXPECT_EQ(user->hintText(), "username");
    EXPECT_EQ(user->text(), "");
    EXPECT_EQ(user->autofillHints(), QStringList{"username"});
    KSPasswordInput* password = dialog->passwordInput();
    EXPECT_EQ(password->label(), "Password");
    EXPECT_EQ(password->hint(), "password");
    EXPECT_EQ(password->lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->autofillHints(), QStringList{"password"});
    KSFlatButton* forgot = dialog->forgotPasswordButton();
    EXPECT_EQ(forgot->label()->text(), "Forgot password?");
    EXPECT_TRUE(forgot->options().italic);
    EXPECT_EQ(forgot->options().fontSize, 12);
    EXPECT_EQ(dialog->loginButton()->label()->text(), "LOGIN");
    EXPECT_FALSE(dialog->localePicker()->disabled());
    EXPECT_EQ(dialog->localePicker()->cookieName(), "userlocale");
    // The restore view's field and button do not exist while the login view shows.
    EXPECT_EQ(dialog->emailInput(), nullptr);
    EXPECT_EQ(dialog->restoreButton(), nullptr);

    // The body: the user name, 40, the password, 10, and the link at the right.
    const auto& items = frame->body()->items();
    // The five items are the user name, a 40 px spacer, the password, a 10 px spacer and the link.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], user);
    EXPECT_EQ(items[1]->height(), 40);
    EXPECT_EQ(items[2], password);
    EXPECT_EQ(items[3]->height(), 10);
    // The right edge of the link lines up with the body's inner right edge.
    EXPECT_EQ(forgot->mapTo(frame->body(), QPoint(forgot->width(), 0)).x(),
              frame->body()->width() - KSDialogBody::kPadding);

    // Tab moves through the fields and buttons in the order they are listed.
    auto* group = qobject_cast<KSFocusGroup*>(frame->parentWidget());
    ASSERT_NE(group, nullptr);
    const QList<QWidget*> order = group->focusOrder();
    // Returns the index of the widget, or of its first descendant in the order, and -1 when
    // neither is present. That is why the user name's index is also checked to be at least 0.
    const auto at = [&](const QWidget* widget) {
        for (int i = 0; i < order.size(); ++i) {
            if (order[i] == widget || widget->isAncestorOf(order[i]))
                return i;
        }
        return -1;
    };
    EXPECT_LT(at(user), at(password));
    EXPECT_LT(at(password), at(forgot));
    EXPECT_LT(at(forgot), at(dialog->localePicker()));
    EXPECT_LT(at(dialog->localePicker()), at(dialog->loginButton()));
    EXPECT_GE(at(user), 0);
}

TEST_F(LoginDialogTest, TheLoginButtonSendsTheTypedTextsWhileTheFrameIsBusy)
{
    show();
    FakeTimers timers;
    dialog->state().setTimerFactory(timers.factory());
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("Jan de Vries"));
    type(dialog->passwordInput()->lineEdit(), QStringLiteral("s3cr3t"));
    HeldReply reply(server, StubReply::json(R"({"status":"error"})"));

    click(dialog->loginButton());
    EXPECT_TRUE(dialog->dialog()->busy());
    EXPECT_EQ(timers.pending(), 1); // not before the delay
    // Advancing by exactly the state's request delay releases the single pending timer.
    timers.advance(KSLoginDialogState::requestDelay());
    ASSERT_TRUE(reply.waitForRequest());
    EXPECT_TRUE(dialog->dialog()->busy());
    reply.release();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(dialog->dialog()->busy());

    // The user name with its spaces is sent in percent-escaped and base64 form; the password gets
    // the same treatment.
    EXPECT_EQ(server.requests().front().target, "/authentication/login/SmFuJTIwZGUlMjBWcmllcw==/czNjcjN0");
    EXPECT_TRUE(application->logins.empty());
    // Ready for another attempt, the typed texts kept.
    EXPECT_EQ(dialog->userNameInput()->text(), "Jan de Vries");
    EXPECT_EQ(dialog->passwordInput()->lineEdit()->text(), "s3cr3t");
}

// While the dialog waits for the back-end (which may take up to the stall limit) its spinner says
// so on the screen; a reader, who does not see it, finds the dialog, named by its title in the
// window's language, busy, and is told when that starts and when it ends. In either view.
TEST_F(LoginDialogTest, AReaderFindsTheDialogBusyWhileItWaitsForTheBackEnd)
{
    struct Case
    {
        const char* view;
        bool restore;
        const char* locale;
        QString title;
    };
    // The restore case runs in Dutch, so the accessible name must follow the window's language.
    const Case cases[] = {
        {"login", false, "en_US", "Login"},
        {"restore", true, "nl_NL", "Wachtwoord herstellen"},
    };
    show();
    FakeTimers timers;
    dialog->state().setTimerFactory(timers.factory());
    // Typed once: the user name is kept across both views and both rounds.
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        switchLanguage(c.locale);
        if (c.restore) {
            click(dialog->forgotPasswordButton());
            settleView();
            type(dialog->emailInput()->lineEdit(), QStringLiteral("jan@example.com"));
        } else {
            type(dialog->passwordInput()->lineEdit(), QStringLiteral("s3cr3t"));
        }
        // Created for each case, so the busy-change count starts from zero each time.
        ScreenReaderEvents heard;
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(dialog->dialog());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->role(), QAccessible::Dialog);
        EXPECT_EQ(frame->text(QAccessible::Name), c.title);
        EXPECT_FALSE(frame->state().busy);
        // Counts only busy state changes of a dialog carrying this case's title, so unrelated
        // events do not count.
        const auto busyChanges = [&] {
            return std::count_if(heard.events().begin(), heard.events().end(), [&](const auto& event) {
                return event.type == QAccessible::StateChanged && event.changed.busy
                    && event.role == QAccessible::Dialog && event.name == c.title;
            });
        };

        // "nok" is refused in both views, so the same reply serves the login and the restore.
        HeldReply reply(server, StubReply::json(R"({"status":"nok"})"));
        click(c.restore ? dialog->restoreButton() : dialog->loginButton());
        timers.advance(KSLoginDialogState::requestDelay());
        ASSERT_TRUE(reply.waitForRequest());
        QApplication::processEvents();
        EXPECT_TRUE(frame->state().busy) << "busy while the back-end has not answered";
        EXPECT_EQ(busyChanges(), 1) << "told when it began";
        reply.release();
        ASSERT_TRUE(settle());
        // The accessible interface is still the same object, so a reader keeps the dialog it
        // found.
        EXPECT_EQ(frame, QAccessible::queryAccessibleInterface(dialog->dialog())) << "the same dialog";
        EXPECT_FALSE(frame->state().busy);
        EXPECT_EQ(busyChanges(), 2) << "told when it ended";
    }
}

TEST_F(LoginDialogTest, EnterInEitherFieldLogsInAndSuccessEmptiesThePasswordField)
{
    show();
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
    type(dialog->passwordInput()->lineEdit(), QStringLiteral("s3cr3t"));
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    // Enter in the user name field logs in just as Enter in the password field does.
    QTest::keyClick(dialog->userNameInput()->field()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 1u);

    // The reply has no customer and no sessionId, which become empty arguments. The configuration
    // name "korvel" is derived from the customer name.
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"customerName":"Korvel","user":"#5:1"}})"));
    QTest::keyClick(dialog->passwordInput()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].target, "/authentication/login/amFu/czNjcjN0");
    ASSERT_EQ(application->logins.size(), 1u);
    EXPECT_EQ(application->logins[0].arguments, (std::vector<std::string>{"", "Korvel", "", "#5:1", "jan"}));
    EXPECT_EQ(listener.loggedIn, 1);
    EXPECT_EQ(model->configurationName(), "korvel");
    EXPECT_EQ(dialog->passwordInput()->lineEdit()->text(), "");
    EXPECT_FALSE(dialog->state().hasPassword());
}

TEST_F(LoginDialogTest, RestoreViewKeepsTheUserNameAndEnablesRestoreForAValidAddress)
{
    show();
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
    type(dialog->passwordInput()->lineEdit(), QStringLiteral("s3cr3t"));
    click(dialog->forgotPasswordButton());
    settleView();

    // The restore view keeps the user name, which loses its autofill hints, and replaces the
    // password with the e-mail field and its buttons.
    EXPECT_EQ(dialog->dialog()->frameHeight(), 362);
    EXPECT_EQ(heading(), "Restore password");
    EXPECT_EQ(dialog->userNameInput()->text(), "jan");
    EXPECT_TRUE(dialog->userNameInput()->autofillHints().isEmpty());
    EXPECT_EQ(dialog->emailInput()->lineEdit()->text(), "");
    EXPECT_EQ(dialog->emailInput()->label(), "E-Mail");
    EXPECT_EQ(dialog->emailInput()->hint(), "e-mail");
    EXPECT_EQ(dialog->cancelButton()->icon(), KSIcons::close);
    EXPECT_EQ(dialog->cancelButton()->labelText(), "CANCEL");
    EXPECT_EQ(dialog->restoreButton()->label()->text(), "RESTORE");
    EXPECT_EQ(dialog->passwordInput(), nullptr);
    // Three items, against five in the login view.
    EXPECT_EQ(dialog->dialog()->body()->items().size(), 3u);

    // The button follows both fields as they are typed.
    KSFlatButton* restore = dialog->restoreButton();
    QLineEdit* email = dialog->emailInput()->lineEdit();
    EXPECT_TRUE(restore->disabled());
    // "jan@example" has no dot in its domain, so the button stays disabled until ".com" follows.
    type(email, QStringLiteral("jan@example"));
    EXPECT_TRUE(restore->disabled());
    type(email, QStringLiteral(".com"));
    EXPECT_FALSE(restore->disabled());
    // Selecting everything and pressing space replaces the user name with a single space, which is
    // blank, so the button is disabled again.
    dialog->userNameInput()->field()->lineEdit()->selectAll();
    QTest::keyClick(dialog->userNameInput()->field()->lineEdit(), Qt::Key_Space);
    EXPECT_TRUE(restore->disabled());
    // The text is typed after the space, which gives " jan" as the check at 836 shows. That name
    // is non-blank, so the button is enabled.
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
    EXPECT_FALSE(restore->disabled());

    // Cancel: back to the login view with user name and password, the address gone.
    click(dialog->cancelButton()->button());
    settleView();
    EXPECT_EQ(heading(), "Login");
    EXPECT_EQ(dialog->userNameInput()->text(), " jan");
    EXPECT_EQ(dialog->passwordInput()->lineEdit()->text(), "s3cr3t");
    click(dialog->forgotPasswordButton());
    settleView();
    // Cancel emptied the address, so reopening the restore view shows it empty.
    EXPECT_EQ(dialog->emailInput()->lineEdit()->text(), "");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoginDialogTest, RestoreSendsTheRequestAndReturnsToTheLoginView)
{
    localeModel->setLocale(QStringLiteral("en_US"));
    show();
    type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
    click(dialog->forgotPasswordButton());
    settleView();

    // A disabled button takes no click; Enter in a field still sends the request.
    FakeTimers timers;
    dialog->state().setTimerFactory(timers.factory());
    // The button is disabled because no address has been typed, so the click starts no timer and
    // nothing becomes busy.
    click(dialog->restoreButton());
    EXPECT_EQ(timers.pending(), 0);
    EXPECT_FALSE(dialog->state().busy());
    server.enqueue(StubReply::json(R"({"status":"nok"})"));
    // Enter sends the restore even without an address, which is why the target at 864 has an empty
    // e-mail segment.
    QTest::keyClick(dialog->emailInput()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->dialog()->busy());
    timers.advance(KSLoginDialogState::requestDelay());
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/authentication/reset/amFu//en_US");
    EXPECT_EQ(heading(), "Restore password");

    type(dialog->emailInput()->lineEdit(), QStringLiteral("jan@example.com"));
    server.enqueue(StubReply::json(R"({"status":"ok"})"));
    click(dialog->restoreButton());
    timers.advance(KSLoginDialogState::requestDelay());
    ASSERT_TRUE(settle());
    // A successful restore switches the view back to login, so the animation is finished before
    // the heading is read.
    settleView();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].target, "/authentication/reset/amFu/amFuJTQwZXhhbXBsZS5jb20=/en_US");
    EXPECT_EQ(listener.infos, 1);
    EXPECT_EQ(heading(), "Login");
    EXPECT_FALSE(dialog->dialog()->busy());
    EXPECT_EQ(dialog->userNameInput()->text(), "jan");
    EXPECT_EQ(dialog->state().email(), "");
}

TEST_F(LoginDialogTest, EveryTextFollowsTheLanguage)
{
    show();
    switchLanguage("nl_NL");
    EXPECT_EQ(heading(), "Inloggen");
    EXPECT_EQ(dialog->userNameInput()->labelText(), "Gebruikersnaam");
    EXPECT_EQ(dialog->userNameInput()->hintText(), "gebruikersnaam");
    EXPECT_EQ(dialog->passwordInput()->label(), "Wachtwoord");
    EXPECT_EQ(dialog->passwordInput()->hint(), "wachtwoord");
    EXPECT_EQ(dialog->forgotPasswordButton()->label()->text(), "Wachtwoord vergeten?");
    EXPECT_EQ(dialog->loginButton()->label()->text(), "INLOGGEN");

    click(dialog->forgotPasswordButton());
    settleView();
    EXPECT_EQ(heading(), "Wachtwoord herstellen");
    EXPECT_EQ(dialog->emailInput()->label(), "E-Mail");
    EXPECT_EQ(dialog->cancelButton()->labelText(), "ANNULEREN");
    EXPECT_EQ(dialog->restoreButton()->label()->text(), "HERSTELLEN");

    // Switching back to English while the restore view shows updates that view's texts as well as
    // the shared user name label.
    switchLanguage("en_US");
    EXPECT_EQ(heading(), "Restore password");
    EXPECT_EQ(dialog->userNameInput()->labelText(), "Username");
    EXPECT_EQ(dialog->cancelButton()->labelText(), "CANCEL");
    EXPECT_EQ(dialog->restoreButton()->label()->text(), "RESTORE");
}

TEST_F(LoginDialogTest, WithoutItsModelsTheDialogFailsToBuild)
{
    // A window that provides only the locale model, to check how the dialog fails to build without
    // its other models.
    UncaughtCapture uncaught;
    QWidget bare;
    new QVBoxLayout(&bare);
    new Localizations(&bare, QLocale(QStringLiteral("en_US")), {TesselText::delegate(), PkgLocaleText::delegate()});
    KSProvider<KSLocaleModel>([this](QObject*) { return localeModel; }, false).attachTo(&bare);
    auto* lone = new KSLoginDialog;
    bare.layout()->addWidget(lone);
    bare.show();
    QApplication::processEvents();
    // The missing configuration model is reported as an uncaught fault, and the dialog builds no
    // frame.
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"Provider not found: KSDesktopConfigurationModel"});
    EXPECT_EQ(lone->dialog(), nullptr);

    // The restore view needs the user model as well.
    KSProvider<KSDesktopConfigurationModel>([this](QObject*) { return model; }, false).attachTo(&bare);
    auto* second = new KSLoginDialog;
    bare.layout()->addWidget(second);
    QApplication::processEvents();
    ASSERT_NE(second->dialog(), nullptr);
    click(second->forgotPasswordButton());
    QApplication::processEvents();
    ASSERT_EQ(uncaught.messages().size(), 2u);
    EXPECT_EQ(uncaught.messages()[1], "Provider not found: KSUserModel");
}

TEST_F(LoginDialogTest, FailuresShowARedNoticeAtTheBottomOfTheWindow)
{
    show();
    KSNoticeArea& notices = KSNoticeArea::of(dialog);
    // Returns an empty string when no notice shows, so comparisons fail cleanly instead of
    // dereferencing null.
    const auto noticeText = [&] {
        QWidget* content = notices.currentNoticeContent();
        return content ? content->findChild<KSText*>()->text() : QString();
    };

    server.enqueue(StubReply::json(R"({"status":"error"})"));
    click(dialog->loginButton());
    ASSERT_TRUE(settle());
    ASSERT_NE(notices.currentNoticeContent(), nullptr);
    EXPECT_EQ(noticeText(), "Supply valid credentials...");
    const auto* icon = notices.currentNoticeContent()->findChild<KSIcon*>();
    ASSERT_NE(icon, nullptr);
    const auto* text = notices.currentNoticeContent()->findChild<KSText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(icon->icon(), KSIcons::error);
    // Not even white reads at 4.5 to 1 on pure red: the notice takes the nearest red on which it
    // does, and its icon and text, white at 70 % (2.3 to 1), the white that reads on it.
    ASSERT_LT(contrastRatio(QColor(Qt::white), QColor(0xFF, 0, 0)), 4.5);
    ASSERT_TRUE(icon->color());
    const QColor white = *icon->color();
    EXPECT_EQ(white.alpha(), 255);
    // Opaque, with every channel at 250 or more: a near-white.
    EXPECT_GE(std::min({white.red(), white.green(), white.blue()}), 250);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), white);
    EXPECT_EQ(icon->iconSize(), 24);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    // The text starts 20 px to the right of the icon's width.
    EXPECT_EQ(text->mapTo(notices.currentNoticeContent(), QPoint(0, 0)).x(), icon->width() + 20);

    // One more pass so the notice bar has its final geometry before it is measured.
    QApplication::processEvents();
    QWidget* bar = notices.currentNotice();
    EXPECT_EQ(bar->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(bar->width(), window.width());
    // Samples the rendered window 4 px inside the bar's corner to read the background the user
    // actually sees.
    const QColor red = window.grab().toImage().pixelColor(bar->x() + 4, bar->y() + 4);
    EXPECT_EQ(red.green(), 0);
    EXPECT_EQ(red.blue(), 0);
    EXPECT_GE(contrastRatio(white, red), 4.5);
    // The nearest such red: one step lighter, white falls short of the floor with its margin.
    EXPECT_LT(contrastRatio(QColor(Qt::white), QColor(red.red() + 2, 0, 0)), 4.5 * kAdjustedMargin);

    // The notice on show follows the language.
    switchLanguage("nl_NL");
    // The notice already on screen is retranslated, not only new notices.
    EXPECT_EQ(noticeText(), "Voer valide inlog gegevens in...");

    notices.clearNotices();
    // From here the rest option refuses connections, until 993 points it back at the stub server.
    refuseConnections();
    click(dialog->loginButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(noticeText(), "Verbinding  geweigerd (server onbereikbaar?)");

    notices.clearNotices();
    click(dialog->forgotPasswordButton());
    settleView();
    // Enter in the user name field of the restore view sends the restore even with an empty
    // address.
    QTest::keyClick(dialog->userNameInput()->field()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(noticeText(), "Verbinding  geweigerd (server onbereikbaar?)");
    notices.clearNotices();
    configuration->setOptions({{"rest", server.url()}});
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    QTest::keyClick(dialog->userNameInput()->field()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(noticeText(), "Voer valide herstel gegevens in...");
    EXPECT_TRUE(application->logins.empty());
    notices.clearNotices();
}

// The back-end said yes, and then the program's own code failed: the user reads (and a screen reader
// hears) in the window's language that the login or the restore did not go through, the fault goes
// to the uncaught-error report, and the dialog is idle and takes the next try, which goes through.
TEST_F(LoginDialogTest, AFaultOfTheProgramAfterAGoodReplyIsToldReportedAndLeavesTheDialogUsable)
{
    const auto withoutTheBus = [this] { ServiceLocator::instance().unregister<LocalEventBus>(); };
    // Captures the fixture's bus so the same instance is registered again after each case.
    const auto withTheBus = [this] { ServiceLocator::instance().registerSingleton<LocalEventBus>(bus); };
    struct Case
    {
        const char* name;
        bool restore;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        // A part of the fault's text in the report.
        std::string fault;
        QString english;
        QString dutch;
    };
    const Case cases[] = {
        {"the application object fails", false, [this] { application->failure = "the user model cannot be filled"; },
         [this] { application->failure.clear(); }, "the user model cannot be filled",
         "Login not completed: error in the program", "Inloggen niet voltooid: fout in het programma"},
        {"the login's announcement fails", false, withoutTheBus, withTheBus, "LocalEventBus",
         "Login not completed: error in the program", "Inloggen niet voltooid: fout in het programma"},
        {"the restore's announcement fails", true, withoutTheBus, withTheBus, "LocalEventBus",
         "Restore not completed: error in the program", "Herstellen niet voltooid: fout in het programma"},
    };
    localeModel->setLocale(QStringLiteral("en_US"));
    show();
    KSNoticeArea& notices = KSNoticeArea::of(dialog);
    const auto noticeText = [&] {
        QWidget* content = notices.currentNoticeContent();
        return content ? content->findChild<KSText*>()->text() : QString();
    };
    const auto send = [&](bool restore) {
        click(restore ? dialog->restoreButton() : dialog->loginButton());
        return settle();
    };
    for (const Case& c : cases) {
        // Each case runs in both languages. The view and the typed texts carry over between
        // rounds.
        for (const bool dutch : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dutch ? ", in Dutch" : ", in English"));
            switchLanguage(dutch ? "nl_NL" : "en_US");
            notices.clearNotices();
            // Enters the restore view only when it is not showing. A successful restore returns to
            // login, so each restore round re-enters it.
            if (c.restore && !dialog->state().passwordForgotten()) {
                click(dialog->forgotPasswordButton());
                settleView();
            }
            if (dialog->userNameInput()->text().isEmpty())
                type(dialog->userNameInput()->field()->lineEdit(), QStringLiteral("jan"));
            if (c.restore)
                type(dialog->emailInput()->lineEdit(), QStringLiteral("jan@example.com"));
            else
                type(dialog->passwordInput()->lineEdit(), QStringLiteral("s3cr3t"));
            const int loggedIn = listener.loggedIn;
            const int infos = listener.infos;

            UncaughtCapture uncaught;
            ScreenReaderEvents heard;
            c.breakIt();
            server.enqueue(StubReply::json(R"({"status":"ok","result":{"customerName":"Korvel"}})"));
            // The fault is undone before any ASSERT, so a failing assertion cannot leave the bus
            // missing or the application failing for later rounds.
            const bool settled = send(c.restore);
            c.mendIt();
            ASSERT_TRUE(settled);
            ASSERT_EQ(uncaught.messages().size(), 1u) << ::testing::PrintToString(uncaught.messages());
            EXPECT_NE(uncaught.messages()[0].find(c.fault), std::string::npos) << uncaught.messages()[0];
            const QString told = dutch ? c.dutch : c.english;
            EXPECT_EQ(noticeText(), told);
            // The notice is also announced to screen readers, in the same words.
            EXPECT_TRUE(heard.announced(told));
            EXPECT_FALSE(dialog->dialog()->busy());
            EXPECT_EQ(dialog->state().passwordForgotten(), c.restore) << "the same view, idle";
            EXPECT_EQ(listener.loggedIn, loggedIn);

            // The next try goes through.
            server.enqueue(StubReply::json(R"({"status":"ok","result":{"customerName":"Korvel"}})"));
            ASSERT_TRUE(send(c.restore));
            settleView();
            EXPECT_EQ(listener.loggedIn, loggedIn + (c.restore ? 0 : 1));
            EXPECT_EQ(listener.infos, infos + (c.restore ? 1 : 0));
            EXPECT_FALSE(dialog->state().passwordForgotten());
            // The successful retry added no further fault to the report.
            EXPECT_EQ(uncaught.messages().size(), 1u);
        }
    }
}

TEST_F(LoginDialogTest, TheKeyboardAloneLogsInAndAFailureLeavesThePasswordToRetype)
{
    // A control above the dialog that takes the focus, as the app bar's toggle does.
    auto* toggle = new QPushButton(QStringLiteral("toggle"));
    window.layout()->addWidget(toggle);
    show();
    // Waits until the window is active so the focus checks see real focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* user = dialog->userNameInput()->field()->lineEdit();
    EXPECT_EQ(QApplication::focusWidget(), user) << "typing goes into the user name at once";

    // Tab walks the dialog in the order it shows its parts, and leaves it only after the last.
    const std::vector<std::pair<const char*, QWidget*>> order{
        {"password", dialog->passwordInput()->lineEdit()},
        {"forgot password", dialog->forgotPasswordButton()},
        {"locale picker", dialog->localePicker()},
        {"login", dialog->loginButton()},
    };
    for (const auto& [name, control] : order) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(focusIn(control)) << name;
    }
    // Walks back from the second-to-last entry, since the focus already sits on the login button.
    // One more Backtab at 1111 reaches the user name.
    for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
        press(Qt::Key_Backtab);
        EXPECT_TRUE(focusIn(it->second)) << it->first << " (backwards)";
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), user);

    // Keys go to whatever holds the focus, so the user name receives this and Tab moves on to the
    // password.
    typeKeys(QStringLiteral("jan"));
    press(Qt::Key_Tab);
    typeKeys(QStringLiteral("s3cr3t"));
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/authentication/login/amFu/czNjcjN0");

    // After the failure the password waits, selected, so that typing replaces it and Enter retries.
    QLineEdit* password = dialog->passwordInput()->lineEdit();
    EXPECT_EQ(QApplication::focusWidget(), password);
    server.enqueue(StubReply::json(R"({"status":"ok","result":{"customerName":"Korvel","user":"#5:1"}})"));
    // The failed password was left selected, so typing replaces it. The target at 1131 carries
    // only the new password.
    typeKeys(QStringLiteral("geheim"));
    // The keypad's Enter key submits just as Return does.
    press(Qt::Key_Enter);
    ASSERT_TRUE(settle());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].target, "/authentication/login/amFu/Z2VoZWlt");
    EXPECT_EQ(listener.loggedIn, 1);

    // The same after a click on the login button: the focus comes back from the button.
    type(password, QStringLiteral("x"));
    server.enqueue(StubReply::json(R"({"status":"error"})"));
    click(dialog->loginButton());
    ASSERT_TRUE(settle());
    EXPECT_EQ(QApplication::focusWidget(), password);
    EXPECT_FALSE(toggle->hasFocus());
}

TEST_F(LoginDialogTest, EachViewChangePutsTheFocusInTheFieldToTypeIntoNext)
{
    localeModel->setLocale(QStringLiteral("en_US"));
    auto* toggle = new QPushButton(QStringLiteral("toggle"));
    window.layout()->addWidget(toggle);
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeKeys(QStringLiteral("jan"));

    // "Forgot password?" by the keyboard: the restore view's first field, and no control on the way
    // (a reader speaks each one the focus passes).
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(focusIn(dialog->forgotPasswordButton()));
    // Records every widget that receives the focus from here on; take() returns them and starts
    // anew.
    FocusTrail trail;
    press(Qt::Key_Space);
    settleView();
    ASSERT_NE(dialog->emailInput(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dialog->userNameInput()->field()->lineEdit());
    // The focus went straight to the user name field, with nothing in between that a reader would
    // speak.
    EXPECT_EQ(trail.take(), std::vector<const QWidget*>{dialog->userNameInput()->field()->lineEdit()});
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIn(dialog->emailInput()));
    press(Qt::Key_Tab);
    EXPECT_TRUE(focusIn(dialog->cancelButton())) << "the disabled restore button is passed over";

    // Cancel: back on "Forgot password?", where the user left the login view, and straight there.
    trail.take();
    press(Qt::Key_Space);
    settleView();
    ASSERT_NE(dialog->passwordInput(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dialog->forgotPasswordButton());
    EXPECT_EQ(trail.take(), std::vector<const QWidget*>{dialog->forgotPasswordButton()});

    // A failed restore leaves the e-mail address to correct; a successful one returns to the
    // password, to type the new one.
    dialog->forgotPasswordButton()->click();
    settleView();
    // From the user name field, Tab reaches the e-mail field of the restore view.
    press(Qt::Key_Tab);
    typeKeys(QStringLiteral("jan@example"));
    server.enqueue(StubReply::json(R"({"status":"nok"})"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(QApplication::focusWidget(), dialog->emailInput()->lineEdit());
    typeKeys(QStringLiteral("jan@example.com"));
    server.enqueue(StubReply::json(R"({"status":"ok"})"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settle());
    settleView();
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].target, "/authentication/reset/amFu/amFuJTQwZXhhbXBsZS5jb20=/en_US");
    ASSERT_NE(dialog->passwordInput(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dialog->passwordInput()->lineEdit());
    EXPECT_FALSE(toggle->hasFocus());
}

TEST_F(LoginDialogTest, EscapeInTheRestoreViewGoesBackToForgotPasswordOnceNoNoticeShows)
{
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KSNoticeArea& notices = KSNoticeArea::of(dialog);
    typeKeys(QStringLiteral("jan"));
    // With the focus on "Forgot password?", Return activates it.
    dialog->forgotPasswordButton()->setFocus();
    press(Qt::Key_Return);
    settleView();
    ASSERT_NE(dialog->emailInput(), nullptr);
    press(Qt::Key_Tab);
    typeKeys(QStringLiteral("jan@example.com"));

    // A failed restore's notice goes first, the focus staying in the field; the next Escape leaves
    // the view, the e-mail address emptied, the user name kept.
    server.enqueue(StubReply::json(R"({"status":"nok"})"));
    press(Qt::Key_Return);
    ASSERT_TRUE(settle());
    ASSERT_NE(notices.currentNotice(), nullptr);
    QWidget* field = QApplication::focusWidget();
    // The first Escape only closes the notice, and the focus does not move.
    press(Qt::Key_Escape);
    EXPECT_EQ(notices.currentNotice(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field);
    ASSERT_NE(dialog->emailInput(), nullptr) << "the first Escape was the notice's";

    FocusTrail trail;
    press(Qt::Key_Escape);
    settleView();
    ASSERT_NE(dialog->forgotPasswordButton(), nullptr);
    EXPECT_EQ(trail.take(), std::vector<const QWidget*>{dialog->forgotPasswordButton()});
    EXPECT_EQ(dialog->state().email(), "");
    EXPECT_EQ(dialog->state().userName(), "jan");

    // Escape held down while a notice shows: the notice goes, and the repeats leave the view not,
    // however the window system sends them, also while a screen reader's bridge hands the keys on.
    press(Qt::Key_Return);
    settleView();
    ASSERT_NE(dialog->emailInput(), nullptr);
    // Sets up a failed restore so that a notice shows. It returns false if settling timed out or
    // no notice appeared.
    const auto failRestore = [&] {
        server.enqueue(StubReply::json(R"({"status":"nok"})"));
        QTest::keyClick(dialog->emailInput()->lineEdit(), Qt::Key_Return);
        return settle() && notices.currentNotice() != nullptr;
    };
    // Wrapped in a void lambda because ASSERT_TRUE needs a void-returning function.
    const auto ready = [&] { ASSERT_TRUE(failRestore()); };
    const auto check = [&] {
        settleView();
        EXPECT_EQ(notices.currentNotice(), nullptr);
        ASSERT_NE(dialog->emailInput(), nullptr) << "a repeat left the view";
    };
    ks::testing::SystemKeyboard keyboard;
    // ASSERT_NO_FATAL_FAILURE lets a fatal failure inside ready or check stop the test here.
    ASSERT_NO_FATAL_FAILURE(keyboard.holdEachWay(Qt::Key_Escape, 3, ready, check));

    // Pressed anew, Escape leaves it.
    keyboard.click(Qt::Key_Escape);
    settleView();
    EXPECT_EQ(dialog->emailInput(), nullptr);
    ASSERT_NE(dialog->forgotPasswordButton(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), dialog->forgotPasswordButton());
}

TEST_F(LoginDialogTest, AFailedLoginPutsTheFocusInTheFirstEmptyFieldElseSelectsThePassword)
{
    show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* user = dialog->userNameInput()->field()->lineEdit();
    QLineEdit* password = dialog->passwordInput()->lineEdit();
    struct Case
    {
        const char* user;
        const char* password;
        QLineEdit* focus;
        bool selected;
    };
    // The focus goes to the first empty field. When both fields are filled, the password gets the
    // focus with its text selected for retyping.
    const Case cases[] = {
        {"", "", user, false},
        {"", "s3cr3t", user, false},
        {"jan", "", password, false},
        {"jan", "s3cr3t", password, true},
    };
    for (const Case& test : cases) {
        user->setText(QString::fromLatin1(test.user));
        password->setText(QString::fromLatin1(test.password));
        // With the focus on the login button, the Space press below clicks it.
        dialog->loginButton()->setFocus();
        server.enqueue(StubReply::json(R"({"status":"error"})"));
        press(Qt::Key_Space);
        ASSERT_TRUE(settle());
        EXPECT_EQ(QApplication::focusWidget(), test.focus) << test.user << " / " << test.password;
        EXPECT_EQ(test.focus->hasSelectedText(), test.selected) << test.user << " / " << test.password;
        // Cleared so the next case starts with no notice on screen.
        KSNoticeArea::of(dialog).clearNotices();
    }
}
