#include "mail_test_support.h"

#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/services/feedback_mail.h"
#include "pkg_simple_runner/widgets/feedback_button.h"
#include "pkg_simple_runner/widgets/user_feedback_overlay.h"

#include "pkg_colors/utils/contrast.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_themes/models/ks_theme_model.h"
#include "pkg_widgets/common/ks_tooltip.h"

#include "ks_platform/smtp_exception.h"
#include "ks_platform_qt/localizations.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/ink_contrast.h"
#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

// The overlay around a root that shows notices and holds the feedback button.
struct Window
{
    explicit Window(bool withFeedbackData = true)
        : root(new NoticeRoot(withFeedbackData))
        , button(new FeedbackButton(root))
        , overlay(root)
    {
        root->layout()->addWidget(button);
        overlay.resize(1000, 700);
        overlay.show();
    }

    template <class T = QWidget>
    T* part(const char* name) const
    {
        T* found = overlay.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Draws a short stroke through the middle of the screenshot; returns the point of the
    // screenshot (in its pixels) that it crosses.
    QPoint drawStroke() const
    {
        QWidget* canvas = part("feedbackCanvas");
        const QPoint middle = canvas->rect().center();
        QTest::mousePress(canvas, Qt::LeftButton, {}, middle - QPoint(20, 0));
        QTest::mouseMove(canvas, middle);
        QTest::mouseMove(canvas, middle + QPoint(20, 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, middle + QPoint(20, 0));
        const QSize shot = root->grab().size();
        return QPoint(shot.width() / 2, shot.height() / 2);
    }

    NoticeRoot* root;
    FeedbackButton* button;
    UserFeedbackOverlay overlay;
};

std::string focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() + " (" + focus->metaObject()->className() + ")" : "nothing";
}

std::shared_ptr<const SimpleRunnerText> lookupSimpleRunnerText(const char* locale)
{
    return std::static_pointer_cast<const SimpleRunnerText>(SimpleRunnerText::delegate()->load(QLocale(locale)));
}

bool isPenRed(const QColor& color)
{
    return color.red() > 200 && color.green() < 120 && color.blue() < 120;
}

// The overlay's colours as the window shows them: the light colours of every theme (a theme's
// surface and primary colour make the panel and the accent), and the standard dark set in dark
// mode.
struct ColourSet
{
    std::string name;
    UserFeedbackOverlay::Colors colors;
    bool dark = false;
};

std::vector<ColourSet> colourSets()
{
    std::vector<ColourSet> sets{{"standard light", UserFeedbackOverlay::Colors::light()},
                                {"standard dark", UserFeedbackOverlay::Colors::dark(), true}};
    KSThemeModel themes;
    for (const KSTheme theme : {KSTheme::Default, KSTheme::Korvel, KSTheme::QD, KSTheme::Ruvo, KSTheme::Kestrane,
                                KSTheme::Grelstad, KSTheme::Tarv}) {
        themes.setTheme(theme);
        sets.push_back({nameOf(theme), UserFeedbackOverlay::Colors::fromColorScheme(themes.light().colorScheme)});
    }
    return sets;
}

// Shows `set` in the overlay.
void show(UserFeedbackOverlay& overlay, const ColourSet& set)
{
    if (set.dark)
        overlay.setDarkColors(set.colors);
    else
        overlay.setLightColors(set.colors);
    overlay.setDarkMode(set.dark);
}

} // namespace

TEST(FeedbackButton, IsTheBugIconUnderTheTooltipFeedback)
{
    FeedbackButton button;
    EXPECT_EQ(button.tooltip()->message(), "Feedback");
    EXPECT_TRUE(button.tooltip()->hasTooltip());
    const auto* icon = button.button()->findChild<KSIcon*>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), KSIcons::bugReport);
    EXPECT_EQ(button.button()->sizeHint(), QSize(24, 24));
}

TEST(FeedbackButton, SubmittedFeedbackIsMailedAndThanked)
{
    ScopedMailServer relay(peerServer());
    Window window;
    const std::size_t before = mailPeer().mails().size();

    QTest::mouseClick(window.button->button(), Qt::LeftButton);
    ASSERT_TRUE(window.overlay.isOpen());
    EXPECT_EQ(window.overlay.mode(), UserFeedbackOverlay::Mode::draw);
    EXPECT_TRUE(window.part("feedbackPanel")->isVisible());
    window.part<QPlainTextEdit>("feedbackNote")->setPlainText("The list is empty.\nIt should not be.");
    const QPoint marked = window.drawStroke();
    QTest::mouseClick(window.part<QPushButton>("feedbackSubmit"), Qt::LeftButton);
    EXPECT_FALSE(window.overlay.isOpen());
    EXPECT_FALSE(window.part("feedbackPanel")->isVisible());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.root->notices.empty(); }, 15000));
    ASSERT_EQ(window.root->notices.size(), 1u);
    EXPECT_EQ(window.root->notices[0].text, "Thank you for your feedback!");
    EXPECT_EQ(window.root->notices[0].duration, 15s);
    EXPECT_GE(window.root->clears, 1);

    const auto mails = mailPeer().waitForMails(before + 1);
    ASSERT_EQ(mails.size(), before + 1);
    const ReceivedMail& mail = mails.back();
    EXPECT_EQ(mail.subject, "[FEEDBACK] korvel_shop_duplicates_report 0.0.12");
    EXPECT_EQ(mail.text, expectedHeader() + "\r\n\r\nThe list is empty.\nIt should not be.\r\n");
    EXPECT_NE(mail.html.find("<p>The list is empty.\nIt should not be.</p>"), std::string::npos);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].fileName, "screenshot.png");
    EXPECT_EQ(mail.attachments[0].contentId, "<screenshot@1.0>");
    const QImage screenshot = QImage::fromData(QByteArray::fromStdString(mail.attachments[0].data), "PNG");
    ASSERT_FALSE(screenshot.isNull());
    EXPECT_EQ(screenshot.size(), window.root->grab().size());
    EXPECT_TRUE(isPenRed(screenshot.pixelColor(marked))) << screenshot.pixelColor(marked).name().toStdString();

    // Sent, the draft is gone: the next feedback starts empty, on the present screen.
    QTest::mouseClick(window.button->button(), Qt::LeftButton);
    EXPECT_EQ(window.overlay.note(), "");
    EXPECT_FALSE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));
}

// A send that fails loses nothing: the notice says in the window's language what failed, in red,
// and the note and the drawing wait in the overlay until a later submit gets them through.
TEST(FeedbackButton, AFailedSendKeepsTheDraftAndSaysWhatFailedInTheWindowsLanguage)
{
    const SmtpServer dead = deadServer();
    for (const char* locale : {"en_US", "nl_NL"}) {
        SCOPED_TRACE(locale);
        std::optional<ScopedMailServer> relay(std::in_place, dead);
        Window window;
        new Localizations(&window.overlay, QLocale(locale), {SimpleRunnerText::delegate()});
        QTest::mouseClick(window.button->button(), Qt::LeftButton);
        window.part<QPlainTextEdit>("feedbackNote")->setPlainText("Start does nothing.");
        const QPoint marked = window.drawStroke();
        QTest::mouseClick(window.part<QPushButton>("feedbackSubmit"), Qt::LeftButton);
        EXPECT_FALSE(window.overlay.isOpen());

        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.root->notices.empty(); }, 15000));
        const auto& notice = window.root->notices[0];
        EXPECT_EQ(notice.text,
                  lookupSimpleRunnerText(locale)->feedbackNotSent(FeedbackFailure::noConnection, "127.0.0.1"));
        EXPECT_EQ(notice.background, QColor::fromRgba(0xFFDC3545));
        EXPECT_EQ(notice.duration, 15s);

        // Opened again: the note and the marks on the same screenshot are there.
        QTest::mouseClick(window.button->button(), Qt::LeftButton);
        EXPECT_EQ(window.overlay.note(), "Start does nothing.");
        EXPECT_TRUE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));

        // With the relay back, Submit again sends them, and only then is the draft gone.
        relay.emplace(peerServer());
        const std::size_t before = mailPeer().mails().size();
        window.root->notices.clear();
        QTest::mouseClick(window.part<QPushButton>("feedbackSubmit"), Qt::LeftButton);
        const auto mails = mailPeer().waitForMails(before + 1);
        ASSERT_EQ(mails.size(), before + 1);
        EXPECT_EQ(mails.back().text, expectedHeader() + "\r\n\r\nStart does nothing.\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.root->notices.empty(); }, 15000));
        EXPECT_EQ(window.root->notices[0].text, "Thank you for your feedback!");
        EXPECT_EQ(window.overlay.note(), "");
    }
}

// The words for each way a send can fail, and the relay they name.
TEST(FeedbackMail, FailuresAreSortedForTheUser)
{
    using Kind = SmtpException::Kind;
    const std::pair<Kind, FeedbackFailure> cases[] = {
        {Kind::HostNotFound, FeedbackFailure::hostNotFound}, {Kind::Connection, FeedbackFailure::noConnection},
        {Kind::Timeout, FeedbackFailure::timeout},           {Kind::Security, FeedbackFailure::insecure},
        {Kind::Refused, FeedbackFailure::refused},           {Kind::InvalidMessage, FeedbackFailure::badMessage},
        {Kind::Aborted, FeedbackFailure::cancelled},
    };
    for (const auto& [kind, expected] : cases) {
        const auto failure
            = FeedbackMail::failureOf(std::make_exception_ptr(SmtpException(kind, "x", "relay.example.invalid", 25)));
        EXPECT_EQ(failure.failure, expected) << int(kind);
        EXPECT_EQ(failure.host, "relay.example.invalid");
    }
    ScopedMailServer relay(SmtpServer{"smtp.example.invalid", 25, {}, 1s, 1s});
    const auto other = FeedbackMail::failureOf(std::make_exception_ptr(std::runtime_error("odd")));
    EXPECT_EQ(other.failure, FeedbackFailure::other);
    EXPECT_EQ(other.host, "smtp.example.invalid");
}

TEST(FeedbackButton, WithoutFeedbackDataTheTapFails)
{
    UncaughtCapture uncaught;
    Window window(false);
    QTest::mouseClick(window.button->button(), Qt::LeftButton);
    EXPECT_FALSE(window.overlay.isOpen());
    EXPECT_EQ(uncaught.messages(), std::vector<std::string>{"Provider not found: FeedbackData"});
}

TEST(UserFeedbackOverlay, NavigateDrawAndUndo)
{
    Window window;
    window.overlay.open({});
    const QPoint marked = window.drawStroke();
    EXPECT_TRUE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));
    QTest::mouseClick(window.part<QPushButton>("feedbackUndo"), Qt::LeftButton);
    EXPECT_FALSE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));

    // Navigate: the application is usable, a bar offers the way back to a fresh screenshot.
    window.drawStroke();
    QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);
    EXPECT_EQ(window.overlay.mode(), UserFeedbackOverlay::Mode::navigate);
    EXPECT_FALSE(window.part("feedbackPanel")->isVisible());
    EXPECT_TRUE(window.part("feedbackNavigateBar")->isVisible());
    QTest::mouseClick(window.part<QPushButton>("feedbackBarDraw"), Qt::LeftButton);
    EXPECT_EQ(window.overlay.mode(), UserFeedbackOverlay::Mode::draw);
    EXPECT_FALSE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));
}

// The panel is built when it first opens: colours and mode chosen before then are the ones it shows.
TEST(UserFeedbackOverlay, ColoursChosenBeforeTheFirstOpenAreTheOnesItShows)
{
    Window window;
    UserFeedbackOverlay::Colors light = UserFeedbackOverlay::Colors::light();
    light.background = QColor(0x12, 0x34, 0x56);
    // An accent that carries its white text as it is.
    light.accent = QColor(0x15, 0x65, 0xC0);
    window.overlay.setLightColors(light);
    window.overlay.setDarkMode(true);
    window.overlay.setDarkMode(false);
    window.overlay.open({});
    EXPECT_EQ(window.part("feedbackSide")->palette().color(QPalette::Window), light.background);
    EXPECT_EQ(window.part<QPushButton>("feedbackSubmit")->palette().color(QPalette::Button), light.accent);
    window.overlay.close();
    window.overlay.setDarkMode(true);
    EXPECT_EQ(window.part("feedbackSide")->palette().color(QPalette::Window),
              UserFeedbackOverlay::Colors::dark().background);
}

// In the light colours of every theme (a theme's primary colour can be too light for its white
// text) and in the dark set, Submit's text reads on its fill, and the selected tool stands out from
// the panel and carries a mark beside its name: more than a shade tells it from a tool not selected.
TEST(UserFeedbackOverlay, InEveryThemeSubmitReadsAndTheSelectedToolIsMarked)
{
    Window window;
    window.overlay.open({});
    auto* draw = window.part<QPushButton>("feedbackDraw");
    ASSERT_TRUE(draw->isChecked());
    // How wide the marks inside a button are that stand out from its fill (its text, a mark).
    const auto inkWidth = [](const QImage& image) {
        const QRect inside = image.rect().adjusted(3, 3, -3, -3);
        const QColor fill = InkContrast::read(image, inside)->ground;
        int left = image.width();
        int right = -1;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (InkContrast::ratio(image.pixelColor(x, y), fill) >= kGraphicContrast)
                    left = std::min(left, x), right = std::max(right, x);
            }
        }
        return right - left + 1;
    };
    for (const ColourSet& set : colourSets()) {
        const std::string& name = set.name;
        show(window.overlay, set);
        const QImage submit = window.part<QPushButton>("feedbackSubmit")->grab().toImage();
        const auto label = InkContrast::read(submit, submit.rect().adjusted(4, 4, -4, -4));
        ASSERT_TRUE(label) << name;
        EXPECT_GE(label->ratio, kTextContrast)
            << name << ": " << label->ink.name().toStdString() << " on " << label->ground.name().toStdString();

        const QImage selected = draw->grab().toImage();
        draw->setChecked(false);
        const QImage plain = draw->grab().toImage();
        draw->setChecked(true);
        const QColor panel = window.part("feedbackSide")->palette().color(QPalette::Window);
        const QColor fill = InkContrast::read(selected, selected.rect().adjusted(3, 3, -3, -3))->ground;
        EXPECT_GE(InkContrast::ratio(fill, panel), kGraphicContrast)
            << name << ": " << fill.name().toStdString() << " on " << panel.name().toStdString();
        EXPECT_GE(inkWidth(selected), inkWidth(plain) + 8) << name << ": no mark beside the selected tool's name";
    }
}

// Every pen stands out from the panel (3 to 1) by its edge, in its own ink, in the light colours of
// every theme and in dark mode: by its ink alone a yellow pen all but vanishes on a white panel.
TEST(UserFeedbackOverlay, EveryPenHasAnEdgeThatStandsOutFromThePanel)
{
    Window window;
    window.overlay.open({});
    QWidget* side = window.part("feedbackSide");
    for (const ColourSet& set : colourSets()) {
        show(window.overlay, set);
        for (std::size_t i = 0; i < set.colors.pens.size(); ++i) {
            const std::string name = "feedbackPen" + std::to_string(i);
            SCOPED_TRACE(set.name + ", " + name);
            // Not the pen in use, whose ring around it would stand for its edge.
            QTest::mouseClick(window.part<QAbstractButton>(("feedbackPen" + std::to_string((i + 1) % 5)).c_str()),
                              Qt::LeftButton);
            const QWidget* pen = window.part(name.c_str());
            const QImage picture = side->grab().toImage();
            const QRect box(pen->mapTo(side, QPoint(0, 0)), pen->size());
            EXPECT_EQ(picture.pixelColor(box.center()), set.colors.pens[i]) << "the pen's ink";
            const auto edge = InkContrast::edge(picture, box);
            ASSERT_TRUE(edge);
            EXPECT_GE(edge->ratio, kGraphicContrast)
                << edge->ink.name().toStdString() << " on " << edge->ground.name().toStdString() << " at "
                << edge->piece.x() << "," << edge->piece.y();
        }
    }
}

// Return, keypad Enter and Space each press every button of the panel and of the bar.
TEST(UserFeedbackOverlay, ReturnEnterAndSpacePressEveryButton)
{
    using Mode = UserFeedbackOverlay::Mode;
    struct Row
    {
        const char* button;
        // On the bar: pressed while navigating.
        bool onBar;
        // What the press did, besides the click.
        std::function<bool(const Window&, const QPoint& marked, int submitted)> did;
    };
    const auto marked = [](const Window& w, const QPoint& at) {
        return isPenRed(QImage::fromData(w.overlay.screenshotPng()).pixelColor(at));
    };
    const Row rows[] = {
        {"feedbackNavigate", false, [](const Window& w, auto, int) { return w.overlay.mode() == Mode::navigate; }},
        // The mode in use, chosen again, stays chosen.
        {"feedbackDraw", false,
         [](const Window& w, auto, int) {
             return w.overlay.mode() == Mode::draw && w.part<QPushButton>("feedbackDraw")->isChecked();
         }},
        {"feedbackPen3", false,
         [](const Window& w, auto, int) { return w.part<QAbstractButton>("feedbackPen3")->isChecked(); }},
        {"feedbackUndo", false, [&](const Window& w, const QPoint& at, int) { return !marked(w, at); }},
        {"feedbackClear", false, [&](const Window& w, const QPoint& at, int) { return !marked(w, at); }},
        {"feedbackClose", false,
         [](const Window& w, auto, int submitted) { return !w.overlay.isOpen() && submitted == 0; }},
        {"feedbackSubmit", false,
         [](const Window& w, auto, int submitted) { return !w.overlay.isOpen() && submitted == 1; }},
        {"feedbackBarDraw", true,
         [](const Window& w, auto, int) {
             return w.overlay.mode() == Mode::draw && w.part("feedbackPanel")->isVisible();
         }},
        {"feedbackBarClose", true,
         [](const Window& w, auto, int submitted) { return !w.overlay.isOpen() && submitted == 0; }},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[]
        = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_Space, Qt::NoModifier}};
    for (const Row& row : rows) {
        for (const auto& [key, modifiers] : keys) {
            SCOPED_TRACE(std::string(row.button) + ", " + QKeySequence(key).toString().toStdString());
            Window window;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
            int submitted = 0;
            window.overlay.open([&](const QString&, const QByteArray&, quint64) { ++submitted; });
            const QPoint at = window.drawStroke();
            if (row.onBar)
                QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);
            auto* button = window.part<QAbstractButton>(row.button);
            int clicks = 0;
            QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), button);
            press(key, modifiers);
            EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1 && row.did(window, at, submitted); }, 2000))
                << clicks << " clicks";
        }
    }
}

// While navigating, Escape is the application's first: a tooltip that the keyboard's focus shows
// hides with it, as such a tooltip must, and only then does Escape bring the panel back.
TEST(UserFeedbackOverlay, WhileNavigatingEscapeHidesATooltipShownWithTheFocusFirst)
{
    Window window;
    auto* addresses = new QPushButton("Network");
    auto* tooltip = new KSTooltip(fixedText("Web-services: http://127.0.0.1"), addresses);
    tooltip->setShownOnFocus(true);
    window.root->layout()->addWidget(tooltip);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
    window.overlay.open({});
    QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);

    addresses->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tooltip->popup() && tooltip->popup()->isVisible(); }, 5000));
    press(Qt::Key_Escape);
    EXPECT_TRUE(!tooltip->popup() || !tooltip->popup()->isVisible());
    EXPECT_EQ(window.overlay.mode(), UserFeedbackOverlay::Mode::navigate);
    EXPECT_EQ(QApplication::focusWidget(), addresses);
    press(Qt::Key_Escape);
    EXPECT_EQ(window.overlay.mode(), UserFeedbackOverlay::Mode::draw);
    EXPECT_EQ(QApplication::focusWidget(), window.part("feedbackNote"));
}

// Closing keeps the draft; only a send of the draft as submitted clears it.
TEST(UserFeedbackOverlay, TheDraftStaysUntilItIsSent)
{
    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
    int submitted = 0;
    QString note;
    QByteArray png;
    quint64 draft = 0;
    const auto record
        = [&](const QString& n, const QByteArray& p, quint64 d) { ++submitted, note = n, png = p, draft = d; };

    // A second open while open only replaces the callback; Close and Escape hand nothing on.
    window.overlay.open([&](const QString&, const QByteArray&, quint64) { submitted += 10; });
    window.overlay.open(record);
    window.part<QPlainTextEdit>("feedbackNote")->setPlainText("The log stops.");
    const QPoint marked = window.drawStroke();
    QTest::mouseClick(window.part<QPushButton>("feedbackClose"), Qt::LeftButton);
    EXPECT_FALSE(window.overlay.isOpen());
    window.overlay.open(record);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.overlay.isOpen());
    EXPECT_EQ(submitted, 0);

    // Opened again: the note, and the marks on their screenshot.
    window.overlay.open(record);
    EXPECT_EQ(window.overlay.note(), "The log stops.");
    EXPECT_TRUE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));
    QTest::mouseClick(window.part<QPushButton>("feedbackSubmit"), Qt::LeftButton);
    ASSERT_EQ(submitted, 1);
    EXPECT_EQ(note, "The log stops.");
    EXPECT_TRUE(isPenRed(QImage::fromData(png).pixelColor(marked)));

    // While the mail is on its way the user adds to the note: that draft is not the one sent.
    window.overlay.open(record);
    window.part<QPlainTextEdit>("feedbackNote")->appendPlainText("And the bar too.");
    QTest::mouseClick(window.part<QPushButton>("feedbackClose"), Qt::LeftButton);
    window.overlay.draftSent(draft);
    EXPECT_EQ(window.overlay.note(), "The log stops.\nAnd the bar too.");

    // The draft as submitted is cleared once sent; the next open shows the present screen.
    window.overlay.open(record);
    QTest::mouseClick(window.part<QPushButton>("feedbackSubmit"), Qt::LeftButton);
    window.overlay.draftSent(draft);
    EXPECT_EQ(window.overlay.note(), "");
    window.overlay.open(record);
    EXPECT_FALSE(isPenRed(QImage::fromData(window.overlay.screenshotPng()).pixelColor(marked)));
    EXPECT_EQ(QImage::fromData(window.overlay.screenshotPng()).size(), window.root->grab().size());
}

// Every text and name of the overlay in the language of the scope above it, following a switch.
TEST(UserFeedbackOverlay, ItsTextsAndNamesFollowTheLanguage)
{
    Window window;
    auto* scope = new Localizations(&window.overlay, QLocale("nl_NL"), {SimpleRunnerText::delegate()});
    for (const char* locale : {"nl_NL", "en_US"}) {
        SCOPED_TRACE(locale);
        scope->setLocale(QLocale(locale));
        const auto texts = SimpleRunnerText::of(&window.overlay);
        // The panel is built at the first open, in the language then; later it follows a change.
        window.overlay.open({});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window.part<QPushButton>("feedbackSubmit")->text() == texts->feedbackSubmit(); }, 5000));
        EXPECT_EQ(window.part<QPushButton>("feedbackNavigate")->text(), texts->feedbackNavigate());
        EXPECT_EQ(window.part<QPushButton>("feedbackDraw")->toolTip(), texts->feedbackDrawTip());
        EXPECT_EQ(window.part<QPushButton>("feedbackUndo")->text(), texts->feedbackUndo());
        EXPECT_EQ(window.part<QPushButton>("feedbackClear")->text(), texts->feedbackClear());
        EXPECT_EQ(window.part<QPushButton>("feedbackClose")->text(), texts->feedbackClose());
        EXPECT_EQ(window.part<QPushButton>("feedbackSubmit")->text(), texts->feedbackSubmit());
        // The pens by their colours, the last one black in light mode and white in dark.
        const bool dutch = QString(locale) == "nl_NL";
        for (const bool dark : {false, true}) {
            if (dark)
                window.overlay.setDarkMode(true);
            const QStringList pens = dutch ? QStringList{"Rood", "Groen", "Blauw", "Geel", dark ? "Wit" : "Zwart"}
                                           : QStringList{"Red", "Green", "Blue", "Yellow", dark ? "White" : "Black"};
            for (int i = 0; i < pens.size(); ++i) {
                EXPECT_EQ(window.part(("feedbackPen" + std::to_string(i)).c_str())->accessibleName().toStdString(),
                          pens[i].toStdString())
                    << (dark ? "dark" : "light");
            }
        }
        window.overlay.setDarkMode(false);
        EXPECT_EQ(window.part<QPlainTextEdit>("feedbackNote")->accessibleName(), texts->feedbackPrompt());
        EXPECT_EQ(window.part<QPlainTextEdit>("feedbackNote")->placeholderText(), texts->feedbackPlaceholder());
        QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);
        EXPECT_EQ(window.part<QPushButton>("feedbackBarClose")->text(), texts->feedbackClose());
        EXPECT_TRUE(window.part("feedbackNavigateBar")->findChild<QLabel*>()->text() == texts->feedbackNavigateHint());
        window.overlay.close();
    }
}

// A screen reader finds the tools in the state they show: the pen in use checked; Navigate and Draw
// one choice of two, radio buttons named as they show in the window's language, the mode in use
// checked, however it was pressed.
TEST(UserFeedbackOverlay, TheToolsTellScreenReadersTheStateTheyShow)
{
    Window window;
    window.overlay.open({});
    const auto iface = [&](const char* name) { return QAccessible::queryAccessibleInterface(window.part(name)); };

    const auto expectPenInUse = [&](int inUse) {
        for (int i = 0; i < 5; ++i) {
            const std::string name = "feedbackPen" + std::to_string(i);
            QAccessibleInterface* pen = iface(name.c_str());
            EXPECT_EQ(pen->role(), QAccessible::RadioButton) << name;
            EXPECT_EQ(bool(pen->state().checked), i == inUse) << name;
        }
    };
    expectPenInUse(0);
    // Named by its colour alone: no code read out after it.
    EXPECT_EQ(iface("feedbackPen0")->text(QAccessible::Name), "Red");
    EXPECT_EQ(iface("feedbackPen0")->text(QAccessible::Description), "");
    QTest::mouseClick(window.part<QAbstractButton>("feedbackPen2"), Qt::LeftButton);
    expectPenInUse(2);

    window.overlay.close();

    auto* scope = new Localizations(&window.overlay, QLocale("en_US"), {SimpleRunnerText::delegate()});
    for (const char* locale : {"en_US", "nl_NL"}) {
        SCOPED_TRACE(locale);
        scope->setLocale(QLocale(locale));
        const auto texts = lookupSimpleRunnerText(locale);
        window.overlay.open({});
        QAccessibleInterface* navigate = iface("feedbackNavigate");
        QAccessibleInterface* draw = iface("feedbackDraw");
        ASSERT_TRUE(QTest::qWaitFor([&] { return draw->text(QAccessible::Name) == texts->feedbackDraw(); }, 5000));
        EXPECT_EQ(navigate->text(QAccessible::Name), texts->feedbackNavigate());
        const auto expectMode = [&](UserFeedbackOverlay::Mode mode, const std::string& after) {
            const bool drawing = mode == UserFeedbackOverlay::Mode::draw;
            EXPECT_EQ(window.overlay.mode(), mode) << after;
            EXPECT_EQ(navigate->role(), QAccessible::RadioButton) << after;
            EXPECT_EQ(draw->role(), QAccessible::RadioButton) << after;
            EXPECT_EQ(bool(navigate->state().checked), !drawing) << after;
            EXPECT_EQ(bool(draw->state().checked), drawing) << after;
            EXPECT_EQ(window.part<QPushButton>("feedbackDraw")->isChecked(), drawing) << after << ": as it looks";
        };
        expectMode(UserFeedbackOverlay::Mode::draw, "opened");

        // Draw, pressed or toggled as a reader does while it is the mode, stays the mode, and the
        // reader hears of no change.
        std::optional<ScreenReaderEvents> told(std::in_place);
        for (const QString& action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            ASSERT_TRUE(draw->actionInterface()->actionNames().contains(action)) << action.toStdString();
            draw->actionInterface()->doAction(action);
            expectMode(UserFeedbackOverlay::Mode::draw, "Draw: " + action.toStdString());
        }
        QTest::keyClick(window.part("feedbackDraw"), Qt::Key_Space);
        expectMode(UserFeedbackOverlay::Mode::draw, "Space on Draw");
        EXPECT_EQ(told->checkedChanges(texts->feedbackDraw()), 0);
        // Navigate pressed is a click: the overlay navigates, and the reader hears both change; again,
        // it stays so.
        for (int time = 0; time < 2; ++time) {
            navigate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            expectMode(UserFeedbackOverlay::Mode::navigate, "Navigate pressed");
        }
        EXPECT_GE(told->checkedChanges(texts->feedbackNavigate()), 1);
        EXPECT_GE(told->checkedChanges(texts->feedbackDraw()), 1);
        told.reset();
        draw->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        expectMode(UserFeedbackOverlay::Mode::draw, "Draw pressed");
        window.overlay.close();
    }
}

// Tab and Backtab into the pens land on the pen in use, as on the checked one of a group of radio
// buttons, from either side and whichever pen is in use, however it was chosen; the arrow keys go
// from pen to pen. (Backtab landed on the last pen, one not in use.)
TEST(UserFeedbackOverlay, TabIntoThePensLandsOnThePenInUse)
{
    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
    window.overlay.open({});
    const auto landsOn = [&](const char* from, Qt::Key key, const char* pen) {
        window.part(from)->setFocus(Qt::OtherFocusReason);
        press(key);
        EXPECT_EQ(QApplication::focusWidget(), window.part(pen))
            << (key == Qt::Key_Tab ? "Tab" : "Backtab") << " from " << from << ": " << focusName();
    };
    landsOn("feedbackUndo", Qt::Key_Backtab, "feedbackPen0");
    landsOn("feedbackDraw", Qt::Key_Tab, "feedbackPen0");
    // Chosen with the arrow keys, which move the focus along.
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    EXPECT_TRUE(window.part<QAbstractButton>("feedbackPen2")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window.part("feedbackPen2")) << focusName();
    landsOn("feedbackUndo", Qt::Key_Backtab, "feedbackPen2");
    landsOn("feedbackDraw", Qt::Key_Tab, "feedbackPen2");
    // Chosen by the program, the focus elsewhere.
    window.part<QAbstractButton>("feedbackPen4")->setChecked(true);
    landsOn("feedbackUndo", Qt::Key_Backtab, "feedbackPen4");
    landsOn("feedbackDraw", Qt::Key_Tab, "feedbackPen4");
    window.overlay.close();
}

// As the panel gives way to the bar, the focus goes back to the page, whose control tells nothing of
// the panel: readers are told, after the control, that the panel is now a bar and that Escape or
// the Feedback button brings it back, in the window's language.
TEST(UserFeedbackOverlay, ReadersHearThatThePanelBecameABarAndHowItComesBack)
{
    Window window;
    auto* underneath = new QPushButton("Feedback");
    window.root->layout()->addWidget(underneath);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
    auto* scope = new Localizations(&window.overlay, QLocale("en_US"), {SimpleRunnerText::delegate()});
    for (const char* locale : {"en_US", "nl_NL"}) {
        SCOPED_TRACE(locale);
        scope->setLocale(QLocale(locale));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString words = lookupSimpleRunnerText(locale)->feedbackNavigating();
        underneath->setFocus();
        window.overlay.open({});
        ScreenReaderEvents heard;
        QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), underneath);
        const auto& events = heard.events();
        const auto told = std::find_if(events.begin(), events.end(), [&words](const auto& event) {
            return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification
                && event.name == words;
        });
        ASSERT_NE(told, events.end()) << words.toStdString();
        const auto focused = std::find_if(events.begin(), events.end(), [](const auto& event) {
            return event.type == QAccessible::Focus && event.name == "Feedback";
        });
        EXPECT_LT(focused, told) << "told after the control the focus went to";
        // Back to drawing, nothing more is told.
        const auto shown = std::count_if(events.begin(), events.end(),
                                         [](const auto& event) { return event.role == QAccessible::Notification; });
        QTest::mouseClick(window.part<QPushButton>("feedbackBarDraw"), Qt::LeftButton);
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const auto& event) { return event.role == QAccessible::Notification; }),
                  shown);
        window.overlay.close();
    }
}

TEST(UserFeedbackOverlay, HoldsTheKeyboardWhileItsPanelShowsAndGivesTheFocusBack)
{
    Window window;
    // A control of the application underneath, with the focus when the overlay opens.
    auto* underneath = new QPushButton("Start");
    window.root->layout()->addWidget(underneath);
    int presses = 0;
    QObject::connect(underneath, &QPushButton::clicked, [&] { ++presses; });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window.overlay));
    underneath->setFocus();

    window.overlay.open({});
    EXPECT_EQ(QApplication::focusWidget(), window.part("feedbackNote"));

    // Tab goes round the panel's controls in the order they show, Backtab the other way round. The
    // pens are one stop, at the pen in use, as a group of radio buttons is.
    const std::vector<const char*> round{
        "feedbackClose", "feedbackSubmit", "feedbackNavigate", "feedbackDraw",
        "feedbackPen0",  "feedbackUndo",   "feedbackClear",    "feedbackNote",
    };
    for (int lap = 0; lap < 2; ++lap) {
        for (const char* name : round) {
            press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), window.part(name)) << name << ", not " << focusName();
        }
    }
    for (auto it = round.rbegin() + 1; it != round.rend(); ++it) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), window.part(*it)) << *it << ", not " << focusName();
    }

    // Keys and a click meant for the control underneath do nothing.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(underneath, key);
    QTest::mouseClick(window.overlay.windowHandle(), Qt::LeftButton, {},
                      underneath->mapTo(&window.overlay, underneath->rect().center()));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(window.overlay.isOpen());

    // Escape closes it from wherever the focus is inside it, and the focus is back underneath.
    for (const char* name : round) {
        window.overlay.open({});
        window.part(name)->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(window.overlay.isOpen()) << name;
        EXPECT_EQ(QApplication::focusWidget(), underneath) << "after Escape on " << name << ": " << focusName();
    }

    // Navigating, the application is the user's again; back to drawing, the overlay holds the keys.
    window.overlay.open({});
    QTest::mouseClick(window.part<QPushButton>("feedbackNavigate"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), underneath);
    press(Qt::Key_Space);
    EXPECT_EQ(presses, 1);
    QTest::mouseClick(window.part<QPushButton>("feedbackBarDraw"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window.part("feedbackNote"));
    QTest::keyClick(underneath, Qt::Key_Space);
    EXPECT_EQ(presses, 1);
}
