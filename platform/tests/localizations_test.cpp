/*
 * Tests how Localizations picks and reads localized text classes. Each Localizations scope holds a
 * locale and an ordered list of delegates, and a widget is served by the nearest scope among
 * itself and its ancestors. Within that scope, the first delegate that supports the locale
 * supplies the text object. A delegate asked for a locale it lacks throws an Exception naming the
 * class and the locale.
 */
#include "ks_platform_qt/localizations.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ks;

namespace
{

// A minimal text class: each delegate factory builds one of these, carrying a single string.
class Greeting
{
public:
    explicit Greeting(std::string text)
        : text(std::move(text))
    { }
    std::string text;
};

// Builds a delegate that supports "en" and "nl". Each factory captures its pointer by value and
// makes a fresh Greeting when its locale is loaded.
std::shared_ptr<const LocalizationsDelegate> greetings(const char* english, const char* dutch)
{
    using Delegate = TextsDelegate<Greeting>;
    return std::make_shared<const Delegate>(std::vector<std::pair<QString, Delegate::Factory>>{
        {"en", [=] { return std::make_shared<const Greeting>(english); }},
        {"nl", [=] { return std::make_shared<const Greeting>(dutch); }},
    });
}

// Builds a delegate that supports only "en", so for any other locale the lookup falls through to
// the next delegate.
std::shared_ptr<const LocalizationsDelegate> englishOnly(const char* english)
{
    using Delegate = TextsDelegate<Greeting>;
    return std::make_shared<const Delegate>(std::vector<std::pair<QString, Delegate::Factory>>{
        {"en", [=] { return std::make_shared<const Greeting>(english); }},
    });
}

} // namespace

TEST(Localizations, TheFirstDelegateThatSupportsTheLocaleWinsAndTheNearestScopeIsRead)
{
    QWidget root;
    // An application's own delegate comes before the kit's and overrides it where it can.
    auto* scope = new Localizations(&root, QLocale("en_US"), {englishOnly("Hi"), greetings("Hello", "Hallo")});
    // Two levels below root, so reading from inner only succeeds by walking up through page to
    // root's scope.
    auto* page = new QWidget(&root);
    auto* inner = new QWidget(page);
    // en_US resolves to "en"; englishOnly comes first and supports it, so its "Hi" wins over
    // "Hello".
    EXPECT_EQ(Localizations::of<Greeting>(inner)->text, "Hi");

    scope->setLocale(QLocale("nl_NL"));
    // englishOnly has no "nl", so the second delegate answers with "Hallo".
    EXPECT_EQ(Localizations::of<Greeting>(inner)->text, "Hallo");
    EXPECT_EQ(Localizations::find(inner), scope);

    // A nearer scope on page now shadows root's scope for page and inner, but not for root itself.
    new Localizations(page, QLocale("en_GB"), {greetings("Hello", "Hallo")});
    EXPECT_EQ(Localizations::of<Greeting>(inner)->text, "Hello");
    EXPECT_EQ(Localizations::of<Greeting>(&root)->text, "Hallo");
    EXPECT_EQ(Localizations::maybeOf<Greeting>(inner)->text, "Hello");

    // Outside every scope, or in one without the class, there is nothing to read and no failure.
    QWidget alone;
    // A widget with no scope above it gives nullptr from maybeOf rather than throwing.
    EXPECT_EQ(Localizations::maybeOf<Greeting>(&alone), nullptr);
    QWidget otherRoot;
    new Localizations(&otherRoot, QLocale("en_US"), {});
    // A scope with an empty delegate list also gives nullptr.
    EXPECT_EQ(Localizations::maybeOf<Greeting>(&otherRoot), nullptr);
}

TEST(Localizations, TheUnsupportedLocaleErrorNamesTheClassAndTheLocale)
{
    try {
        // The cast is needed because loadTexts is reached through TextsDelegate, not the base
        // pointer that englishOnly returns.
        std::static_pointer_cast<const TextsDelegate<Greeting>>(englishOnly("Hi"))->loadTexts(QLocale("de_DE"));
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  "Greeting.delegate failed to load unsupported locale \"de_DE\". This is likely an "
                  "issue with the generator of the localisation classes.");
    }
    // Qt reports the older "iw" code for Hebrew, and languageCode maps it to "he".
    EXPECT_EQ(LocalizationsDelegate::languageCode(QLocale("iw")), "he");
}
