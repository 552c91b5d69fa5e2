/*
 * Drives the login form's inputs through real key presses, clicks and accessibility queries, and
 * checks what they show, what they tell their callbacks and what assistive technology learns. The
 * e-mail field draws its text red while the text is not an address, and it reports each change
 * before taking the new text. The password field shows bullets, and its characters must never
 * reach a screen reader or the log. The helpers at the top supply the theme's text colour and a
 * localisation scope. PasswordWindow gives the password tests an active window with a user field
 * before the password field, as the login dialog has. Tests that send keys first wait for their
 * window to become active and focus a field.
 */
#include "tessel_desktop/l10n/tessel_text.h"
#include "tessel_desktop/widgets/buttons/ks_flat_button.h"
#include "tessel_desktop/widgets/input/ks_e_mail_input.h"
#include "tessel_desktop/widgets/input/ks_password_input.h"

#include "pkg_widgets/common/ks_label.h"
#include "pkg_widgets/input/ks_input_field.h"
#include "pkg_widgets/input/ks_text_input.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform_qt/localizations.h"

#include "ks_testing/log_capture.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ks;

namespace
{

// The colour a valid field's text should have: the theme's bodyLarge colour when it sets one,
// otherwise the colour scheme's onSurface.
QColor themeTextColor(const QWidget* widget)
{
    const ThemeData& theme = Theme::of(widget);
    const auto& body = theme.textTheme.bodyLarge;
    return toColor(body.color ? *body.color : theme.colorScheme.onSurface);
}

// A window whose texts follow a localisation scope, as the application's are.
class LocalizedWindow
{
public:
    // The scope is created as a child of `root`, which owns it; widgets under `root` find their
    // texts through it.
    LocalizedWindow()
        : scope(new Localizations(&root, QLocale("en_US"), {TesselText::delegate()}))
    { }

    KSTextGetter text(QString (TesselText::*getter)() const)
    {
        // Returns a getter rather than a string, so a widget can call it again after a locale
        // change and pick up the new language. It captures `this`, so it must not outlive the
        // window.
        return [this, getter] { return (*TesselText::of(&root).*getter)(); };
    }

    // Switches the language and waits until `done` holds.
    void switchTo(const char* locale, const std::function<bool()>& done)
    {
        // Translations need not arrive at once, so the caller's `done` is polled for up to five
        // seconds. A failed ASSERT here returns from switchTo only.
        scope->setLocale(QLocale(locale));
        ASSERT_TRUE(QTest::qWaitFor(done, 5000));
    }

    QWidget root;
    Localizations* scope;
};

} // namespace

TEST(KSEmailInput, TheTextIsRedWhileItIsNoAddress)
{
    std::vector<QString> changes;
    std::vector<bool> validWhenTold;
    KSEmailInput* input = nullptr;
    KSEmailInput field(
        std::nullopt, fixedText("E-Mail"), fixedText("E-Mail"),
        [&](const QString& text) {
            changes.push_back(text);
            validWhenTold.push_back(input->isValid()); // told before the field takes the new text
        },
        [] {});
    // The change callback reads validity through `input`, which can point at the field only once
    // it exists. The typing below starts after this.
    input = &field;
    // The red in which text that is no address is drawn, as an opaque ARGB value.
    const QColor red = QColor::fromRgba(0xFFDC3545);
    EXPECT_EQ(field.email(), "");
    EXPECT_EQ(field.textColor(), red); // the empty text is no address

    struct Step
    {
        const char* typed;
        const char* text;
        bool valid;
    };
    // Each step types more characters and gives the resulting text and its validity.
    // "anna@example", with no dot after the @, is not yet valid, and a trailing blank makes a
    // valid address invalid again.
    const Step steps[] = {
        {"a", "a", false},
        {"nna@example", "anna@example", false},
        {".com", "anna@example.com", true},
        {" ", "anna@example.com ", false},
    };
    for (const auto& step : steps) {
        QTest::keyClicks(field.lineEdit(), step.typed);
        EXPECT_EQ(field.email(), step.text);
        EXPECT_EQ(field.isValid(), step.valid) << step.text;
        EXPECT_EQ(field.textColor(), step.valid ? themeTextColor(&field) : red) << step.text;
    }
    EXPECT_EQ(changes.back(), "anna@example.com ");
    EXPECT_EQ(changes.size(), std::string("anna@example.com ").size()); // one call per typed character
    EXPECT_TRUE(validWhenTold[16]) << "the field still held the valid address before the blank";

    // A valid initial value is shown in the line edit and drawn in the theme colour from the
    // start.
    KSEmailInput valid("bob@example.org", fixedText("E-Mail"), fixedText("E-Mail"), {}, {});
    EXPECT_EQ(valid.lineEdit()->text(), "bob@example.org");
    EXPECT_EQ(valid.textColor(), themeTextColor(&valid));
}

TEST(KSEmailInput, TheFocusMarkOnTheScreenTurnsFromRedAsTheAddressBecomesValid)
{
    QWidget window;
    auto* field = new KSEmailInput(std::nullopt, fixedText("E-Mail"), fixedText("E-Mail"), {}, {}, &window);
    window.resize(300, 100);
    field->setGeometry(20, 20, 260, 50);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is given as a Tab would give it; the test then expects a KSFocusMark somewhere in the
    // window.
    field->lineEdit()->setFocus(Qt::TabFocusReason);
    auto* mark = window.findChild<KSFocusMark*>();
    ASSERT_NE(mark, nullptr);

    // The colour the ring was last painted in where it lies outside the field (a repaint of the
    // field alone repaints only the part of the mark over it): what the screen shows, not what a
    // new picture would.
    struct PaintedColour : QObject
    {
        KSFocusMark* mark;
        std::optional<QColor> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts only paints that happen while the mark is shown and that cover the point at x
            // = 1, half the mark's height down. It returns false, so the mark still paints.
            if (event->type() == QEvent::Paint && mark->isShown()
                && static_cast<QPaintEvent*>(event)->region().contains(QPoint(1, mark->height() / 2)))
                painted = mark->color();
            return false;
        }
    } recorder;
    recorder.mark = mark;
    mark->installEventFilter(&recorder);

    const QColor red = QColor::fromRgba(0xFFDC3545);
    QTest::keyClicks(field->lineEdit(), "a");
    // Painting happens in the event loop, so the test waits for a repaint rather than reading the
    // colour at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.painted == red; }, 5000)) << "red while no address";
    QTest::keyClicks(field->lineEdit(), "@b.nl");
    ASSERT_TRUE(field->isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.painted && *recorder.painted != red; }, 5000))
        << "a@b.nl is an address: the ring is no longer red";
    // The ring ends in the same colour as the text, so both follow the validity.
    EXPECT_EQ(recorder.painted, field->textColor());
}

TEST(KSEmailInput, TheHintIsInLowerCaseOrTwoDashes)
{
    // The hint is shown lower-cased; an empty hint becomes two dashes, and "--" stays as it is.
    // The label is never altered.
    const std::pair<const char*, const char*> cases[] = {
        {"E-Mail", "e-mail"},
        {"", "--"},
        {"--", "--"},
    };
    for (const auto& [hint, shown] : cases) {
        KSEmailInput field(std::nullopt, fixedText("Label"), fixedText(hint), {}, {});
        EXPECT_EQ(field.hint(), shown) << hint;
        EXPECT_EQ(field.label(), QString("Label"));
    }
}

TEST(KSEmailInput, EnterSubmitsAndTheAddressIsNeverLogged)
{
    // LogCapture collects every log record made during the test, and each record is searched for
    // the address's local part.
    ks::testing::LogCapture log;
    int submitted = 0;
    KSEmailInput field(std::nullopt, fixedText("E-Mail"), fixedText("E-Mail"), {}, [&] { ++submitted; });
    QTest::keyClicks(field.lineEdit(), "secret.person@example.com");
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    for (const auto& record : log.records())
        EXPECT_EQ(record.message.find("secret.person"), std::string::npos) << record.message;
}

TEST(KSPasswordInput, TheTextIsObscured)
{
    // The fifth argument gives the autofill hints. The initial "abc" is shown as three bullets,
    // both before and after the widget is shown.
    KSPasswordInput field("abc", fixedText("Password"), fixedText("Password"), {}, {"password"}, {});
    EXPECT_TRUE(field.obscureText());
    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.lineEdit()->text(), "abc");
    EXPECT_EQ(field.lineEdit()->displayText(), QString::fromUtf8("\u2022\u2022\u2022"));
    field.show();
    EXPECT_EQ(field.lineEdit()->displayText(), QString::fromUtf8("\u2022\u2022\u2022"));
    EXPECT_EQ(field.autofillHints(), QStringList{"password"});
    EXPECT_EQ(field.textColor(), themeTextColor(&field));

    KSPasswordInput none("???", fixedText("Password"), fixedText("Password"), {}, {}, {});
    EXPECT_EQ(none.lineEdit()->text(), "");
    KSPasswordInput absent(std::nullopt, fixedText("Password"), fixedText("Password"), {}, {}, {});
    EXPECT_EQ(absent.lineEdit()->text(), "");
}

TEST(KSPasswordInput, EveryChangeOfTheValueIsTold)
{
    ks::testing::LogCapture log;
    std::vector<QString> changes;
    int submitted = 0;
    KSPasswordInput field(
        std::nullopt, fixedText("Password"), fixedText("Password"),
        [&](const QString& text) { changes.push_back(text); }, {"password"}, [&] { ++submitted; });

    QTest::keyClicks(field.lineEdit(), "s3cr");
    // Each keystroke reports the whole text so far, not only the added character.
    EXPECT_EQ(changes, (std::vector<QString>{"s", "s3", "s3c", "s3cr"})); // once per keystroke

    // A move of the cursor or a new selection tells the same text again.
    QTest::keyClick(field.lineEdit(), Qt::Key_Left);
    field.lineEdit()->selectAll();
    EXPECT_EQ(changes, (std::vector<QString>{"s", "s3", "s3c", "s3cr", "s3cr", "s3cr"}));

    // Keypad Enter submits the same as Return.
    QTest::keyClick(field.lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(submitted, 1);
    for (const auto& record : log.records())
        EXPECT_EQ(record.message.find("s3cr"), std::string::npos) << record.message;
}

// The user name field and the password field in an active window, as the login dialog has them.
class PasswordWindow
{
public:
    // The user line edit is added first, so Tab from it moves into the password field.
    PasswordWindow()
        : user(new QLineEdit(&window))
        , password(new KSPasswordInput(
              std::nullopt, fixedText("Password"), fixedText("Password"), {}, {"password"}, {}, &window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(user);
        layout->addWidget(password);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* edit() const { return password->lineEdit(); }

    // Moves the focus to `widget` and waits until it has it.
    static void focus(QWidget* widget)
    {
        widget->setFocus();
        // setFocus takes effect only in an active window, so the helper waits up to five seconds
        // for it.
        EXPECT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, 5000));
    }

    QWidget window;
    QLineEdit* user;
    KSPasswordInput* password;
};

// A change of text as a reader is told it: where, what was taken out and what was put in.
struct ToldText
{
    QAccessible::Event type;
    int position;
    QString removed;
    QString inserted;

    // Defaulted equality lets EXPECT_EQ compare whole vectors of told changes.
    bool operator==(const ToldText&) const = default;
};

// Printing lets gtest show a mismatch. Only one of removed or inserted is set per change, so
// joining them shows that one.
std::ostream& operator<<(std::ostream& out, const ToldText& told)
{
    return out << (told.type == QAccessible::TextRemoved ? "removed at " : "inserted at ") << told.position << ": '"
               << (told.removed + told.inserted).toStdString() << "'";
}

TEST(KSPasswordInput, NoNewsToAScreenReaderCarriesThePassword)
{
    // Characters that neither the bullets nor the field's name or hint hold.
    const QString secret = "q7Z";
    // U+2022 is the bullet the line edit shows for each hidden character, as checked in
    // TheTextIsObscured.
    const auto bullets = [](int count) { return QString(count, QChar(0x2022)); };
    const auto inserted = [](int at, const QString& text) { return ToldText{QAccessible::TextInserted, at, {}, text}; };
    const auto removed = [](int at, const QString& text) { return ToldText{QAccessible::TextRemoved, at, text, {}}; };
    PasswordWindow window;
    ks::testing::ScreenReaderEvents reader;
    QLineEdit* edit = window.edit();
    PasswordWindow::focus(edit);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->textInterface(), nullptr);
    ASSERT_NE(field->editableTextInterface(), nullptr);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<ToldText> told; // the changes of text a reader is told, in order
    };
    // The expected news holds only positions and bullets. Typing three characters gives three
    // one-bullet inserts at 0, 1 and 2. Shift+Left then "x" replaces the character at 2, and
    // Backspace leaves two characters. The undo is told as removing both at 0, leaving the field
    // empty, so the later insertion by assistive technology ends with exactly the secret.
    const Step steps[] = {
        {"typing",
         [&] { QTest::keyClicks(edit, secret); },
         {inserted(0, bullets(1)), inserted(1, bullets(1)), inserted(2, bullets(1))}},
        {"selecting all", [&] { QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier); }, {}},
        {"deleting the selection", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }, {removed(0, bullets(3))}},
        {"pasting",
         [&] {
             QGuiApplication::clipboard()->setText(secret);
             QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         },
         {inserted(0, bullets(3))}},
        {"typing over a selected character",
         [&] {
             QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClicks(edit, "x");
         },
         {removed(2, bullets(1)), inserted(2, bullets(1))}},
        {"deleting a character", [&] { QTest::keyClick(edit, Qt::Key_Backspace); }, {removed(2, bullets(1))}},
        {"undoing", [&] { QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); }, {removed(0, bullets(2))}},
        {"text put in by assistive technology",
         [&] { field->editableTextInterface()->replaceText(0, 0, secret); },
         {inserted(0, bullets(3))}},
        {"text selected by assistive technology", [&] { field->textInterface()->setSelection(0, 1, 3); }, {}},
    };
    // A text counts as revealing if it holds any single character of the secret, not only the
    // whole of it.
    const auto revealing = [&](const QString& text) {
        return std::any_of(secret.begin(), secret.end(), [&](QChar c) { return text.contains(c); });
    };
    for (const Step& step : steps) {
        const size_t since = reader.events().size();
        step.act();
        std::vector<ToldText> told;
        for (size_t i = since; i < reader.events().size(); ++i) {
            const auto& event = reader.events()[i];
            // Events that would never reach a reader are skipped. The secret check runs on every
            // other event, whatever its object, while only text changes of the edit itself go into
            // `told`.
            if (!event.reachesReaders)
                continue;
            EXPECT_FALSE(revealing(event.name + event.removed + event.inserted))
                << step.what << ": an event told '" << (event.removed + event.inserted).toStdString() << "'";
            if (event.object == edit
                && (event.type == QAccessible::TextInserted || event.type == QAccessible::TextRemoved
                    || event.type == QAccessible::TextUpdated))
                told.push_back({event.type, event.position, event.removed, event.inserted});
        }
        EXPECT_EQ(told, step.told) << step.what;

        // What a reader reads of the field, whenever it asks.
        auto* text = field->textInterface();
        int selectionStart = 0;
        int selectionEnd = 0;
        // Selection 0 bounds the selected text, which is read below along with the name, value,
        // description, whole text and first line.
        text->selection(0, &selectionStart, &selectionEnd);
        int start = 0;
        int end = 0;
        const QString read[] = {
            field->text(QAccessible::Name),           field->text(QAccessible::Value),
            field->text(QAccessible::Description),    text->text(0, text->characterCount()),
            text->text(selectionStart, selectionEnd), text->textAtOffset(0, QAccessible::LineBoundary, &start, &end)};
        for (const QString& seen : read)
            EXPECT_FALSE(revealing(seen)) << step.what << ": the field reads '" << seen.toStdString() << "'";
        // Whatever was done, a reader reads exactly one bullet per character the edit holds.
        EXPECT_EQ(text->text(0, text->characterCount()), bullets(static_cast<int>(edit->text().size()))) << step.what;
    }
    EXPECT_EQ(edit->text(), secret) << "the steps edited the field";
    EXPECT_EQ(field->text(QAccessible::Name), "Password");
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    EXPECT_TRUE(field->state().passwordEdit);
    EXPECT_TRUE(field->state().editable);
}

TEST(KSPasswordInput, TabIntoTheFieldTellsTheFocusBeforeTheCaretAndTheSelection)
{
    PasswordWindow window;
    // Text is set before the field gets focus, so tabbing in selects it; the recorder is created
    // after the user field is focused, so only news caused by the Tab is collected.
    window.edit()->setText("q7Z");
    PasswordWindow::focus(window.user);
    ks::testing::ScreenReaderEvents reader;
    QTest::keyClick(window.user, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.edit()->hasFocus() && window.edit()->hasSelectedText(); }, 5000))
        << "Tab selects the text";

    std::vector<QAccessible::Event> told;
    for (const auto& event : reader.events())
        if (event.object == window.edit() && event.reachesReaders
            && (event.type == QAccessible::Focus || event.type == QAccessible::TextCaretMoved
                || event.type == QAccessible::TextSelectionChanged))
            told.push_back(event.type);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), QAccessible::Focus) << "the focus is told after the caret or the selection";
    // A reader drops the first of two focus news as a duplicate, and then moves silently.
    EXPECT_EQ(std::count(told.begin(), told.end(), QAccessible::Focus), 1) << "the focus is told twice";
    // The selection made by tabbing in must be told as well as the focus.
    EXPECT_TRUE(std::find(told.begin(), told.end(), QAccessible::TextSelectionChanged) != told.end())
        << "the selection is not told";
}

TEST(KSPasswordInput, AnEmptyOrDashLabelOrHintIsLeftOut)
{
    struct Case
    {
        const char* label;
        const char* hint;
        std::optional<QString> shownLabel;
        QString shownHint;
    };
    // Empty and "--" both give no label and an empty hint. The password field differs from the
    // e-mail field, whose empty hint shows "--".
    const Case cases[] = {
        {"Password", "Password", QString("Password"), "password"},
        {"", "", std::nullopt, ""},
        {"--", "--", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        KSPasswordInput field(std::nullopt, fixedText(c.label), fixedText(c.hint), {}, {}, {});
        EXPECT_EQ(field.label(), c.shownLabel) << c.label;
        EXPECT_EQ(field.hint(), c.shownHint) << c.hint;
    }
}

TEST(LoginInputs, AChangeOfLanguageShowsTheNewTextsAndKeepsTheTypedOnes)
{
    LocalizedWindow window;
    // The e-mail field's label getter is the cancel text; the checks only follow that getter
    // through the language switch.
    auto* email = new KSEmailInput(std::nullopt, window.text(&TesselText::cancel), window.text(&TesselText::email), {},
                                   {}, &window.root);
    auto* password = new KSPasswordInput(std::nullopt, window.text(&TesselText::password),
                                         window.text(&TesselText::password), {}, {}, {}, &window.root);
    auto* button = new KSFlatButton(window.text(&TesselText::forgotPassword), {}, {}, &window.root);
    EXPECT_EQ(email->label(), QString("Cancel"));
    EXPECT_EQ(password->label(), QString("Password"));
    EXPECT_EQ(password->hint(), "password");
    EXPECT_EQ(button->label()->text(), "Forgot password?");
    QTest::keyClicks(email->lineEdit(), "anna@example.com");
    QTest::keyClicks(password->lineEdit(), "pw");

    // Only the password label is waited for. The other texts are then checked at once, so they
    // must have changed by the time it has.
    window.switchTo("nl_NL", [&] { return password->label() == QString("Wachtwoord"); });
    EXPECT_EQ(email->label(), QString("Annuleren"));
    EXPECT_EQ(password->hint(), "wachtwoord");
    EXPECT_EQ(button->label()->text(), "Wachtwoord vergeten?");
    // The typed values survive the change of language.
    EXPECT_EQ(email->email(), "anna@example.com");
    EXPECT_EQ(password->lineEdit()->text(), "pw");
}

TEST(KSFlatButton, ADisabledButtonIgnoresClicksAndIsDimmed)
{
    int pressed = 0;
    // A button disabled by its own flag ignores the click, shows its label at half opacity and
    // keeps the arrow cursor.
    KSFlatButton button(fixedText("Restore"), [&] { ++pressed; }, {.disabled = true});
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(button.label()->opacity(), 0.5);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);

    // Clearing the flag brings back clicks, full opacity and the pointing-hand cursor.
    button.setDisabledFlag(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(button.label()->opacity(), 1.0);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);

    // A disabled ancestor blocks the clicks but does not dim the button.
    QWidget parent;
    auto* inner = new KSFlatButton(
        fixedText("Login"), [&] { ++pressed; }, {}, &parent);
    // Qt stops the clicks of a disabled ancestor, but disabled() reads the button's own flag only,
    // so the label stays at full opacity.
    parent.setEnabled(false);
    EXPECT_FALSE(inner->disabled());
    EXPECT_EQ(inner->label()->opacity(), 1.0);
}

// A disabled button's label is the theme's disabled colour, as it is, at half opacity: the pale
// grey of the login's theme, faint on white, is no shade darker.
TEST(KSFlatButton, ADisabledLabelIsTheThemesDisabledColourAtHalfOpacity)
{
    QWidget page;
    ThemeData theme = ThemeData::standardLight();
    // A white page and a text-button style whose third state colour is the pale grey used when the
    // button is disabled; the override on `page` reaches the button as its child.
    theme.scaffoldBackgroundColor = argb(0xFFFFFFFF);
    theme.textButtonStyle
        = ButtonStyle{.foregroundColor = StateColor{argb(0xFF00639B), std::nullopt, argb(0xFFDCDCDC)}};
    Theme::override(&page, theme);
    auto* button = new KSFlatButton(fixedText("Restore"), {}, {.disabled = true}, &page);
    page.show();
    const QColor grey = QColor::fromRgba(0xFFDCDCDC);
    // The label's style takes the disabled colour unchanged, and the inner QLabel's palette shows
    // the same grey.
    EXPECT_EQ(button->label()->options().style.color, argb(0xFFDCDCDC));
    EXPECT_EQ(button->label()->findChild<QLabel*>()->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(button->label()->opacity(), 0.5);

    button->setDisabledFlag(false);
    // Enabled, the label takes the style's first colour.
    EXPECT_EQ(button->label()->options().style.color, argb(0xFF00639B));
}

TEST(KSFlatButton, TheLabelFollowsTheOptions)
{
    const auto getter = [] { return QStringLiteral("Login"); };
    // upperCase changes only the shown text: the getter's "Login" shows as "LOGIN".
    KSFlatButton upper(getter, {}, {.upperCase = true});
    EXPECT_EQ(upper.label()->text(), "LOGIN");

    KSFlatButton italic(getter, {}, {.italic = true, .fontSize = 12});
    EXPECT_EQ(italic.label()->text(), "Login");
    EXPECT_EQ(italic.label()->options().style.fontSize, 12.0);
    EXPECT_EQ(italic.label()->options().style.italic, true);
    const auto* text = italic.label()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->font().italic());
    EXPECT_EQ(text->font().pixelSize(), 12);
    EXPECT_FALSE(upper.label()->findChild<QLabel*>()->font().italic());
    // The label is of the form view type with these options.
    EXPECT_EQ(italic.label()->options().viewType, ViewType::form);
}

// Return and keypad Enter submit each field of the login once per press, however long the key is
// held: the repeats add nothing (a held Return would send a login at each answer); a held letter
// still types again.
TEST(LoginInputs, EnterSubmitsOncePerPressHoweverLongItIsHeld)
{
    int submitted = 0;
    const auto submit = [&submitted] { ++submitted; };
    // Each maker returns a new widget without a parent; it is reparented into the window below, so
    // it is deleted with that window at the end of each pass.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> fields{
        {"KSTextInput", [&] { return new KSTextInput({.onSubmitted = submit}); }},
        {"KSEmailInput",
         [&] { return new KSEmailInput(std::nullopt, fixedText("E-Mail"), fixedText("e-mail"), {}, submit); }},
        {"KSPasswordInput",
         [&] {
             return new KSPasswordInput(std::nullopt, fixedText("Password"), fixedText("password"), {}, {}, submit);
         }},
    };
    for (const auto& [name, make] : fields) {
        SCOPED_TRACE(name);
        submitted = 0;
        QWidget window;
        auto* field = make();
        field->setParent(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Judging by the held "A" below, hold(key, 5) is one press and five repeats, yet only one
        // submission counts.
        ks::testing::hold(Qt::Key_Return, 5);
        EXPECT_EQ(submitted, 1);
        // Keypad Enter is held with KeypadModifier, as a real keypad sends it.
        ks::testing::hold(Qt::Key_Enter, 5, Qt::KeypadModifier);
        EXPECT_EQ(submitted, 2);
        // A fresh press after a release submits again.
        ks::testing::press(Qt::Key_Return);
        EXPECT_EQ(submitted, 3);
        ks::testing::hold(Qt::Key_A, 3);
        // The focused widget is read back because the line edit that takes the keys may be a child
        // of `field`, not `field` itself.
        auto* edit = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit*>(edit), nullptr);
        // hold(Qt::Key_A, 3) types four letters, the press and three repeats: repeats of a letter
        // still type.
        EXPECT_EQ(qobject_cast<QLineEdit*>(edit)->text(), "aaaa");
    }
}
