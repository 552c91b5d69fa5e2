/*
 * Gives each runner text in English as a fixed string; the texts that take parameters are filled
 * in by QString::arg or by joining pieces. Fragments such as failure reasons start in lower case
 * and end without a full stop, so the caller's sentence around them stays whole.
 */
#include "pkg_simple_runner/l10n/simple_runner_text_en.h"

namespace ks
{

// The same key under which delegate() registers the English factory.
QString SimpleRunnerTextEn::localeName() const
{
    return QStringLiteral("en");
}

QString SimpleRunnerTextEn::startProcessing() const
{
    return QStringLiteral("Start processing");
}

QString SimpleRunnerTextEn::error() const
{
    return QStringLiteral("Error");
}

QString SimpleRunnerTextEn::ready() const
{
    return QStringLiteral("Ready");
}

QString SimpleRunnerTextEn::readyTimed(const QString& duration) const
{
    // Joined rather than filled in by arg, so the duration is put in as it stands: "1:05" gives
    // "Ready (1:05)".
    return QStringLiteral("Ready (") + duration + QStringLiteral(")");
}

QString SimpleRunnerTextEn::completedWithErrors() const
{
    // Like completed() and completedWithWarnings(), this has no full stop; runCompleted adds it.
    return QStringLiteral("Completed with errors");
}

QString SimpleRunnerTextEn::completedWithWarnings() const
{
    return QStringLiteral("Completed with warnings");
}

QString SimpleRunnerTextEn::processingAborted() const
{
    return QStringLiteral("Processing is aborted, output may be incomplete (or removed)!");
}

QString SimpleRunnerTextEn::completed() const
{
    return QStringLiteral("Completed");
}

QString SimpleRunnerTextEn::reportIn(const QString& fileName, const QString& folderName) const
{
    // Both arguments go into one arg call, which fills %1 and %2 in a single pass, so a file name
    // that itself holds "%2" is not filled a second time.
    return QStringLiteral("The report %1 is in the folder %2.").arg(fileName, folderName);
}

QString SimpleRunnerTextEn::reportNotSaved(const QString& file, const QString& reason) const
{
    return QStringLiteral("The report was not saved: \"%1\" cannot be written: %2").arg(file, reason);
}

QString SimpleRunnerTextEn::choiceNotStored(const QString& file, const QString& reason) const
{
    // This sentence closes with a full stop after the reason; reportNotSaved leaves its reason
    // without one.
    return QStringLiteral("Your choice holds until the program closes: it could not be saved in \"%1\": %2.")
        .arg(file, reason);
}

QString SimpleRunnerTextEn::brewOutdated() const
{
    // The back-quoted command is part of the text and is shown as written.
    return QStringLiteral(
        "Please consider updating your brew dependencies in a terminal with the `brew upgrade` command...");
}

QString SimpleRunnerTextEn::sqlServiceAddressInUse() const
{
    // The text carries its own "Error:" prefix.
    return QStringLiteral("Error: Cannot start SQL service connector. Address already in use.");
}

QString SimpleRunnerTextEn::progress() const
{
    return QStringLiteral("Progress");
}

QString SimpleRunnerTextEn::overallProgress() const
{
    return QStringLiteral("Overall progress");
}

QString SimpleRunnerTextEn::stepProgress() const
{
    return QStringLiteral("Step progress");
}

QString SimpleRunnerTextEn::progressCount(int current, int total) const
{
    // Chained arg calls are sound here, since a number holds no %: progressCount(3, 12) gives "3
    // of 12".
    return QStringLiteral("%1 of %2").arg(current).arg(total);
}

QString SimpleRunnerTextEn::progressPercent(int percent) const
{
    // progressPercent(25) gives "25 percent".
    return QStringLiteral("%1 percent").arg(percent);
}

QString SimpleRunnerTextEn::feedbackTitle() const
{
    return QStringLiteral("Feedback");
}

QString SimpleRunnerTextEn::feedbackNavigate() const
{
    return QStringLiteral("Navigate");
}

QString SimpleRunnerTextEn::feedbackNavigateTip() const
{
    return QStringLiteral("Use the application to go to the screen you want to show");
}

QString SimpleRunnerTextEn::feedbackNavigateHint() const
{
    return QStringLiteral("Go to the screen you want to show, then draw on it.");
}

QString SimpleRunnerTextEn::feedbackNavigating() const
{
    // Names both ways back, Escape and the Feedback button, in one announcement.
    return QStringLiteral(
        "The feedback panel is now a bar below the header. Escape or the Feedback button brings it back.");
}

QString SimpleRunnerTextEn::feedbackDraw() const
{
    return QStringLiteral("Draw");
}

QString SimpleRunnerTextEn::feedbackDrawTip() const
{
    return QStringLiteral("Draw on the screenshot: drawing needs a mouse or another pointer");
}

QString SimpleRunnerTextEn::feedbackPen(ColorFamily colour) const
{
    switch (colour) {
    case ColorFamily::black:
        return QStringLiteral("Black");
    case ColorFamily::white:
        return QStringLiteral("White");
    case ColorFamily::grey:
        return QStringLiteral("Grey");
    case ColorFamily::red:
        return QStringLiteral("Red");
    case ColorFamily::orange:
        return QStringLiteral("Orange");
    case ColorFamily::brown:
        return QStringLiteral("Brown");
    case ColorFamily::yellow:
        return QStringLiteral("Yellow");
    case ColorFamily::green:
        return QStringLiteral("Green");
    case ColorFamily::cyan:
        return QStringLiteral("Cyan");
    case ColorFamily::blue:
        return QStringLiteral("Blue");
    case ColorFamily::purple:
        return QStringLiteral("Purple");
    case ColorFamily::pink:
        return QStringLiteral("Pink");
    }
    // Reached only for a value outside the listed families; the pen then gets an empty name.
    return {};
}

QString SimpleRunnerTextEn::feedbackUndo() const
{
    return QStringLiteral("Undo");
}

QString SimpleRunnerTextEn::feedbackClear() const
{
    return QStringLiteral("Clear");
}

QString SimpleRunnerTextEn::feedbackPrompt() const
{
    return QStringLiteral("What would you like to tell us?");
}

QString SimpleRunnerTextEn::feedbackPlaceholder() const
{
    return QStringLiteral("Describe what happened, or what you expected to happen.");
}

QString SimpleRunnerTextEn::feedbackClose() const
{
    return QStringLiteral("Close");
}

QString SimpleRunnerTextEn::feedbackSubmit() const
{
    return QStringLiteral("Submit");
}

QString SimpleRunnerTextEn::feedbackNotSent(FeedbackFailure failure, const QString& host) const
{
    // Each reason is a lower-case clause without a full stop, put between the two fixed parts at
    // the end.
    QString reason;
    switch (failure) {
    case FeedbackFailure::hostNotFound:
        reason = QStringLiteral("the mail server %1 could not be found").arg(host);
        break;
    case FeedbackFailure::noConnection:
        reason = QStringLiteral("no connection could be made with the mail server %1").arg(host);
        break;
    case FeedbackFailure::timeout:
        // With timeout and host H, the whole notice reads "Your feedback was not sent: the mail
        // server H did not answer in time. Your note and drawing are kept: open Feedback to send
        // them again."
        reason = QStringLiteral("the mail server %1 did not answer in time").arg(host);
        break;
    case FeedbackFailure::insecure:
        reason = QStringLiteral("no secure connection could be made with the mail server %1").arg(host);
        break;
    case FeedbackFailure::refused:
        reason = QStringLiteral("the mail server %1 refused the message").arg(host);
        break;
    case FeedbackFailure::badMessage:
        // The last three reasons do not name the mail server, so `host` goes unused for them.
        reason = QStringLiteral("the message could not be put together");
        break;
    case FeedbackFailure::cancelled:
        reason = QStringLiteral("sending was stopped");
        break;
    case FeedbackFailure::other:
        reason = QStringLiteral("an unexpected error occurred");
        break;
    }
    return QStringLiteral("Your feedback was not sent: ") + reason
        + QStringLiteral(". Your note and drawing are kept: open Feedback to send them again.");
}

QString SimpleRunnerTextEn::steps() const
{
    return QStringLiteral("Steps");
}

QString SimpleRunnerTextEn::currentStep() const
{
    return QStringLiteral("Current step");
}

QString SimpleRunnerTextEn::feedbackDescription() const
{
    return QStringLiteral("Write a note and mark up a screenshot, and send them to the maker");
}

QString SimpleRunnerTextEn::feedbackScreenshot() const
{
    return QStringLiteral("Screenshot");
}

QString SimpleRunnerTextEn::feedbackScreenshotDescription() const
{
    return QStringLiteral("Draw on it with the mouse to mark what you mean");
}

QString SimpleRunnerTextEn::fileFailureText(FileFailure failure) const
{
    // The system's own English words, whatever language the system speaks.
    switch (failure) {
    case FileFailure::noSpace:
        return QStringLiteral("No space left on device");
    case FileFailure::quotaExceeded:
        return QStringLiteral("Disk quota exceeded");
    case FileFailure::readOnly:
        return QStringLiteral("Read-only file system");
    case FileFailure::accessDenied:
        return QStringLiteral("Permission denied");
    case FileFailure::notPermitted:
        return QStringLiteral("Operation not permitted");
    case FileFailure::noSuchFile:
        return QStringLiteral("No such file or directory");
    case FileFailure::fileExists:
        return QStringLiteral("File exists");
    case FileFailure::notAFolder:
        return QStringLiteral("Not a directory");
    // There are no words for other. fileFailure gives the system's words instead and does not ask
    // here for that case, so the empty string below is not what that path shows.
    case FileFailure::other:
        break;
    }
    return {};
}

QString SimpleRunnerTextEn::linkLeadsNowhere(const QString& target) const
{
    // The link and file clauses begin with "it is" and carry no full stop, so they read as the
    // reason after a colon.
    return QStringLiteral("it is a link to %1, which does not exist").arg(target);
}

QString SimpleRunnerTextEn::linkLeadsToNoFolder(const QString& target) const
{
    return QStringLiteral("it is a link to %1, which is not a folder").arg(target);
}

QString SimpleRunnerTextEn::fileInPlaceOfFolder() const
{
    return QStringLiteral("it is a file, not a folder");
}

QString SimpleRunnerTextEn::preferenceFileDamaged() const
{
    // Both preference-file reasons end in "so it is left as it is".
    return QStringLiteral("it holds lines that cannot be read, so it is left as it is");
}

QString SimpleRunnerTextEn::preferenceFileWouldChange() const
{
    return QStringLiteral("with the new value it would not read back as it should, so it is left as it is");
}

QString SimpleRunnerTextEn::preferenceStoreRefused() const
{
    // Shorter than the two before it: a refusal by the platform's store says nothing about the
    // state of the file.
    return QStringLiteral("it cannot be written");
}

} // namespace ks
