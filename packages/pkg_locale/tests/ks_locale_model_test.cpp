#include "locale_fixture.h"

#include "pkg_locale/models/ks_locale_model.h"

#include "ks_testing/log_capture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace ks;
using ks::testing::LocaleTest;
using ks::testing::LogCapture;

namespace
{

class KSLocaleModelTest : public LocaleTest
{
protected:
    // Lets a pending start-up decision run, with the microtasks it posts.
    static void settle()
    {
        QCoreApplication::processEvents();
        Microtasks::drain();
    }

    // Counts the notifications of `model`.
    static std::shared_ptr<int> countNotifications(KSLocaleModel& model)
    {
        auto count = std::make_shared<int>(0);
        model.addListener(&model, [count] { ++*count; });
        return count;
    }
};

} // namespace

TEST_F(KSLocaleModelTest, StartUpTakesTheStoredChoiceElseTheSystemLanguageElseDutch)
{
    enum class Cookie
    {
        none,
        stored,
        unreadable
    };
    struct Case
    {
        const char* name;
        bool application; // the application object is provided above the navigator
        Cookie cookie;
        const char* stored;
        std::optional<QString> system;
        const char* expected;
        const char* logged = nullptr; // the locale in the closing log line, when not `expected`
    };
    const Case cases[] = {
        {"stored English on a Dutch system", true, Cookie::stored, "en_US", "nl_NL", "en_US"},
        {"stored Dutch on an English system", true, Cookie::stored, "nl_NL", "en-US", "nl_NL"},
        {"stored German", true, Cookie::stored, "de_DE", "en_US", "nl_NL"},
        {"stored blank", true, Cookie::stored, " ", "en_US", "nl_NL"},
        {"nothing stored, English (US) system", true, Cookie::none, "", "en-US", "en_US"},
        {"nothing stored, Dutch system", true, Cookie::none, "", "nl_NL.UTF-8", "nl_NL"},
        {"nothing stored, English (UK) system", true, Cookie::none, "", "en_GB", "nl_NL"},
        {"nothing stored, zh_Hans_CN system", true, Cookie::none, "", "zh-Hans-CN", "nl_NL"},
        {"nothing stored, unreadable system name", true, Cookie::none, "", std::nullopt, "nl_NL"},
        {"unreadable cookie, English system", true, Cookie::unreadable, "", "en_US", "en_US"},
        {"unreadable cookie, German system", true, Cookie::unreadable, "", "de_DE", "nl_NL"},
        // Without the application the English system locale stands until the end of the
        // decision, which sets the unset default to Dutch.
        {"no application, English system", false, Cookie::stored, "en_US", "en_US", "nl_NL", "en_US"},
        {"no application, Dutch system", false, Cookie::none, "", "nl_NL", "nl_NL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleServices::clearDefaultLocale();
        systemName(c.system);
        PreferenceStore::open()->remove(KSLocaleModel::cookieName);
        if (c.cookie == Cookie::stored)
            KSPreferences::set(KSLocaleModel::cookieName, c.stored);
        application->failRead = c.cookie == Cookie::unreadable;
        navigatorKey = c.application ? navigator : nullptr;

        LogCapture log;
        KSLocaleModel model;
        const auto notified = countNotifications(model);
        model.initLocale();
        settle();

        EXPECT_EQ(model.locale(), c.expected);
        EXPECT_EQ(LocaleServices::defaultLocale(), c.expected);
        EXPECT_EQ(QLocale().name(), c.expected);
        EXPECT_GE(*notified, 1);
        const auto lines = log.lines("KSLocaleModel");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "INFO: initlocale");
        EXPECT_EQ(lines.at(1), "INFO: KSLocaleModel.ON_LocaleFound");
        EXPECT_EQ(lines.back(), std::string("INFO: Locale:  ") + (c.logged ? c.logged : c.expected));
        const bool noCookieLogged = std::find(lines.begin(), lines.end(), "SEVERE: NO COOKIE") != lines.end();
        EXPECT_EQ(noCookieLogged, c.cookie == Cookie::unreadable && c.application);
    }
}

TEST_F(KSLocaleModelTest, TheDecisionWaitsForTheNavigatorAndNotifiesOnceDecided)
{
    systemName("en_GB");
    KSPreferences::set(KSLocaleModel::cookieName, "en_US");
    navigatorKey = nullptr;
    KSLocaleModel model;
    const auto notified = countNotifications(model);

    model.initLocale();
    // Building the window sends events (and so runs microtasks) before the navigator exists.
    new QWidget(&root);
    Microtasks::drain();
    // Until the decision the locale reads as the system's, and nothing is stored as the default.
    EXPECT_EQ(model.locale(), "en_GB");
    EXPECT_EQ(LocaleServices::defaultLocale(), std::nullopt);
    navigatorKey = navigator; // the root builds its navigator in the same step
    settle();

    EXPECT_EQ(model.locale(), "en_US");
    // Two for the change, one for the end of the decision.
    EXPECT_EQ(*notified, 3);
}

TEST_F(KSLocaleModelTest, AChangeNotifiesTwiceAfterTheStepAndOnlyTheChangedModelsListeners)
{
    KSLocaleModel changed;
    KSLocaleModel other;
    const auto changedCount = countNotifications(changed);
    const auto otherCount = countNotifications(other);

    changed.setLocale("en_US");
    EXPECT_EQ(*changedCount, 0);
    Microtasks::drain();
    EXPECT_EQ(*changedCount, 2);
    EXPECT_EQ(*otherCount, 0);
    // Both objects read the one process-wide locale.
    EXPECT_EQ(other.locale(), "en_US");

    // The same locale again: nothing changes, nobody hears of it, also through the other object.
    changed.setLocale("en_US");
    other.setLocale("en_US");
    Microtasks::drain();
    EXPECT_EQ(*changedCount, 2);
    EXPECT_EQ(*otherCount, 0);

    // Anything unsupported is Dutch.
    other.setLocale("de_DE");
    Microtasks::drain();
    EXPECT_EQ(changed.locale(), "nl_NL");
    EXPECT_EQ(*otherCount, 2);
    EXPECT_EQ(*changedCount, 2);
}

TEST_F(KSLocaleModelTest, AModelGoneOrDisposedBeforeItsNotificationsIsToldNothing)
{
    auto* gone = new KSLocaleModel;
    gone->initLocale();
    gone->setLocale("en_US");
    delete gone;
    settle(); // no access to the destroyed model, and no decision
    EXPECT_EQ(LocaleServices::currentLocale(), "en_US");

    KSLocaleModel disposed;
    const auto count = countNotifications(disposed);
    disposed.setLocale("nl_NL");
    disposed.dispose();
    Microtasks::drain();
    EXPECT_EQ(*count, 0);
}

TEST_F(KSLocaleModelTest, LanguageCountryAndTheSupportedLocales)
{
    KSLocaleModel model;
    model.setLocale("nl_NL");
    EXPECT_EQ(model.language(), "nl");
    EXPECT_EQ(model.country(), "NL");
    EXPECT_EQ(model.localeObject(), QLocale(QLocale::Dutch, QLocale::Netherlands));
    model.setLocale("en_US");
    EXPECT_EQ(model.language(), "en");
    EXPECT_EQ(model.country(), "US");
    EXPECT_EQ(model.localeObject(), QLocale(QLocale::English, QLocale::UnitedStates));

    ASSERT_EQ(KSLocaleModel::locales().size(), 2u);
    EXPECT_EQ(KSLocaleModel::locales()[0].locale(), "nl_NL");
    EXPECT_EQ(KSLocaleModel::locales()[1].locale(), "en_US");
    EXPECT_EQ(KSLocaleModel::supportedLocales(),
              (QList<QLocale>{QLocale(QLocale::Dutch, QLocale::Netherlands),
                              QLocale(QLocale::English, QLocale::UnitedStates)}));
    EXPECT_EQ(KSLocaleInfo("zh_Hans_CN").toLocale(), QLocale(QLocale::Chinese, QLocale::China));
}

TEST(KSLocaleModelNormalize, KeepsShortNamesAndCutsLongOnesToLanguageAndCountry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "en_US"}, {"en_USX", "en_SX"}, {"zh_Hans_CN", "zh_CN"}, {"nl", "nl"}, {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(KSLocaleModel::normalizedLocale(name), expected) << '"' << name << '"';
}
