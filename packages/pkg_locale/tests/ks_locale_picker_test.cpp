#include "locale_fixture.h"

#include "pkg_locale/l10n/pkg_locale_text.h"
#include "pkg_locale/widgets/ks_locale_picker.h"

#include "pkg_core_ui/extensions/color_extension.h"
#include "pkg_core_ui/widgets/ks_focus_mark.h"
#include "pkg_icons/widgets/ks_icon_theme.h"
#include "pkg_themes/utils/theme.h"
#include "pkg_themes/utils/theme_colors.h"

#include "ks_platform_qt/localizations.h"
#include "ks_testing/log_capture.h"
#include "ks_testing/uncaught_capture.h"
#include "ks_testing_qt/screen_reader_events.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

using namespace ks;
using ks::testing::LocaleTest;
using ks::testing::LogCapture;
using ks::testing::UncaughtCapture;

namespace
{

// A picker in the navigator's page, under the provided locale model and the texts' scope.
class KSLocalePickerTest : public LocaleTest
{
protected:
    void SetUp() override
    {
        LocaleTest::SetUp();
        KSProvider<KSLocaleModel>([this](QObject*) { return model; }, false).attachTo(&root);
        scope = new Localizations(&root, QLocale("en_US"), {PkgLocaleText::delegate()});
        root.resize(300, 100);
        model->setLocale("nl_NL");
        Microtasks::drain();
        notified = 0;
        model->addListener(&root, [this] { ++notified; });
    }

    KSLocalePicker* makePicker(bool disabled)
    {
        auto* picker = new KSLocalePicker(disabled, "userlocale");
        navigator->addWidget(picker);
        navigator->setGeometry(0, 0, 300, 100);
        root.show();
        picker->ensurePolished();
        picker->layout()->activate();
        Microtasks::drain();
        return picker;
    }

    static QComboBox* dropdown(KSLocalePicker* picker) { return picker->findChild<QComboBox*>(); }

    // The colour at the middle of the dropdown arrow.
    static QColor arrowColor(QComboBox* box)
    {
        const QImage image = box->grab().toImage();
        return image.pixelColor(box->width() - 12, (box->height() - 24) / 2 + 11);
    }

    // The darkest pixel of the selection's text, right of its flag and left of the arrow: where the
    // strokes show their own colour.
    static QColor darkestTextInk(QComboBox* box)
    {
        const QImage image = box->grab().toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 50; x < image.width() - 24; ++x) {
                if (image.pixelColor(x, y).lightness() < darkest.lightness())
                    darkest = image.pixelColor(x, y);
            }
        }
        return darkest;
    }

    std::shared_ptr<KSLocaleModel> model = std::make_shared<KSLocaleModel>();
    Localizations* scope = nullptr;
    int notified = 0;
};

} // namespace

TEST_F(KSLocalePickerTest, OffersTheNetherlandsAndTheUnitedStatesAndFollowsTheModel)
{
    auto* box = dropdown(makePicker(false));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemData(0).toString(), "NL");
    EXPECT_EQ(box->itemText(0), "Nederlands");
    EXPECT_EQ(box->itemData(1).toString(), "US");
    EXPECT_EQ(box->itemText(1), "English");
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->height(), 48);
    // Centred in the space it is given.
    EXPECT_EQ(box->geometry().center(), box->parentWidget()->rect().center());

    // A change through another model object is not announced to this one's listeners.
    KSLocaleModel other;
    other.setLocale("en_US");
    Microtasks::drain();
    EXPECT_EQ(box->currentIndex(), 0);

    model->setLocale("nl_NL");
    model->setLocale("en_US");
    Microtasks::drain();
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_TRUE(application->writes.empty()); // only a pick stores
}

// Screen readers hear the picker's name in the window's language, and in English before it is placed.
TEST_F(KSLocalePickerTest, ItsNameFollowsTheLanguage)
{
    KSLocalePicker unplaced(false, "userlocale");
    EXPECT_EQ(unplaced.accessibleName(), "Language");
    auto* picker = makePicker(false);
    EXPECT_EQ(picker->accessibleName(), "Language");
    scope->setLocale(QLocale("nl_NL"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->accessibleName() == "Taal"; }, 5000))
        << picker->accessibleName().toStdString();
    EXPECT_EQ(dropdown(picker)->accessibleName(), "Taal");
}

// Screen readers read the language in use as the picker's value, also as its text (where Qt's Linux
// bridge offers no selection of the list, a reader takes a closed box's value from its text, and
// without it said only "Language combo box"), and hear the new one after a pick, in words of the
// language picked.
TEST_F(KSLocalePickerTest, ScreenReadersReadTheLanguageInUseAndHearTheNewOne)
{
    ks::testing::ScreenReaderEvents heard;
    auto* box = dropdown(makePicker(false));
    const auto value = [box] {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
        QAccessibleTextInterface* text = iface->textInterface();
        return std::pair{iface->text(QAccessible::Value), text ? text->text(0, text->characterCount()) : "(no text)"};
    };
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ComboBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Language");
    EXPECT_EQ(value(), (std::pair<QString, QString>{"Nederlands", "Nederlands"}));

    box->setFocus();
    for (const auto& [key, language, words] : {std::tuple{Qt::Key_Down, "English", "Language: English"},
                                               std::tuple{Qt::Key_Up, "Nederlands", "Taal: Nederlands"}}) {
        SCOPED_TRACE(language);
        QTest::keyClick(box, key);
        Microtasks::drain();
        EXPECT_EQ(value(), (std::pair<QString, QString>{language, language}));
        // No switch of the window's language follows here: told after a while.
        EXPECT_TRUE(QTest::qWaitFor([&heard, &words] { return heard.announced(words); }, 5000));
    }
    // A change that no pick made (another window, the start-up) is not told.
    const auto notificationEvents = [&heard] {
        return std::count_if(heard.events().begin(), heard.events().end(),
                             [](const auto& event) { return event.role == QAccessible::Notification; });
    };
    const auto told = notificationEvents();
    model->setLocale("en_US");
    Microtasks::drain();
    EXPECT_EQ(value().first, "English");
    EXPECT_EQ(notificationEvents(), told);
}

// The window renames every control as it switches its language, a burst of news in which a reader
// drops a notification (Orca skips what shows while fifty events wait): the language picked is told
// after the switch has reached the picker, once.
TEST_F(KSLocalePickerTest, TheLanguagePickedIsToldAfterTheWindowSwitched)
{
    // The window follows the model, as the frame's does.
    model->addListener(&root, [this] { scope->setLocale(QLocale(model->locale())); });
    auto* box = dropdown(makePicker(false));
    ks::testing::ScreenReaderEvents heard;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.announced("Language: English"); }, 5000));
    const auto& events = heard.events();
    const auto renamed = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return event.type == QAccessible::NameChanged && event.role == QAccessible::ComboBox;
    });
    const auto told = std::find_if(events.begin(), events.end(), [](const auto& event) {
        return event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification;
    });
    ASSERT_NE(renamed, events.end()) << "the picker is renamed with the switch";
    EXPECT_LT(renamed, told);
    QTest::qWait(static_cast<int>(KSLocalePicker::kPickedToldAtTheLatest.count()) + 100);
    EXPECT_EQ(heard.notificationsShown().size(), 1) << "told once";
}

TEST_F(KSLocalePickerTest, APickSwitchesTheLocaleAndStoresItEachTime)
{
    auto* box = dropdown(makePicker(false));
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->visualRect(list->model()->index(1, 0)).height(), 48);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    Microtasks::drain();
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(model->locale(), "en_US");
    EXPECT_EQ(stored(), "en_US");
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(box->currentIndex(), 1);

    // The same flag again: nobody is notified, the choice is stored again.
    box->showPopup();
    QTest::keyClick(box->view(), Qt::Key_Return);
    Microtasks::drain();
    EXPECT_EQ(notified, 2);
    using Writes = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(application->writes, (Writes{{"userlocale", "en_US"}, {"userlocale", "en_US"}}));

    // The keyboard picks as well.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "nl_NL");
    EXPECT_EQ(stored(), "nl_NL");
}

TEST_F(KSLocalePickerTest, TheStoredPickDecidesTheNextStart)
{
    auto* box = dropdown(makePicker(false));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    ASSERT_EQ(stored(), "en_US");

    // The next start on a Dutch system.
    LocaleServices::clearDefaultLocale();
    systemName("nl_NL");
    KSLocaleModel next;
    next.initLocale();
    QCoreApplication::processEvents();
    Microtasks::drain();
    EXPECT_EQ(next.locale(), "en_US");
}

TEST_F(KSLocalePickerTest, WhileBusyItTakesNoInputAndShowsItsSelectionInGrey)
{
    auto* picker = makePicker(true);
    auto* box = dropdown(picker);
    EXPECT_TRUE(picker->disabled());
    EXPECT_FALSE(box->isEnabled());
    // The selection's text and the arrow in the pale grey of an inactive control, as it is, though
    // it stands out little from this light page.
    const QColor grey = QColor::fromRgba(0xFFDCDCDC);
    ASSERT_LT(contrastRatio(grey, KSFocusMark::groundOf(box)), 1.5);
    EXPECT_EQ(arrowColor(box), grey);
    EXPECT_EQ(darkestTextInk(box), grey);
    EXPECT_EQ(box->currentIndex(), 0); // the selection stays visible

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->view()->isVisible());
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "nl_NL");
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(application->writes.empty());

    // Not busy any more: the ambient icon colour, from the theme or from the nearest icon theme
    // (as an app bar gives its trailing views), and input again.
    ThemeData bar = ThemeData::standardLight();
    bar.iconTheme.color = argb(0xFF123456);
    Theme::override(&root, bar);
    picker->setEnabled(true);
    EXPECT_EQ(arrowColor(box), QColor(0x12, 0x34, 0x56));
    KSIconTheme::set(navigator, {QColor(0x12, 0x56, 0x9A), std::nullopt});
    EXPECT_EQ(arrowColor(box), QColor(0x12, 0x56, 0x9A));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "en_US");
}

TEST_F(KSLocalePickerTest, WithoutTheApplicationOrWithAFailingStoreThePickStillSwitches)
{
    auto* box = dropdown(makePicker(false));
    navigatorKey = nullptr;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "en_US");
    EXPECT_TRUE(application->writes.empty());

    // A store that cannot be written is no fault of the program's: logged once, however often.
    navigatorKey = navigator;
    application->failWrite = true;
    UncaughtCapture uncaught;
    LogCapture log;
    QTest::keyClick(box, Qt::Key_Up);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "nl_NL");
    QTest::keyClick(box, Qt::Key_Down);
    Microtasks::drain();
    EXPECT_EQ(model->locale(), "en_US");
    EXPECT_TRUE(uncaught.messages().empty()) << ::testing::PrintToString(uncaught.messages());
    EXPECT_EQ(log.lines("Preferences"),
              std::vector<std::string>{
                  "WARNING: Exception: preferences are read-only; the choice holds until the program ends"});
}

TEST_F(KSLocalePickerTest, OnlyTheTwoOfferedCountriesHaveALabel)
{
    auto* picker = makePicker(false);
    EXPECT_EQ(picker->translateCountry("NL"), "Nederlands");
    EXPECT_EQ(picker->translateCountry("US"), "English");
    try {
        picker->translateCountry("DE");
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Unhandled DE isoCode");
    }
}
