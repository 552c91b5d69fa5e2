/*
 * Tests the localized texts from lookupTesselText and TesselText's delegate. One table-driven test
 * reads each listed getter in English and Dutch, including two that take an argument. The others
 * check three things: that locales of one language give the same texts whatever their region, that
 * other languages are refused with a fixed exception message, and that TesselText::of finds the
 * texts of the Localizations scope above a widget and follows that scope's locale changes.
 */
#include "tessel_desktop/l10n/tessel_text.h"

#include "ks_platform_qt/localizations.h"

#include "ks_platform/exception.h"

#include <QLocale>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>

using namespace ks;

TEST(TesselText, EnglishAndDutchTexts)
{
    struct Case
    {
        const char* name;
        // A std::function lets plain member pointers and lambdas that pass an argument sit in one
        // table.
        std::function<QString(const TesselText&)> text;
        const char* english;
        const char* dutch;
    };
    const Case cases[] = {
        {"login", &TesselText::login, "Login", "Inloggen"},
        {"username", &TesselText::username, "Username", "Gebruikersnaam"},
        {"password", &TesselText::password, "Password", "Wachtwoord"},
        {"forgotPassword", &TesselText::forgotPassword, "Forgot password?", "Wachtwoord vergeten?"},
        {"restorePassword", &TesselText::restorePassword, "Restore password", "Wachtwoord herstellen"},
        {"restore", &TesselText::restore, "Restore", "Herstellen"},
        {"cancel", &TesselText::cancel, "Cancel", "Annuleren"},
        {"email", &TesselText::email, "E-Mail", "E-Mail"},
        {"invalidCredentials", &TesselText::invalidCredentials, "Supply valid credentials...",
         "Voer valide inlog gegevens in..."},
        {"invalidRestoreCredentials", &TesselText::invalidRestoreCredentials, "Supply valid restore credentials...",
         "Voer valide herstel gegevens in..."},
        {"connectionRefused", &TesselText::connectionRefused, "Connection refused (server is down?)",
         "Verbinding  geweigerd (server onbereikbaar?)"},
        {"newPasswordEmailed", [](const TesselText& t) { return t.newPasswordEmailed("anna@example.invalid"); },
         "A new password is emailed to anna@example.invalid",
         "Een nieuw wachtwoord is u toegezonden naar anna@example.invalid"},
        {"notReachable", [](const TesselText& t) { return t.notReachable(BackEndFault::SecureConnectionFailed); },
         "Back-end not reachable: secure connection failed", "Back-end onbereikbaar: beveiligde verbinding mislukt"},
        {"replyUnreadable", &TesselText::replyUnreadable, "Back-end reply unreadable",
         "Antwoord van back-end onleesbaar"},
        {"loginNotCompleted", &TesselText::loginNotCompleted, "Login not completed: error in the program",
         "Inloggen niet voltooid: fout in het programma"},
        {"restoreNotCompleted", &TesselText::restoreNotCompleted, "Restore not completed: error in the program",
         "Herstellen niet voltooid: fout in het programma"},
        {"length", &TesselText::length, "Length", "Lengte"},
        {"remove", &TesselText::remove, "Remove", "Verwijderen"},
    };
    const auto en = lookupTesselText(QLocale("en_US"));
    const auto nl = lookupTesselText(QLocale("nl_NL"));
    for (const auto& c : cases) {
        // Comparing as std::string keeps the expected texts plain C strings; the streamed name
        // tells which entry failed.
        EXPECT_EQ(c.text(*en).toStdString(), c.english) << c.name;
        EXPECT_EQ(c.text(*nl).toStdString(), c.dutch) << c.name;
    }
}

TEST(TesselText, TheLanguageAloneChoosesTheTexts)
{
    // Each region variant and the bare language must give the same login text.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "Login"},    {"en_GB", "Login"},    {"en", "Login"},
        {"nl_NL", "Inloggen"}, {"nl_BE", "Inloggen"}, {"nl", "Inloggen"},
    };
    const auto delegate = TesselText::delegate();
    for (const auto& [name, login] : cases) {
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_TRUE(delegate->isSupported(locale)) << name;
        // load hands back the texts as a base pointer, so it is cast down to reach login.
        const auto loaded = std::static_pointer_cast<const TesselText>(delegate->load(locale));
        EXPECT_EQ(loaded->login(), QString::fromLatin1(login)) << name;
    }
}

TEST(TesselText, AnotherLanguageIsNotSupported)
{
    const QLocale german("de_DE");
    EXPECT_FALSE(TesselText::delegate()->isSupported(german));
    EXPECT_FALSE(TesselText::delegate()->isSupported(QLocale("fr_FR")));
    // If load returns instead of throwing, FAIL ends the test; otherwise the whole message, with
    // the locale name quoted, is compared.
    try {
        TesselText::delegate()->load(german);
        FAIL() << "German texts were loaded";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(),
                  "TesselText.delegate failed to load unsupported locale \"de_DE\". This is likely an issue with the "
                  "localizations generation tool. Please file an issue with a reproducible sample application and "
                  "the configuration of the text generator that was used.");
    }
}

TEST(TesselText, OfGivesTheTextsOfTheScopeAboveAView)
{
    QObject root;
    QObject view(&root);
    // The scope is created on the heap with root as its parent, so root deletes it; it is a child
    // of root, not of the view, yet of still finds it.
    auto* scope = new Localizations(&root, QLocale("nl_NL"), {TesselText::delegate()});
    EXPECT_EQ(TesselText::of(&view)->cancel(), "Annuleren");
    // The same scope is switched in place, and the next call of of already gives the English
    // texts.
    scope->setLocale(QLocale("en_US"));
    EXPECT_EQ(TesselText::of(&view)->cancel(), "Cancel");

    QObject outside;
    // An object with no scope above it gets no texts: of throws instead.
    EXPECT_THROW(TesselText::of(&outside), Exception);
}
