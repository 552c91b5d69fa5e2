/*
 * Supplies the Dutch wording for the simple runner: each override of SimpleRunnerText returns a
 * fixed Dutch literal or fills one from its arguments. Enumerated failures and pen colours are
 * turned into text through switches. The feedback failure text is assembled from a fixed lead-in,
 * a reason chosen per failure and a fixed closing. The methods keep no state, so they can be
 * called in any order and on any instance.
 */
#include "pkg_simple_runner/l10n/simple_runner_text_nl.h"

namespace ks
{

QString SimpleRunnerTextNl::localeName() const
{
    return QStringLiteral("nl");
}

QString SimpleRunnerTextNl::startProcessing() const
{
    return QStringLiteral("Start verwerking");
}

QString SimpleRunnerTextNl::error() const
{
    return QStringLiteral("Fout");
}

QString SimpleRunnerTextNl::ready() const
{
    return QStringLiteral("Klaar");
}

QString SimpleRunnerTextNl::readyTimed(const QString& duration) const
{
    // Wraps the duration in parentheses after the ready word, so "3 s" gives "Klaar (3 s)"; the
    // duration is inserted exactly as given and is not formatted here.
    return QStringLiteral("Klaar (") + duration + QStringLiteral(")");
}

QString SimpleRunnerTextNl::completedWithErrors() const
{
    return QStringLiteral("Voltooid met fouten");
}

QString SimpleRunnerTextNl::completedWithWarnings() const
{
    return QStringLiteral("Voltooid met waarschuwingen");
}

QString SimpleRunnerTextNl::processingAborted() const
{
    return QStringLiteral("Verwerking is afgebroken, de uitvoer kan onvolledig zijn (of verwijderd)!");
}

QString SimpleRunnerTextNl::completed() const
{
    return QStringLiteral("Voltooid");
}

QString SimpleRunnerTextNl::reportIn(const QString& fileName, const QString& folderName) const
{
    // The two-argument arg fills %1 and %2 in a single pass, so a file name that itself contains
    // "%2" is not substituted a second time; ("log.txt", "uit") gives "Het rapport log.txt staat
    // in de map uit.".
    return QStringLiteral("Het rapport %1 staat in de map %2.").arg(fileName, folderName);
}

QString SimpleRunnerTextNl::reportNotSaved(const QString& file, const QString& reason) const
{
    // No full stop is added after the reason here, whereas choiceNotStored closes its sentence
    // with one.
    return QStringLiteral("Het rapport is niet opgeslagen: \"%1\" kan niet worden geschreven: %2").arg(file, reason);
}

QString SimpleRunnerTextNl::choiceNotStored(const QString& file, const QString& reason) const
{
    // The file is quoted, and the reason is followed by a full stop.
    return QStringLiteral("Uw keuze geldt tot het programma sluit: deze kon niet worden opgeslagen in \"%1\": %2.")
        .arg(file, reason);
}

QString SimpleRunnerTextNl::brewOutdated() const
{
    // The two adjacent literals are joined at compile time into one string.
    return QStringLiteral("Overweeg het updaten van uw brew-afhankelijkheden door in een terminal het commando "
                          "`brew upgrade` uit te voeren...");
}

QString SimpleRunnerTextNl::sqlServiceAddressInUse() const
{
    return QStringLiteral("Error: Kan de SQL service connector niet starten. Het adres is al in gebruik.");
}

QString SimpleRunnerTextNl::progress() const
{
    return QStringLiteral("Voortgang");
}

QString SimpleRunnerTextNl::overallProgress() const
{
    return QStringLiteral("Totale voortgang");
}

QString SimpleRunnerTextNl::stepProgress() const
{
    return QStringLiteral("Voortgang van de stap");
}

QString SimpleRunnerTextNl::progressCount(int current, int total) const
{
    // Each chained arg replaces the lowest-numbered marker still present: current fills %1, then
    // total fills %2, so (3, 10) gives "3 van 10".
    return QStringLiteral("%1 van %2").arg(current).arg(total);
}

QString SimpleRunnerTextNl::progressPercent(int percent) const
{
    // The number is inserted as is, with no clamping to 0..100; 40 gives "40 procent".
    return QStringLiteral("%1 procent").arg(percent);
}

QString SimpleRunnerTextNl::feedbackTitle() const
{
    return QStringLiteral("Feedback");
}

QString SimpleRunnerTextNl::feedbackNavigate() const
{
    return QStringLiteral("Navigeren");
}

QString SimpleRunnerTextNl::feedbackNavigateTip() const
{
    return QStringLiteral("Gebruik het programma om naar het scherm te gaan dat u wilt laten zien");
}

QString SimpleRunnerTextNl::feedbackNavigateHint() const
{
    return QStringLiteral("Ga naar het scherm dat u wilt laten zien en teken er dan op.");
}

QString SimpleRunnerTextNl::feedbackNavigating() const
{
    return QStringLiteral(
        "Het feedbackpaneel is nu een balk onder de kop. Escape of de knop Feedback haalt het terug.");
}

QString SimpleRunnerTextNl::feedbackDraw() const
{
    return QStringLiteral("Tekenen");
}

QString SimpleRunnerTextNl::feedbackDrawTip() const
{
    return QStringLiteral("Teken op de schermafdruk: tekenen gaat met een muis of een ander aanwijsapparaat");
}

QString SimpleRunnerTextNl::feedbackPen(ColorFamily colour) const
{
    // Gives one Dutch colour name for each ColorFamily value.
    switch (colour) {
    case ColorFamily::black:
        return QStringLiteral("Zwart");
    case ColorFamily::white:
        return QStringLiteral("Wit");
    case ColorFamily::grey:
        return QStringLiteral("Grijs");
    case ColorFamily::red:
        return QStringLiteral("Rood");
    case ColorFamily::orange:
        return QStringLiteral("Oranje");
    case ColorFamily::brown:
        return QStringLiteral("Bruin");
    case ColorFamily::yellow:
        return QStringLiteral("Geel");
    case ColorFamily::green:
        return QStringLiteral("Groen");
    case ColorFamily::cyan:
        return QStringLiteral("Cyaan");
    case ColorFamily::blue:
        return QStringLiteral("Blauw");
    case ColorFamily::purple:
        return QStringLiteral("Paars");
    case ColorFamily::pink:
        return QStringLiteral("Roze");
    }
    // Reached only for a value outside the listed enumerators, and the caller then gets an empty
    // string.
    return {};
}

QString SimpleRunnerTextNl::feedbackUndo() const
{
    return QStringLiteral("Ongedaan maken");
}

QString SimpleRunnerTextNl::feedbackClear() const
{
    return QStringLiteral("Wissen");
}

QString SimpleRunnerTextNl::feedbackPrompt() const
{
    return QStringLiteral("Wat wilt u ons vertellen?");
}

QString SimpleRunnerTextNl::feedbackPlaceholder() const
{
    return QStringLiteral("Beschrijf wat er gebeurde, of wat u had verwacht.");
}

QString SimpleRunnerTextNl::feedbackClose() const
{
    return QStringLiteral("Sluiten");
}

QString SimpleRunnerTextNl::feedbackSubmit() const
{
    return QStringLiteral("Versturen");
}

QString SimpleRunnerTextNl::feedbackNotSent(FeedbackFailure failure, const QString& host) const
{
    // Stays empty if failure matches none of the cases below.
    QString reason;
    switch (failure) {
    case FeedbackFailure::hostNotFound:
        // The reasons about the mail server name it through %1; badMessage, cancelled and other do
        // not use host.
        reason = QStringLiteral("de mailserver %1 is niet gevonden").arg(host);
        break;
    case FeedbackFailure::noConnection:
        reason = QStringLiteral("er kon geen verbinding worden gemaakt met de mailserver %1").arg(host);
        break;
    case FeedbackFailure::timeout:
        reason = QStringLiteral("de mailserver %1 antwoordde niet op tijd").arg(host);
        break;
    case FeedbackFailure::insecure:
        reason = QStringLiteral("er kon geen beveiligde verbinding worden gemaakt met de mailserver %1").arg(host);
        break;
    case FeedbackFailure::refused:
        reason = QStringLiteral("de mailserver %1 weigerde het bericht").arg(host);
        break;
    case FeedbackFailure::badMessage:
        reason = QStringLiteral("het bericht kon niet worden samengesteld");
        break;
    case FeedbackFailure::cancelled:
        reason = QStringLiteral("het verzenden is gestopt");
        break;
    case FeedbackFailure::other:
        reason = QStringLiteral("er is een onverwachte fout opgetreden");
        break;
    }
    // A period separates the reason from the closing sentence, so timeout gives "Uw feedback is
    // niet verzonden: de mailserver … antwoordde niet op tijd. Uw notitie en tekening zijn
    // bewaard: …".
    return QStringLiteral("Uw feedback is niet verzonden: ") + reason
        + QStringLiteral(". Uw notitie en tekening zijn bewaard: open Feedback om ze opnieuw te versturen.");
}

QString SimpleRunnerTextNl::steps() const
{
    return QStringLiteral("Stappen");
}

QString SimpleRunnerTextNl::currentStep() const
{
    return QStringLiteral("Huidige stap");
}

QString SimpleRunnerTextNl::feedbackDescription() const
{
    return QStringLiteral("Schrijf een notitie, markeer een schermafdruk en stuur ze naar de maker");
}

QString SimpleRunnerTextNl::feedbackScreenshot() const
{
    return QStringLiteral("Schermafdruk");
}

QString SimpleRunnerTextNl::feedbackScreenshotDescription() const
{
    return QStringLiteral("Teken erop met de muis om aan te geven wat u bedoelt");
}

QString SimpleRunnerTextNl::fileFailureText(FileFailure failure) const
{
    // Each known failure maps to a short phrase that starts with a capital.
    switch (failure) {
    case FileFailure::noSpace:
        return QStringLiteral("Geen ruimte meer op de schijf");
    case FileFailure::quotaExceeded:
        return QStringLiteral("Schijfquotum overschreden");
    case FileFailure::readOnly:
        return QStringLiteral("Alleen-lezen bestandssysteem");
    case FileFailure::accessDenied:
        return QStringLiteral("Toegang geweigerd");
    case FileFailure::notPermitted:
        return QStringLiteral("Bewerking niet toegestaan");
    case FileFailure::noSuchFile:
        return QStringLiteral("Bestand of map bestaat niet");
    case FileFailure::fileExists:
        return QStringLiteral("Bestand bestaat al");
    case FileFailure::notAFolder:
        return QStringLiteral("Is geen map");
    case FileFailure::other:
        // other has no phrase of its own and falls through to the empty result below, as does any
        // value outside the enumerators.
        break;
    }
    return {};
}

// These link, folder and preference phrases are lowercase clauses with no final stop, in the shape
// of the reason that reportNotSaved and choiceNotStored append after a colon.
QString SimpleRunnerTextNl::linkLeadsNowhere(const QString& target) const
{
    return QStringLiteral("het is een koppeling naar %1, maar dat bestaat niet").arg(target);
}

QString SimpleRunnerTextNl::linkLeadsToNoFolder(const QString& target) const
{
    return QStringLiteral("het is een koppeling naar %1, maar dat is geen map").arg(target);
}

QString SimpleRunnerTextNl::fileInPlaceOfFolder() const
{
    return QStringLiteral("het is een bestand, geen map");
}

QString SimpleRunnerTextNl::preferenceFileDamaged() const
{
    return QStringLiteral("het bevat regels die niet te lezen zijn en blijft daarom zoals het is");
}

QString SimpleRunnerTextNl::preferenceFileWouldChange() const
{
    return QStringLiteral("met de nieuwe waarde zou het niet goed worden teruggelezen en blijft daarom zoals het is");
}

QString SimpleRunnerTextNl::preferenceStoreRefused() const
{
    return QStringLiteral("het kan niet worden geschreven");
}

} // namespace ks
