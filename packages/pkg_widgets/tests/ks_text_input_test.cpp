/*
 * Tests for KSTextInput, a labelled text field built on KSInputField. They cover how the label and
 * hint are shown, which change and submit callbacks fire, the text style and the focus colour.
 * Each test builds the input from Options whose label and hint are functions returning text. Tests
 * that need focus, visibility or painting place the input in a Form, which is themed, laid out and
 * made the active window before the checks run.
 */
#include "pkg_widgets/input/ks_input_field.h"
#include "pkg_widgets/input/ks_text_input.h"

#include "pkg_themes/themes/theme_kestrane.h"
#include "pkg_themes/utils/theme.h"

#include "pkg_core_ui/extensions/color_extension.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using ks::KSTextInput;

namespace
{

// Wraps both strings as fixed text and gives a no-op onSubmitted, because the constructor throws
// without one (see NeedsOnSubmitted).
KSTextInput::Options options(QString label, QString hint)
{
    return {.label = ks::fixedText(std::move(label)), .hint = ks::fixedText(std::move(hint)), .onSubmitted = [] {}};
}

// A window that holds the inputs and can take the focus.
class Form : public QWidget
{
public:
    Form()
    {
        // The layout is created with this widget as its parent, so it becomes the form's layout
        // and add() can reach it through layout().
        new QVBoxLayout(this);
        // The form gets its own theme, so the inputs' colours and fonts do not depend on whatever
        // theme the application has.
        ks::Theme::override(this, ks::ThemeKestrane::instance().light());
    }

    // Adds the widget to the layout, which reparents it to the form, and returns it with its own
    // type so the caller can keep using its API.
    template <class W>
    W* add(W* widget)
    {
        layout()->addWidget(widget);
        return widget;
    }

    // Events are processed after showing and activating, so visibility, geometry and focus are
    // settled before any test reads them.
    void showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        QApplication::processEvents();
    }
};

} // namespace

TEST(KSTextInput, LabelAndHintAsTheFieldShowsThem)
{
    struct Case
    {
        QString label;
        QString hint;
        std::optional<QString> shownLabel;
        QString shownHint;
    };
    // The hint is shown in lower case, and an empty label shows no label at all. In the third case
    // the hint is empty, so the label text moves into the hint and is no longer shown above the
    // field.
    const Case cases[] = {
        {"Username", "Username", QString("Username"), "username"},
        {"", "User Name", std::nullopt, "user name"},
        {"--", "", std::nullopt, "--"},
        {"E-Mail", "E-MAIL", QString("E-Mail"), "e-mail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString() + " / " + c.hint.toStdString());
        KSTextInput input(options(c.label, c.hint));
        EXPECT_EQ(input.labelText(), c.shownLabel);
        EXPECT_EQ(input.field()->label(), c.shownLabel);
        EXPECT_EQ(input.field()->hint(), c.shownHint);
    }
}

TEST(KSTextInput, LabelStandsAboveTheFieldWhoseHintShowsWhileItIsEmpty)
{
    Form form;
    auto* labelled = form.add(new KSTextInput(options("Username", "Username")));
    auto* bare = form.add(new KSTextInput(options("", "Username")));
    form.showActive();

    QLineEdit* edit = labelled->field()->lineEdit();
    EXPECT_EQ(edit->placeholderText(), "username");
    const auto* label = labelled->field()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Username");
    // The label's bottom edge must not be lower than the line edit's top edge, which puts the
    // label above the field.
    EXPECT_LE(label->geometry().bottom(), edit->geometry().top());
    // Without a label the field alone, with its hint.
    EXPECT_EQ(bare->field()->label(), std::nullopt);
    // The field keeps its QLabel child when there is no label and only hides it, which is why
    // findChild is not null here.
    EXPECT_FALSE(bare->field()->findChild<QLabel*>()->isVisible());
    EXPECT_EQ(bare->field()->lineEdit()->placeholderText(), "username");
}

TEST(KSTextInput, ReportsEachChangeAndEnterWithoutTheText)
{
    Form form;
    QStringList changes;
    int submitted = 0;
    // The input starts with the text "ja". Setting this initial value must not reach onChanged,
    // which the empty change list checks below.
    auto* input = form.add(new KSTextInput(QString("ja"),
                                           {.label = ks::fixedText("Username"),
                                            .hint = ks::fixedText("username"),
                                            .onChanged = [&changes](const QString& text) { changes << text; },
                                            .onSubmitted = [&submitted] { ++submitted; },
                                            .autofillHints = {"username"}}));
    form.showActive();
    EXPECT_EQ(input->text(), "ja");
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(input->autofillHints(), QStringList{"username"});

    QLineEdit* edit = input->field()->lineEdit();
    edit->setFocus();
    // Moves the cursor to the end without selecting, so the typed "n" is appended and gives "jan"
    // rather than replacing the text.
    edit->end(false);
    QTest::keyClicks(edit, "n");
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Each keystroke is reported with the whole new text: "jan" after typing and "ja" after
    // Backspace.
    EXPECT_EQ(changes, (QStringList{"jan", "ja"}));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(submitted, 1);
    // Return calls onSubmitted with no argument and leaves the text unchanged.
    EXPECT_EQ(input->text(), "ja");
}

TEST(KSTextInput, ShowsItsTextPlainlyInTheThemesBodyStyle)
{
    // Even with a password-like label the text is shown as typed, in normal echo mode.
    KSTextInput input(QString("secret"), options("Password", "password"));
    QLineEdit* edit = input.field()->lineEdit();
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edit->displayText(), "secret");
    EXPECT_EQ(edit->font().pixelSize(), 14);
    EXPECT_EQ(edit->font().weight(), QFont::Normal);
    EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhNoPredictiveText);
    const ks::ThemeData& theme = ks::Theme::of(&input);
    EXPECT_EQ(input.field()->textColor(), ks::toColor(*theme.textTheme.bodyMedium.color));
}

TEST(KSTextInput, KeepsItsTextAndReadsLabelAndHintAgainOnAChangeOfLanguage)
{
    QString label = "Username";
    QString hint = "Username";
    Form form;
    auto* input = form.add(new KSTextInput(
        QString("jan"), {.label = [&label] { return label; }, .hint = [&hint] { return hint; }, .onSubmitted = [] {}}));
    form.showActive();
    label = "Gebruikersnaam";
    hint = "Gebruikersnaam";
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(input, &change);
    EXPECT_EQ(input->field()->label(), QString("Gebruikersnaam"));
    // The new hint is lower-cased just as at construction, and the typed text survives the
    // language change.
    EXPECT_EQ(input->field()->hint(), QString("gebruikersnaam"));
    EXPECT_EQ(input->text(), "jan");
}

TEST(KSTextInput, NeedsOnSubmitted)
{
    EXPECT_THROW(KSTextInput({.label = ks::fixedText("Username")}), std::invalid_argument);
}

TEST(KSTextInput, AFocusedFieldTakesThePrimaryColourWhereItStandsOutOnTheGroundElseBlackOrWhite)
{
    struct Case
    {
        QColor ground;
        QColor focused;
    };
    // The theme's primary colour is set to this grey in every case, so only the window colour
    // differs between the cases.
    const QColor grey(0x40, 0x40, 0x40);
    // A grey primary (a dark theme's) is lost on a black dialog.
    const Case cases[] = {{Qt::white, grey}, {Qt::black, Qt::white}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground.name().toStdString());
        Form form;
        ks::ThemeData theme = ks::ThemeData::standardLight();
        theme.colorScheme.primary = ks::toRGB(grey);
        ks::Theme::override(&form, theme);
        QPalette ground = form.palette();
        ground.setColor(QPalette::Window, c.ground);
        form.setPalette(ground);
        auto* input = form.add(new KSTextInput(options("Username", "Username")));
        form.showActive();
        ks::KSInputField* field = input->field();
        field->lineEdit()->setFocus(Qt::TabFocusReason);

        const QImage image = field->grab().toImage();
        // Samples the row four pixels below the line edit, at mid width, where the focused field
        // is expected to draw a line in the focus colour.
        const int line = field->lineEdit()->geometry().bottom() + 4;
        EXPECT_EQ(image.pixelColor(image.width() / 2, line), c.focused);
        // The label takes the same focus colour as that line.
        EXPECT_EQ(field->findChild<QLabel*>()->palette().color(QPalette::WindowText), c.focused);
    }
}
