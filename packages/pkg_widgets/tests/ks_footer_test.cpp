#include "pkg_widgets/animations/ks_animation_wrapper.h"
#include "pkg_widgets/buttons/ks_icon_button.h"
#include "pkg_widgets/common/ks_about.h"
#include "pkg_widgets/common/ks_about_dialog.h"
#include "pkg_widgets/common/ks_build_version_text.h"
#include "pkg_widgets/common/ks_depot_page.h"
#include "pkg_widgets/common/ks_depot_version.h"
#include "pkg_widgets/common/ks_ink_well.h"
#include "pkg_widgets/common/ks_text.h"
#include "pkg_widgets/common/ks_tooltip.h"
#include "pkg_widgets/dialog/ks_dialog.h"
#include "pkg_widgets/l10n/pkg_widgets_text.h"
#include "pkg_widgets/services/ks_depot_check.h"
#include "pkg_widgets/third_party/blinking_text/blink_text.h"
#include "pkg_widgets/utils/ks_url_opener.h"
#include "pkg_widgets/vo/ks_depot_settings.h"

#include "depot_fixture.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_icons/widgets/ks_icon.h"
#include "pkg_state_management/ks_provider.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/vo/theme_data.h"

#include "ks_platform_qt/license_registry.h"
#include "ks_platform_qt/localizations.h"
#include "ks_platform_qt/window_system.h"

#include "ks_testing_qt/keys.h"
#include "ks_testing_qt/pictures.h"
#include "ks_testing_qt/recorded_notices.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ks;
using namespace ks::testing;
using namespace std::chrono_literals;

namespace
{

const QString kTitle = "KORVEL - shop duplicates (Tessel 3.0)";
const std::string kVersionQuery = "GET /api/packages/korvel_shop_duplicates_report";
const std::string kInstaller13 = "GET /api/installers/korvel_shop_duplicates_report/versions/0.0.13/"
                                 "Korvel%20shop%20duplicates%20Installer-0.0.13.dmg";
const std::string kRecord = "PUT /api/record/korvel_shop_duplicates_report/0.0.12/anna/mac-1/macos";

std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Saves a picture of `widget` for a look by eye (not part of what is checked), when KS_GRAB_FOLDER
// names a folder.
void grab(QWidget* widget, const QString& name)
{
    savePicture(*widget, "footer_" + name);
}

// A window with what the runner frame provides above its footer, and the package server, the
// user, the host and the browser of the test.
class FooterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.resize(900, 60);
        new Localizations(&root, QLocale("en_US"), {PkgWidgetsText::delegate()});
        if (provideBuildVersion)
            KSProvider<KSBuildVersion>(
                [](QObject*) {
                    return std::make_shared<KSBuildVersion>("korvel_shop_duplicates_report",
                                                            "Build 2025-01-07 - 10:56:09", "Revision 27338",
                                                            "Version 0.0.12");
                },
                false)
                .attachTo(&root);
        settings = std::make_shared<KSDepotSettings>();
        settings->baseUrl = [this] { return baseUrl; };
        settings->checkDelay = 50ms;
        settings->blinkHalfPeriod = 40ms;
        settings->userName = [this] { return userName; };
        settings->hostName = [] { return std::string("mac-1"); };
        settings->cpuProbe = std::make_shared<FakeCpuProbe>(CpuArchitecture::x86_64);
        settings->httpOptions = HttpOptions{2000ms, 1000ms, false};
        KSProvider<KSDepotSettings>([this](QObject*) { return settings; }, false).attachTo(&root);
        KSUrlOpener::setHandler([this](const QUrl& url) {
            opened.push_back(url.toString().toStdString());
            return true;
        });
        new QHBoxLayout(&root);
    }

    void TearDown() override { KSUrlOpener::setHandler({}); }

    template <class W>
    W* place(W* widget)
    {
        root.layout()->addWidget(widget);
        root.show();
        // A widget added to a shown window is polished only on its next turn.
        widget->ensurePolished();
        return widget;
    }

    // Waits until the footer's check has ended after `requests` requests.
    bool checkEnded(const KSDepotVersion* footer, std::size_t requests)
    {
        // The check starts from a timer: the event loop must run meanwhile.
        return runUntil([&] {
            return depot.server.requests().size() >= requests && footer->checkCount() > 0
                && footer->currentCheck() == nullptr;
        });
    }

    bool provideBuildVersion = true;
    DepotServer depot;
    std::string baseUrl = depot.server.url();
    std::optional<std::string> userName = "anna";
    std::shared_ptr<KSDepotSettings> settings;
    std::vector<std::string> opened;
    QWidget root;
};

TEST_F(FooterTest, BuildLineThenABlinkingDownloadLinkThatOpensThePackagePage)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kInstaller13] = StubReply::json("{}");
    // Laid out as the frame's footer: about box and package page at the left, the build line at
    // the right.
    place(new KSAbout(kTitle));
    place(new KSDepotPage);
    static_cast<QHBoxLayout*>(root.layout())->addStretch();
    auto* footer = place(new KSBuildVersionText);
    EXPECT_EQ(footer->text()->text(), "Build 2025-01-07 - 10:56:09 • Revision 27338 • Version 0.0.12");
    // The grey reads at 2.7 to 1 on white: the nearest grey that reads at 4.5 to 1.
    const QColor ground = KSFocusMark::groundOf(footer);
    const QColor grey = footer->text()->palette().color(QPalette::WindowText);
    EXPECT_EQ(grey, readableOn(QColor(0x9E, 0x9E, 0x9E), ground, ks::kTextContrast));
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_GE(contrastRatio(grey, ground), 4.5);
    EXPECT_EQ(footer->text()->font().pixelSize(), 12);
    EXPECT_FALSE(footer->depotVersion()->link());
    grab(&root, "without_link");

    ASSERT_TRUE(runUntil([&] { return footer->depotVersion()->link() != nullptr; }));
    BlinkText* link = footer->depotVersion()->link();
    EXPECT_EQ(link->text(), "Download 0.0.13");
    // It swings between the grey of the line and a red, each the nearest shade of itself that reads
    // at 4.5 to 1 (the red reaches 4.2 as it is).
    EXPECT_EQ(link->beginColor(), grey);
    EXPECT_EQ(link->endColor(), readableOn(QColor(0xED, 0x2E, 0x1C), ground, ks::kTextContrast));
    EXPECT_GE(contrastRatio(link->endColor(), ground), 4.5);
    EXPECT_EQ(link->halfPeriod(), 40ms);
    const auto texts = footer->depotVersion()->findChildren<KSText*>();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]->text(), " • ");
    EXPECT_EQ(texts[0]->palette().color(QPalette::WindowText), grey);

    // It swings to the red and back, again and again.
    ASSERT_TRUE(runUntil([&] { return link->completedBlinks() >= 2; }));
    EXPECT_TRUE(link->isRunning());
    grab(&root, "with_link");

    // On the black of the dark mode the colours follow the ground.
    QPalette dark = root.palette();
    dark.setColor(QPalette::Window, Qt::black);
    root.setPalette(dark);
    EXPECT_GE(contrastRatio(link->beginColor(), Qt::black), 4.5);
    EXPECT_GE(contrastRatio(link->endColor(), Qt::black), 4.5);
    EXPECT_EQ(texts[0]->palette().color(QPalette::WindowText), link->beginColor());

    // A screen reader finds a button named by the link's text that says what it does, and presses it.
    QAccessibleInterface* button
        = QAccessible::queryAccessibleInterface(footer->depotVersion()->findChild<KSInkWell*>());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "Download 0.0.13");
    EXPECT_EQ(button->text(QAccessible::Description), "Opens the page of the newer version in your browser");
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, (std::vector<std::string>{baseUrl + "/packages/korvel_shop_duplicates_report"}));
    ASSERT_TRUE(checkEnded(footer->depotVersion(), 3));
}

// Return, keypad Enter and Space, each held until it repeats, press each button of the footer once.
TEST_F(FooterTest, EachFooterButtonActsOnceForReturnKeypadEnterAndSpace)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kInstaller13] = StubReply::json("{}");
    auto* about = place(new KSAbout(kTitle));
    auto* page = place(new KSDepotPage);
    auto* footer = place(new KSBuildVersionText);
    ASSERT_TRUE(runUntil([&] { return footer->depotVersion()->link() != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    const std::string packagePage = baseUrl + "/packages/korvel_shop_duplicates_report";
    struct Button
    {
        const char* name;
        QWidget* control;
        // What shows once it acted; undone after.
        std::function<bool()> acted;
        std::function<void()> undo;
    };
    const std::vector<Button> buttons{
        {"about", about->inkWell(), [&] { return about->dialog() && about->dialog()->isVisible(); },
         [&] {
             about->dialog()->close();
             runUntil([&] { return about->dialog() == nullptr; });
         }},
        {"package page", page->findChild<KSInkWell*>(), [&] { return opened == std::vector<std::string>{packagePage}; },
         [&] { opened.clear(); }},
        {"download link", footer->depotVersion()->findChild<KSInkWell*>(),
         [&] { return opened == std::vector<std::string>{packagePage}; }, [&] { opened.clear(); }},
    };
    for (const Button& button : buttons) {
        for (const auto& key : kPressKeys) {
            SCOPED_TRACE(std::string(button.name) + ", " + key.name);
            ASSERT_NE(button.control, nullptr);
            root.activateWindow();
            ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &root; }));
            button.control->setFocus(Qt::TabFocusReason);
            hold(key.key, 3, key.modifiers);
            EXPECT_TRUE(button.acted());
            button.undo();
        }
    }
    ASSERT_TRUE(checkEnded(footer->depotVersion(), 3));
}

TEST_F(FooterTest, NoNewerVersionLeavesTheLineAloneAndStillRecordsTheUse)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.12"));
    auto* footer = place(new KSBuildVersionText);
    ASSERT_TRUE(checkEnded(footer->depotVersion(), 2));
    EXPECT_FALSE(footer->depotVersion()->link());
    EXPECT_EQ(depot.requestLines(), (std::vector<std::string>{kVersionQuery, kRecord}));
}

TEST_F(FooterTest, TheCheckWaitsItsDelayAndAFooterGoneBeforeThenAsksNothing)
{
    settings->checkDelay = 300ms;
    auto* footer = place(new KSDepotVersion);
    runUntil([] { return false; }, 100ms);
    delete footer;
    runUntil([] { return false; }, 400ms);
    EXPECT_EQ(depot.server.connectionCount(), 0u);

    auto* staying = place(new KSDepotVersion);
    runUntil([] { return false; }, 100ms);
    EXPECT_EQ(depot.server.connectionCount(), 0u);
    EXPECT_TRUE(checkEnded(staying, 1));
}

TEST_F(FooterTest, AFooterGoneWhileTheVersionQueryWaitsStillRecordsTheUse)
{
    depot.replies[kVersionQuery] = StubReply::json(versionAnswer("0.0.13"));
    depot.replies[kVersionQuery].delay = 200ms;
    depot.replies[kInstaller13] = StubReply::json("{}");
    auto* footer = place(new KSDepotVersion);
    ASSERT_TRUE(runUntil([&] { return footer->currentCheck() != nullptr; }));
    QPointer<KSDepotCheck> check = footer->currentCheck();
    ASSERT_TRUE(depot.server.waitForRequests(1));
    delete footer;
    // The check ends itself once the record is answered; the link has nowhere to go.
    ASSERT_TRUE(runUntil([&] { return check.isNull(); }));
    EXPECT_EQ(sorted(depot.requestLines()), sorted({kVersionQuery, kInstaller13, kRecord}));
}

// The window's notice area, as the frame's: records what it is asked to show.
class RecordingNotices : public QWidget, public ks::testing::RecordedNotices
{
public:
    RecordingNotices() { new QHBoxLayout(this); }
};

TEST_F(FooterTest, WithoutPackageServerNothingIsAskedOrOpenedAndANoticeSaysWhy)
{
    baseUrl = "";
    auto* footer = place(new KSBuildVersionText);
    auto* host = place(new RecordingNotices);
    host->notices.push_back({"Ready...", 15s, std::nullopt});
    auto* page = new KSDepotPage;
    host->layout()->addWidget(page);
    page->ensurePolished();
    ASSERT_TRUE(checkEnded(footer->depotVersion(), 0));
    QTest::mouseClick(page->findChild<KSInkWell*>(), Qt::LeftButton);
    EXPECT_EQ(depot.server.connectionCount(), 0u);
    EXPECT_TRUE(opened.empty());
    // In place of the notice on show, which would have kept it waiting.
    using Notice = RecordingNotices::Notice;
    EXPECT_EQ(host->notices,
              (std::vector<Notice>{
                  {"The package page cannot be opened: no package server is set for this build.", 15s, std::nullopt}}));

    root.findChild<Localizations*>()->setLocale(QLocale("nl_NL"));
    QApplication::processEvents();
    page->click();
    EXPECT_EQ(host->notices,
              (std::vector<Notice>{{"De pakketpagina kan niet worden geopend: voor deze versie is geen "
                                    "pakketserver ingesteld.",
                                    15s, std::nullopt}}));
}

class FooterWithoutBuildVersionTest : public FooterTest
{
protected:
    void SetUp() override
    {
        provideBuildVersion = false;
        FooterTest::SetUp();
    }
};

TEST_F(FooterWithoutBuildVersionTest, TheDefaultBuildVersionAndNoUserAreAskedAndRecordedAsSuch)
{
    userName = std::nullopt;
    depot.replies["GET /api/packages/unknown"] = StubReply::json(versionAnswer("0.0.0"));
    auto* depotVersion = place(new KSDepotVersion);
    ASSERT_TRUE(checkEnded(depotVersion, 2));
    EXPECT_EQ(depotVersion->buildVersion(), KSBuildVersion());
    EXPECT_EQ(depot.requestLines(),
              (std::vector<std::string>{"GET /api/packages/unknown", "PUT /api/record/unknown/0.0.0/--/mac-1/macos"}));

    auto* page = place(new KSDepotPage);
    page->click();
    EXPECT_EQ(opened, (std::vector<std::string>{baseUrl + "/packages/unknown"}));
}

TEST_F(FooterTest, PackagePageIconTooltipAndColours)
{
    auto* page = place(new KSDepotPage);
    EXPECT_EQ(page->tooltip()->message(), "pub.dev");
    EXPECT_EQ(page->icon()->icon(), KSIcons::depot);
    EXPECT_EQ(page->icon()->effectiveSize(), 24);
    EXPECT_EQ(page->icon()->effectiveColor(), toColor(Theme::of(page).colorScheme.primary));

    ThemeData dark = ThemeData::standardDark();
    dark.iconTheme.color = RGB(255, 1, 2, 3);
    Theme::override(&root, dark);
    EXPECT_EQ(page->icon()->effectiveColor(), QColor(1, 2, 3));

    QTest::mouseClick(page->findChild<KSInkWell*>(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{baseUrl + "/packages/korvel_shop_duplicates_report"}));
}

TEST_F(FooterTest, AboutTooltipFollowsTheLanguage)
{
    auto* about = place(new KSAbout(kTitle));
    EXPECT_EQ(about->tooltip()->message(), "About KORVEL - shop duplicates (Tessel 3.0)");
    EXPECT_TRUE(about->tooltip()->hasTooltip());
    Localizations::find(&root)->setLocale(QLocale("nl_NL"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(about->tooltip()->message(), "Over KORVEL - shop duplicates (Tessel 3.0)");
}

TEST_F(FooterTest, AboutOpensTheDialogWithTheBuildAndTheLegalLine)
{
    LicenseRegistry::reset();
    auto* about = place(new KSAbout(kTitle));
    QTest::mouseClick(about->inkWell(), Qt::LeftButton);
    KSAboutDialog* dialog = about->dialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->heading(), "About KORVEL - shop duplicates (Tessel 3.0)");
    EXPECT_EQ(dialog->nameText()->text(), "korvel_shop_duplicates_report");
    EXPECT_EQ(dialog->versionText()->text(), "Version 0.0.12, Revision 27338");
    EXPECT_EQ(dialog->buildText()->text(), "Build 2025-01-07 - 10:56:09");
    EXPECT_EQ(dialog->legalText()->text(), "© 2025 Kestrane");
    // The frame comes in with the kit's appear animation: seen once it has played.
    dialog->frame()->wrapper()->animation()->setCurrentTime(KSAnimationWrapper::kDurationMs);
    grab(dialog, "about");

    // Without entries in the licence list there is nothing to show.
    EXPECT_FALSE(dialog->licencesButton()->isVisible());

    // A reader meets one dialog, the window, named by the title: its frame is no second one.
    std::vector<std::string> dialogs;
    std::vector<QAccessibleInterface*> parts{QAccessible::queryAccessibleInterface(dialog)};
    while (!parts.empty()) {
        QAccessibleInterface* part = parts.back();
        parts.pop_back();
        if (part->role() == QAccessible::Dialog)
            dialogs.push_back(part->text(QAccessible::Name).toStdString());
        for (int i = 0; i < part->childCount(); ++i)
            parts.push_back(part->child(i));
    }
    EXPECT_EQ(dialogs, std::vector<std::string>{"About KORVEL - shop duplicates (Tessel 3.0)"});

    // A second click raises the same dialog.
    about->onTap();
    EXPECT_EQ(about->dialog(), dialog);

    QTest::mouseClick(dialog->closeButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return about->dialog() == nullptr; }));
}

TEST_F(FooterTest, TheAboutDialogShowsTheLicenceList)
{
    LicenseRegistry::reset();
    LicenseRegistry::addLicense({{"korvel_shop_duplicates_report"}, "© 2025 Kestrane. All rights reserved."});
    LicenseRegistry::addLicense({{"RobotoMono", "roboto-mono"},
                                 "Copyright 2015 The Roboto Mono Project Authors.\n\n"
                                 "This Font Software is licensed under the SIL Open "
                                 "Font License, Version 1.1."});
    auto* about = place(new KSAbout(kTitle));
    about->onTap();
    KSAboutDialog* dialog = about->dialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->licencesButton()->isVisible());
    EXPECT_FALSE(dialog->showsLicences());

    QTest::mouseClick(dialog->licencesButton()->button(), Qt::LeftButton);
    EXPECT_TRUE(dialog->showsLicences());
    // One text: each entry its packages in bold above its text, a blank line between entries.
    QPlainTextEdit* view = dialog->licencesView();
    EXPECT_EQ(view->toPlainText(),
              "korvel_shop_duplicates_report\n© 2025 Kestrane. All rights reserved.\n\n"
              "RobotoMono, roboto-mono\nCopyright 2015 The Roboto Mono Project Authors.\n\n"
              "This Font Software is licensed under the SIL Open Font License, Version 1.1.\n");
    const auto bold = [view](int block) {
        return view->document()->findBlockByNumber(block).begin().fragment().charFormat().fontWeight() >= QFont::Bold;
    };
    EXPECT_TRUE(bold(0) && bold(3));
    EXPECT_FALSE(bold(1) || bold(4));
    EXPECT_TRUE(view->isReadOnly());
    dialog->frame()->wrapper()->animation()->setCurrentTime(KSAnimationWrapper::kDurationMs);
    grab(dialog, "about_licences");
    // A stop of the Tab key: a read-only text named for screen readers.
    EXPECT_EQ(view->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_EQ(iface->text(QAccessible::Name), "Licence texts");
    const auto marked = [dialog] {
        const auto marks = dialog->findChildren<KSFocusMark*>();
        return std::count_if(marks.begin(), marks.end(), [](const KSFocusMark* mark) { return mark->isShown(); });
    };
    EXPECT_EQ(marked(), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    view->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(marked(), 1) << "its focus shows";

    QTest::mouseClick(dialog->licencesButton()->button(), Qt::LeftButton);
    EXPECT_FALSE(dialog->showsLicences());
    dialog->close();
    LicenseRegistry::reset();
}

// A screen reader reads the licence texts line by line: Down and Up move a caret from line to line,
// each move is told, and the reader is given the line the caret is on (a view that only scrolls
// tells it nothing, and it says nothing).
TEST_F(FooterTest, TheLicenceTextsAreReadLineByLine)
{
    LicenseRegistry::reset();
    LicenseRegistry::addLicense({{"korvel_shop_duplicates_report"}, "© 2025 Kestrane. All rights reserved."});
    LicenseRegistry::addLicense(
        {{"yaml-cpp"}, "Copyright (c) 2008-2015 Jesse Beder.\n\nPermission is hereby granted."});
    ScreenReaderEvents heard;
    auto* about = place(new KSAbout(kTitle));
    about->onTap();
    KSAboutDialog* dialog = about->dialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(runUntil([dialog] { return QApplication::activeWindow() == dialog; }));
    QTest::mouseClick(dialog->licencesButton()->button(), Qt::LeftButton);
    QPlainTextEdit* view = dialog->licencesView();
    view->setFocus(Qt::TabFocusReason);
    const auto lineAtCaret = [view] {
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
        int start = 0;
        int end = 0;
        return text ? text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end).trimmed()
                    : QString();
    };
    const auto caretMoves = [&heard] {
        return std::count_if(heard.events().begin(), heard.events().end(), [](const auto& event) {
            return event.type == QAccessible::TextCaretMoved && event.name == "Licence texts";
        });
    };
    EXPECT_EQ(lineAtCaret(), "korvel_shop_duplicates_report");
    // Opening the box wrote the texts without a word to the reader: a burst of such news (each piece
    // inserted, the caret moved after it) makes a reader drop what it is told next.
    const auto written = std::count_if(heard.events().begin(), heard.events().end(), [](const auto& event) {
        return event.type == QAccessible::TextInserted || event.type == QAccessible::TextUpdated;
    });
    EXPECT_EQ(written, 0);
    EXPECT_EQ(caretMoves(), 0);
    const std::vector<std::pair<Qt::Key, QString>> keys{
        {Qt::Key_Down, "© 2025 Kestrane. All rights reserved."}, {Qt::Key_Down, ""},       {Qt::Key_Down, "yaml-cpp"},
        {Qt::Key_Down, "Copyright (c) 2008-2015 Jesse Beder."},  {Qt::Key_Up, "yaml-cpp"},
    };
    for (const auto& [key, line] : keys) {
        const auto before = caretMoves();
        QTest::keyClick(view, key);
        EXPECT_EQ(lineAtCaret(), line);
        EXPECT_EQ(caretMoves(), before + 1) << "each move is told";
    }
    dialog->close();
    LicenseRegistry::reset();
}

// The licences button shows and hides the licence texts however it is pressed, and tells screen
// readers so in either language: expandable, expanded while the texts show, each change told, as a
// state and in words.
TEST_F(FooterTest, TheLicencesButtonTellsScreenReadersWhetherTheTextsShow)
{
    LicenseRegistry::reset();
    LicenseRegistry::addLicense({{"korvel_shop_duplicates_report"}, "© 2025 Kestrane. All rights reserved."});
    ScreenReaderEvents heard;
    auto* about = place(new KSAbout(kTitle));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    const std::vector<std::pair<const char*, std::function<void(QAbstractButton*)>>> presses{
        {"a click", [](QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }},
        {"Return", [](QAbstractButton*) { hold(Qt::Key_Return, 2); }},
        {"keypad Enter", [](QAbstractButton*) { hold(Qt::Key_Enter, 2, Qt::KeypadModifier); }},
        {"Space", [](QAbstractButton*) { hold(Qt::Key_Space, 2); }},
        {"the reader's Press",
         [](QAbstractButton* button) {
             QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
                 QAccessibleActionInterface::pressAction());
         }},
    };
    struct Language
    {
        const char* locale;
        QString name;
        QString shownWords;
        QString hiddenWords;
    };
    const Language languages[] = {
        {"en_US", "Licences", "Licence texts shown", "Licence texts hidden"},
        {"nl_NL", "Licenties", "Licentieteksten getoond", "Licentieteksten verborgen"},
    };
    // Qt's Linux bridge passes no change of the expanded state on: readers hear it in words.
    const auto saidInWords = [&heard](const QString& words) {
        return std::count_if(heard.events().begin(), heard.events().end(), [&words](const auto& event) {
            return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification
                && event.name == words;
        });
    };
    for (const auto& [locale, name, shownWords, hiddenWords] : languages) {
        SCOPED_TRACE(locale);
        Localizations::find(&root)->setLocale(QLocale(locale));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        about->onTap();
        KSAboutDialog* dialog = about->dialog();
        ASSERT_TRUE(dialog);
        // The box takes the keyboard (its window being transient for the window, the window's being
        // active would do for Qt's own wait).
        ASSERT_TRUE(runUntil([dialog] { return QApplication::activeWindow() == dialog; }));
        QAbstractButton* button = dialog->licencesButton()->button();
        button->setFocus(Qt::TabFocusReason);
        const auto told = [&heard, name] {
            return std::count_if(heard.events().begin(), heard.events().end(), [name](const auto& event) {
                return event.type == QAccessible::StateChanged && event.changed.expanded && event.name == name;
            });
        };
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        EXPECT_TRUE(iface->state().expandable);
        EXPECT_FALSE(iface->state().expanded);
        bool shown = false;
        for (const auto& [how, press] : presses) {
            SCOPED_TRACE(how);
            const auto before = told();
            const auto wordsBefore = saidInWords(shown ? hiddenWords : shownWords);
            press(button);
            shown = !shown;
            EXPECT_EQ(dialog->showsLicences(), shown);
            iface = QAccessible::queryAccessibleInterface(button);
            EXPECT_TRUE(iface->state().expandable);
            EXPECT_EQ(bool(iface->state().expanded), shown);
            EXPECT_EQ(told(), before + 1) << "the change is told once";
            EXPECT_EQ(saidInWords(shown ? shownWords : hiddenWords), wordsBefore + 1) << "and said once";
        }
        dialog->close();
        ASSERT_TRUE(runUntil([&] { return about->dialog() == nullptr; }));
    }
    LicenseRegistry::reset();
}

// Closed with Escape or its close button, the about box hands the keyboard back to the window it came
// from: to the control that had the focus, else to the logo that opened it.
TEST_F(FooterTest, ClosingTheAboutBoxGivesTheFocusBackToTheWindowItCameFrom)
{
    auto* field = place(new QLineEdit);
    auto* about = place(new KSAbout(kTitle));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&root));
    for (const bool escape : {true, false}) {
        for (const bool fieldFocused : {true, false}) {
            SCOPED_TRACE(std::string(escape ? "Escape" : "Close") + (fieldFocused ? ", the field focused" : ""));
            if (fieldFocused)
                field->setFocus();
            else
                field->clearFocus();
            about->onTap();
            KSAboutDialog* dialog = about->dialog();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->closeButton()->button(), Qt::LeftButton);
            ASSERT_TRUE(runUntil([&] { return about->dialog() == nullptr; }));
            EXPECT_EQ(QApplication::activeWindow(), &root);
            EXPECT_EQ(QApplication::focusWidget(), fieldFocused ? static_cast<QWidget*>(field) : about->inkWell());
        }
    }
}

// Where the window system blends, the box around the frame is see-through; where it cannot (an X
// server without a compositor), it is the window colour, never the black of unblended pixels.
TEST_F(FooterTest, TheAboutDialogStandsOnAnOpaqueGroundWhereTheWindowSystemCannotBlend)
{
    auto* about = place(new KSAbout(kTitle));
    for (const bool blends : {true, false}) {
        SCOPED_TRACE(blends ? "blending" : "not blending");
        WindowSystem::setBlendsTranslucentWindowsForTesting(blends);
        about->onTap();
        KSAboutDialog* dialog = about->dialog();
        ASSERT_TRUE(dialog);
        dialog->frame()->wrapper()->animation()->setCurrentTime(KSAnimationWrapper::kDurationMs);
        EXPECT_EQ(dialog->testAttribute(Qt::WA_TranslucentBackground), blends);
        // A corner of the window, outside the frame and its shadow.
        const QColor corner = dialog->grab().toImage().pixelColor(1, 1);
        if (blends) {
            EXPECT_EQ(corner.alpha(), 0);
        } else {
            EXPECT_EQ(corner, dialog->palette().color(QPalette::Window)) << corner.name().toStdString();
        }
        grab(dialog, blends ? "about_blended" : "about_opaque");
        dialog->close();
        ASSERT_TRUE(runUntil([&] { return about->dialog() == nullptr; }));
    }
    WindowSystem::setBlendsTranslucentWindowsForTesting(std::nullopt);
}

TEST(AboutDialog, OpensWhereTheTextsLieBelowTheWindow)
{
    // As the runner frame builds it: the localisation scope is on a view inside the window.
    QWidget window;
    auto* view = new QWidget(&window);
    new Localizations(view, QLocale("nl_NL"), {PkgWidgetsText::delegate()});
    new QHBoxLayout(view);
    auto* about = new KSAbout(kTitle);
    view->layout()->addWidget(about);
    window.show();
    about->ensurePolished();

    QTest::mouseClick(about->inkWell(), Qt::LeftButton);
    ASSERT_TRUE(about->dialog());
    EXPECT_TRUE(about->dialog()->isVisible());
    EXPECT_EQ(about->dialog()->heading(), "Over KORVEL - shop duplicates (Tessel 3.0)");
    about->dialog()->close();
}

TEST(AboutDialog, LegalLineCarriesTheBuildYear)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Build 1970-01-01 - 00:00:00", "© 1970 Kestrane"},
        {"Build 2025-01-07 - 10:56:09", "© 2025 Kestrane"},
        {"Build 25-01-07", "© Kestrane"},
        {"", "© Kestrane"},
    };
    for (const auto& [build, expected] : cases)
        EXPECT_EQ(KSAboutDialog::legalLine(KSBuildVersion("p", build, "Revision 0", "Version 0.0.0")), expected)
            << build;
    EXPECT_EQ(KSAboutDialog::legalLine(KSBuildVersion()), "© 1970 Kestrane");
}

TEST(AboutDialog, TheLogoIsEmbedded)
{
    EXPECT_FALSE(QPixmap(KSAbout::kLogo).isNull());
    EXPECT_EQ(KSAboutDialog::logo(22, 1).width(), 22);
}

TEST(BlinkText, SwingsTheGivenNumberOfTimesThenStopsAtTheBeginColour)
{
    BlinkText text("Download 0.0.13", TextStyle{.fontSize = 12}, QColor(0x9E, 0x9E, 0x9E), QColor(0xED, 0x2E, 0x1C),
                   30ms, 2);
    EXPECT_EQ(text.currentColor(), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_TRUE(text.isRunning());
    bool reachedEnd = false;
    ASSERT_TRUE(runUntil([&] {
        reachedEnd = reachedEnd || text.currentColor() == QColor(0xED, 0x2E, 0x1C);
        return !text.isRunning();
    }));
    EXPECT_TRUE(reachedEnd);
    EXPECT_EQ(text.completedBlinks(), 2);
    EXPECT_EQ(text.currentColor(), QColor(0x9E, 0x9E, 0x9E));
}

TEST(UrlOpener, HandsOnlyWebAddressesToTheSystem)
{
    std::vector<QString> handed;
    KSUrlOpener::setHandler([&](const QUrl& url) {
        handed.push_back(url.toString());
        return true;
    });
    const std::pair<const char*, bool> cases[] = {
        {"https://depot.example/packages/x", true},
        {"HTTP://depot.example:8080/packages/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/packages/x", false},
        {"http:///packages/x", false},
        {"mailto:someone@example.org", false},
        {"", false},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(KSUrlOpener::open(url), expected) << url;
    EXPECT_EQ(handed.size(), 2u);
    KSUrlOpener::setHandler({});
}

} // namespace
