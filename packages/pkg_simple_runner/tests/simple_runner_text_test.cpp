/*
 * Checks the English and Dutch texts of the simple runner, how its delegate picks a variant by
 * language, and how a widget finds its variant through a localisation scope. The first test runs a
 * table of cases, each calling one text method through a std::function on both loaded variants.
 * The delegate test covers which locales are supported and the exception raised for one that is
 * not. The last two tests build a widget tree under a Localizations scope and show that of()
 * follows the scope's locale, including after it changes, and throws when there is no scope or no
 * variant for its locale.
 */
#include "pkg_simple_runner/l10n/simple_runner_text.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include "ks_platform/exception.h"
#include "ks_platform_qt/localizations.h"
#include "ks_platform_qt/preference_not_stored.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace ks;

namespace
{

// Asks the shared delegate for the variant of a locale. The static_pointer_cast assumes the loaded
// object is a SimpleRunnerText; for an unsupported locale the load throws instead (see the
// delegate test).
std::shared_ptr<const SimpleRunnerText> load(const char* locale)
{
    return std::static_pointer_cast<const SimpleRunnerText>(SimpleRunnerText::delegate()->load(QLocale(locale)));
}

} // namespace

TEST(SimpleRunnerText, EnglishAndDutchTexts)
{
    struct Case
    {
        // Used only to tag a failing expectation, so several cases may share a name.
        const char* name;
        // A std::function so that one field holds either a pointer to a parameterless member
        // function, invoked with the text object as its receiver, or a lambda that supplies
        // arguments.
        std::function<QString(const SimpleRunnerText&)> text;
        // Compared with the result after toStdString(), so non-ASCII expectations must be UTF-8.
        const char* english;
        const char* dutch;
    };
    const Case cases[] = {
        {"startProcessing", &SimpleRunnerText::startProcessing, "Start processing", "Start verwerking"},
        {"error", &SimpleRunnerText::error, "Error", "Fout"},
        {"ready", &SimpleRunnerText::ready, "Ready", "Klaar"},
        {"readyTimed", [](const SimpleRunnerText& t) { return t.readyTimed("0:00:03.512000"); },
         "Ready (0:00:03.512000)", "Klaar (0:00:03.512000)"},
        {"completedWithErrors", &SimpleRunnerText::completedWithErrors, "Completed with errors", "Voltooid met fouten"},
        {"completedWithWarnings", &SimpleRunnerText::completedWithWarnings, "Completed with warnings",
         "Voltooid met waarschuwingen"},
        {"processingAborted", &SimpleRunnerText::processingAborted,
         "Processing is aborted, output may be incomplete (or removed)!",
         "Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!"},
        // What a reader hears at the end of a completed run: the outcome, then the report by its
        // name and its folder's, never the whole path.
        {"runCompleted",
         [](const SimpleRunnerText& t) {
             // The report is named by its file name and its parent folder's name only, so this
             // path yields the file name and "Downloads".
             return t.runCompleted(RunSummary::clean, "/home/anna/Downloads/Korvel_shop_report_1.log");
         },
         "Completed. The report Korvel_shop_report_1.log is in the folder Downloads.",
         "Voltooid. Het rapport Korvel_shop_report_1.log staat in de map Downloads."},
        {"runCompleted",
         [](const SimpleRunnerText& t) {
             // A file name holding %1 and %2 must come out literally; it would not if the path
             // were substituted before the remaining placeholders. The accented folder name checks
             // the UTF-8 round trip.
             return t.runCompleted(RunSummary::withWarnings, "/home/anna/Téléchargements/r %1 %2.log");
         },
         "Completed with warnings. The report r %1 %2.log is in the folder Téléchargements.",
         "Voltooid met waarschuwingen. Het rapport r %1 %2.log staat in de map Téléchargements."},
        {"runCompleted", [](const SimpleRunnerText& t) { return t.runCompleted(RunSummary::withErrors, "/r.log"); },
         "Completed with errors. The report r.log is in the folder /.",
         "Voltooid met fouten. Het rapport r.log staat in de map /."},
        {"runCompleted", [](const SimpleRunnerText& t) { return t.runCompleted(RunSummary::withErrors, std::nullopt); },
         "Completed with errors.", "Voltooid met fouten."},
        {"reportNotSaved",
         [](const SimpleRunnerText& t) { return t.reportNotSaved("/d/r %1.log", "No space left on device"); },
         "The report was not saved: \"/d/r %1.log\" cannot be written: No space left on device",
         "Het rapport is niet opgeslagen: \"/d/r %1.log\" kan niet worden geschreven: No space left on device"},
        // Why a folder cannot be made: a link in the way with where it leads, the rest as for any file.
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // A fourth argument gives a link target. With no_such_file_or_directory the text
             // speaks of the link and where it leads, not of the path itself.
             return t.fileFailure(FileSystemException(
                 "m", "/h/Downloads", make_error_code(std::errc::no_such_file_or_directory), "/mnt/usb/Downloads"));
         },
         "it is a link to /mnt/usb/Downloads, which does not exist",
         "het is een koppeling naar /mnt/usb/Downloads, maar dat bestaat niet"},
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // The same link form for not_a_directory: the target exists but is not a folder.
             return t.fileFailure(
                 FileSystemException("m", "/h/Downloads", make_error_code(std::errc::not_a_directory), "/h/notes.txt"));
         },
         "it is a link to /h/notes.txt, which is not a folder",
         "het is een koppeling naar /h/notes.txt, maar dat is geen map"},
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // With too_many_symbolic_link_levels the expected text is the system message, the
             // same in both languages, even though a target is given.
             return t.fileFailure(FileSystemException(
                 "m", "/h/Downloads", make_error_code(std::errc::too_many_symbolic_link_levels), "/h/Downloads"));
         },
         "Too many levels of symbolic links", "Too many levels of symbolic links"},
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // Without a link target, no_such_file_or_directory has its own Dutch wording, unlike
             // the untranslated symbolic-link message above.
             return t.fileFailure(
                 FileSystemException("m", "/nowhere/Downloads", make_error_code(std::errc::no_such_file_or_directory)));
         },
         "No such file or directory", "Bestand of map bestaat niet"},
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // file_exists also has a Dutch wording.
             return t.fileFailure(FileSystemException("m", "/h/Downloads", make_error_code(std::errc::file_exists)));
         },
         "File exists", "Bestand bestaat al"},
        {"fileFailure",
         [](const SimpleRunnerText& t) {
             // The factory builds a failure for a file standing where a folder should be, and the
             // expected text names that case directly, with no system message.
             return t.fileFailure(FileSystemException::fileInPlaceOfFolder("m", "/h/Downloads"));
         },
         "it is a file, not a folder", "het is een bestand, geen map"},
        // A choice that holds for the session: the file, and why, in words of the window's language.
        {"choiceNotStored",
         [](const SimpleRunnerText& t) {
             // Composes two texts: the reason from preferenceFailure is placed inside the
             // choiceNotStored sentence. permission_denied has a Dutch wording, and the %1 in the
             // path stays literal.
             return t.choiceNotStored("/h/.config/%1.conf",
                                      t.preferenceFailure(PreferenceNotStored(
                                          "theme.mode", "/h/.config/%1.conf", PreferenceNotStored::Reason::system,
                                          make_error_code(std::errc::permission_denied))));
         },
         "Your choice holds until the program closes: it could not be saved in \"/h/.config/%1.conf\": Permission "
         "denied.",
         "Uw keuze geldt tot het programma sluit: deze kon niet worden opgeslagen in \"/h/.config/%1.conf\": "
         "Toegang geweigerd."},
        {"preferenceFailure",
         [](const SimpleRunnerText& t) {
             // The damaged and wouldChangeOthers reasons carry no error code, and their texts do
             // not mention the key "k" or the file "f".
             return t.preferenceFailure(PreferenceNotStored("k", "f", PreferenceNotStored::Reason::damaged));
         },
         "it holds lines that cannot be read, so it is left as it is",
         "het bevat regels die niet te lezen zijn en blijft daarom zoals het is"},
        {"preferenceFailure",
         [](const SimpleRunnerText& t) {
             return t.preferenceFailure(PreferenceNotStored("k", "f", PreferenceNotStored::Reason::wouldChangeOthers));
         },
         "with the new value it would not read back as it should, so it is left as it is",
         "met de nieuwe waarde zou het niet goed worden teruggelezen en blijft daarom zoals het is"},
        {"preferenceFailure",
         [](const SimpleRunnerText& t) {
             // refused also needs no error code.
             return t.preferenceFailure(PreferenceNotStored("k", "f", PreferenceNotStored::Reason::refused));
         },
         "it cannot be written", "het kan niet worden geschreven"},
        {"preferenceFailure",
         [](const SimpleRunnerText& t) {
             // The system reason with is_a_directory expects the untranslated system message in
             // both languages, unlike permission_denied above.
             return t.preferenceFailure(PreferenceNotStored("k", "f", PreferenceNotStored::Reason::system,
                                                            make_error_code(std::errc::is_a_directory)));
         },
         "Is a directory", "Is a directory"},
        {"brewOutdated", &SimpleRunnerText::brewOutdated,
         "Please consider updating your brew dependencies in a terminal with the `brew upgrade` command...",
         "Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando `brew upgrade` uit te "
         "voeren..."},
        {"sqlServiceAddressInUse", &SimpleRunnerText::sqlServiceAddressInUse,
         "Error: Cannot start SQL service connector. Address already in use.",
         "Error: Kan de SQL service connector niet starten. Het adres is al in gebruik."},
        {"progress", &SimpleRunnerText::progress, "Progress", "Voortgang"},
        {"overallProgress", &SimpleRunnerText::overallProgress, "Overall progress", "Totale voortgang"},
        {"stepProgress", &SimpleRunnerText::stepProgress, "Step progress", "Voortgang van de stap"},
        {"progressCount", [](const SimpleRunnerText& t) { return t.progressCount(3, 12); }, "3 of 12", "3 van 12"},
        {"progressPercent", [](const SimpleRunnerText& t) { return t.progressPercent(25); }, "25 percent",
         "25 procent"},
        {"feedbackTitle", &SimpleRunnerText::feedbackTitle, "Feedback", "Feedback"},
        {"feedbackNavigate", &SimpleRunnerText::feedbackNavigate, "Navigate", "Navigeren"},
        {"feedbackNavigateTip", &SimpleRunnerText::feedbackNavigateTip,
         "Use the application to go to the screen you want to show",
         "Gebruik het programma om naar het scherm te gaan dat u wilt laten zien"},
        {"feedbackNavigateHint", &SimpleRunnerText::feedbackNavigateHint,
         "Go to the screen you want to show, then draw on it.",
         "Ga naar het scherm dat u wilt laten zien en teken er dan op."},
        {"feedbackDraw", &SimpleRunnerText::feedbackDraw, "Draw", "Tekenen"},
        {"feedbackNavigating", &SimpleRunnerText::feedbackNavigating,
         "The feedback panel is now a bar below the header. Escape or the Feedback button brings it back.",
         "Het feedbackpaneel is nu een balk onder de kop. Escape of de knop Feedback haalt het terug."},
        {"feedbackDrawTip", &SimpleRunnerText::feedbackDrawTip,
         "Draw on the screenshot: drawing needs a mouse or another pointer",
         "Teken op de schermafdruk: tekenen gaat met een muis of een ander aanwijsapparaat"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::black); }, "Black", "Zwart"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::white); }, "White", "Wit"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::grey); }, "Grey", "Grijs"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::red); }, "Red", "Rood"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::orange); }, "Orange",
         "Oranje"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::brown); }, "Brown", "Bruin"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::yellow); }, "Yellow", "Geel"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::green); }, "Green", "Groen"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::cyan); }, "Cyan", "Cyaan"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::blue); }, "Blue", "Blauw"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::purple); }, "Purple",
         "Paars"},
        {"feedbackPen", [](const SimpleRunnerText& t) { return t.feedbackPen(ColorFamily::pink); }, "Pink", "Roze"},
        {"feedbackUndo", &SimpleRunnerText::feedbackUndo, "Undo", "Ongedaan maken"},
        {"feedbackClear", &SimpleRunnerText::feedbackClear, "Clear", "Wissen"},
        {"feedbackPrompt", &SimpleRunnerText::feedbackPrompt, "What would you like to tell us?",
         "Wat wilt u ons vertellen?"},
        {"feedbackPlaceholder", &SimpleRunnerText::feedbackPlaceholder,
         "Describe what happened, or what you expected to happen.",
         "Beschrijf wat er gebeurde, of wat u had verwacht."},
        {"feedbackClose", &SimpleRunnerText::feedbackClose, "Close", "Sluiten"},
        {"feedbackSubmit", &SimpleRunnerText::feedbackSubmit, "Submit", "Versturen"},
        {"feedbackNotSent",
         [](const SimpleRunnerText& t) {
             // For hostNotFound the host name is put into the sentence; for other, the host "h"
             // does not appear in the expected text.
             return t.feedbackNotSent(FeedbackFailure::hostNotFound, "smtp.example.invalid");
         },
         "Your feedback was not sent: the mail server smtp.example.invalid could not be found. Your note and "
         "drawing are kept: open Feedback to send them again.",
         "Uw feedback is niet verzonden: de mailserver smtp.example.invalid is niet gevonden. Uw notitie en "
         "tekening zijn bewaard: open Feedback om ze opnieuw te versturen."},
        {"feedbackNotSent", [](const SimpleRunnerText& t) { return t.feedbackNotSent(FeedbackFailure::other, "h"); },
         "Your feedback was not sent: an unexpected error occurred. Your note and drawing are kept: open Feedback "
         "to send them again.",
         "Uw feedback is niet verzonden: er is een onverwachte fout opgetreden. Uw notitie en tekening zijn "
         "bewaard: open Feedback om ze opnieuw te versturen."},
    };
    // Both variants are loaded once and shared by every case; a failing load throws and ends the
    // test.
    const auto en = load("en_US");
    const auto nl = load("nl_NL");
    for (const auto& c : cases) {
        // The streamed name labels which case failed, since the expected strings alone may not
        // show it.
        EXPECT_EQ(c.text(*en).toStdString(), c.english) << c.name;
        EXPECT_EQ(c.text(*nl).toStdString(), c.dutch) << c.name;
    }
    // The locale name is the language code only, without the territory of "en_US".
    EXPECT_EQ(en->localeName(), "en");
    EXPECT_EQ(nl->localeName(), "nl");
}

// Support is decided by language: both English and both Dutch territories are accepted, while
// French and a bare German locale are not.
TEST(SimpleRunnerText, TheDelegateChoosesByLanguageAndNamesAnUnsupportedLocale)
{
    const auto delegate = SimpleRunnerText::delegate();
    const std::pair<const char*, bool> cases[] = {
        {"en_US", true}, {"en_GB", true}, {"nl_NL", true}, {"nl_BE", true}, {"fr_FR", false}, {"de", false},
    };
    for (const auto& [locale, supported] : cases)
        EXPECT_EQ(delegate->isSupported(QLocale(locale)), supported) << locale;
    // en_GB and nl_BE load the same texts as en_US and nl_NL.
    EXPECT_EQ(load("en_GB")->ready(), "Ready");
    EXPECT_EQ(load("nl_BE")->ready(), "Klaar");

    // FAIL() is reached only if load returns, so the test fails whether the load succeeds or
    // throws something other than Exception.
    try {
        load("fr_FR");
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        // The message quotes the locale as it was requested, with its territory.
        EXPECT_EQ(e.message(),
                  "SimpleRunnerText.delegate failed to load unsupported locale \"fr_FR\". This is "
                  "likely an issue with the generator of the localisation classes.");
    }
}

namespace
{

// Re-reads its text whenever the language changes, as every view that shows texts does.
class Label : public QWidget
{
public:
    using QWidget::QWidget;
    // The last text read when the language changed; empty until the first LanguageChange event.
    QString text;
    // Lets the test wait until at least one language change has been delivered.
    int languageChanges = 0;

protected:
    // Reads the text again through of(this), so it takes the variant of whichever scope is the
    // nearest ancestor at that moment.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++languageChanges;
            text = SimpleRunnerText::of(this)->startProcessing();
        }
        // Passing the event on keeps QWidget's own handling of other change events.
        QWidget::changeEvent(event);
    }
};

} // namespace

// The label sits two levels under the widget that holds the scope, so of() has to find the scope
// through the label's parents.
TEST(SimpleRunnerText, OfGivesTheVariantOfTheScopesLocale)
{
    QWidget root;
    // Localizations is parented to root and so is owned and destroyed by it; it is created with
    // English and the runner's delegate.
    auto* scope = new Localizations(&root, QLocale("en_US"), {SimpleRunnerText::delegate()});
    auto* inner = new QWidget(&root);
    auto* label = new Label(inner);
    EXPECT_EQ(SimpleRunnerText::of(label)->startProcessing(), "Start processing");

    // Switching the scope's locale changes what of() returns at once, as the next line checks.
    scope->setLocale(QLocale("nl_NL"));
    EXPECT_EQ(SimpleRunnerText::of(label)->startProcessing(), "Start verwerking");
    // The LanguageChange event may reach the label after setLocale returns, so the test waits up
    // to 5000 ms for it rather than checking the count directly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->languageChanges > 0; }, 5000));
    // The label's own re-read has picked up the Dutch text.
    EXPECT_EQ(label->text, "Start verwerking");
}

TEST(SimpleRunnerText, OfFailsWithoutAScopeOrWithoutTheTexts)
{
    // A widget with no scope among its ancestors makes of() throw Exception.
    QWidget outside;
    EXPECT_THROW(SimpleRunnerText::of(&outside), Exception);

    QWidget root;
    // Creating a scope for an unsupported locale does not throw; the failure only comes when a
    // text is asked for.
    new Localizations(&root, QLocale("fr_FR"), {SimpleRunnerText::delegate()});
    auto* child = new QWidget(&root);
    try {
        SimpleRunnerText::of(child);
        FAIL() << "expected a failure";
    } catch (const Exception& e) {
        // The message differs from the delegate's load failure: it names the scope's locale with
        // its territory.
        EXPECT_EQ(e.message(), "The localisation scope holds no SimpleRunnerText for the locale \"fr_FR\"");
    }
}
