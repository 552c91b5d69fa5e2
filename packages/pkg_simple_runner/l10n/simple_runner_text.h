#pragma once

#include "pkg_colors/utils/color_family.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

class QObject;

namespace ks
{

class FileSystemException;
class LocalizationsDelegate;
class PreferenceNotStored;

// What stopped a feedback mail, in the words a user can act on.
enum class FeedbackFailure
{
    hostNotFound, // the mail server's name is not known
    noConnection, // no connection, or a broken one
    timeout, // the mail server did not answer in time
    insecure, // no secure connection could be made
    refused, // the mail server refused the mail
    badMessage, // the mail could not be put together
    cancelled, // the program was closing
    other,
};

// The common reasons why a file or a folder cannot be written or made, which the texts say in
// words of their own.
enum class FileFailure
{
    noSpace, // ENOSPC
    quotaExceeded, // EDQUOT
    readOnly, // EROFS
    accessDenied, // EACCES
    notPermitted, // EPERM
    noSuchFile, // ENOENT
    fileExists, // EEXIST
    notAFolder, // ENOTDIR
    other,
};

// How a completed run went, by the worst entry of its log.
enum class RunSummary
{
    clean, // neither errors nor warnings
    withWarnings,
    withErrors,
};

// The runner frame's texts, one subclass per language. The objects hold no state, so one may
// travel into the background worker with the job's parameters.
class SimpleRunnerText
{
public:
    virtual ~SimpleRunnerText() = default;

    // The texts of the current locale of the view tree above `context`; fails when it has none.
    static std::shared_ptr<const SimpleRunnerText> of(const QObject* context);
    // The same, or the English texts while `context` lies in no scope.
    static std::shared_ptr<const SimpleRunnerText> ofOrEnglish(const QObject* context);

    // Supports the languages "en" and "nl".
    static std::shared_ptr<const LocalizationsDelegate> delegate();

    // The language of this variant ("en", "nl").
    virtual QString localeName() const = 0;

    virtual QString startProcessing() const = 0;
    virtual QString error() const = 0;
    virtual QString ready() const = 0;
    virtual QString readyTimed(const QString& duration) const = 0;
    virtual QString completedWithErrors() const = 0;
    virtual QString completedWithWarnings() const = 0;
    virtual QString processingAborted() const = 0;
    // What screen readers are told at the end of a completed run: how it went and, when it wrote
    // one, where its report is, by the file's name and its folder's (a path spoken in full is of no
    // use to a listener).
    QString runCompleted(RunSummary outcome, const std::optional<std::filesystem::path>& report) const;
    // The line of a run whose report file could not be written: the file and the reason.
    virtual QString reportNotSaved(const QString& file, const QString& reason) const = 0;
    // Why a file or folder could not be written or made: a common reason in this language, any
    // other in the system's words, `systemWords`.
    QString fileFailure(std::error_code code, const QString& systemWords) const;
    // The same for a failed file-system operation; a link in the way is told with where it leads, a
    // file in the way as a file.
    QString fileFailure(const FileSystemException& failure) const;
    static FileFailure fileFailureOf(std::error_code code);
    // The notice of a choice (the window's mode, its language) that holds until the program closes:
    // the preference file that could not keep it, and why.
    virtual QString choiceNotStored(const QString& file, const QString& reason) const = 0;
    // Why a preference could not be stored, in this language (a common reason of the system's too).
    QString preferenceFailure(const PreferenceNotStored& failure) const;
    virtual QString brewOutdated() const = 0;
    virtual QString sqlServiceAddressInUse() const = 0;

    // The progress card and its two bars, named for screen readers.
    virtual QString progress() const = 0;
    virtual QString overallProgress() const = 0;
    virtual QString stepProgress() const = 0;
    // What screen readers are told of a bar: "3 of 12" / "3 van 12", "25 percent" / "25 procent".
    virtual QString progressCount(int current, int total) const = 0;
    virtual QString progressPercent(int percent) const = 0;
    // The step trail under the log, named for screen readers, and the words read with its last step.
    virtual QString steps() const = 0;
    virtual QString currentStep() const = 0;
    // What the feedback button does, read after its name ("Feedback" in both languages).
    virtual QString feedbackDescription() const = 0;
    // The screenshot in the feedback overlay, and what the pointer does on it.
    virtual QString feedbackScreenshot() const = 0;
    virtual QString feedbackScreenshotDescription() const = 0;

    // The feedback overlay.
    virtual QString feedbackTitle() const = 0;
    virtual QString feedbackNavigate() const = 0;
    virtual QString feedbackNavigateTip() const = 0;
    virtual QString feedbackNavigateHint() const = 0;
    // Told to screen readers as the panel gives way to the bar: what became of it, and how it comes
    // back.
    virtual QString feedbackNavigating() const = 0;
    virtual QString feedbackDraw() const = 0;
    virtual QString feedbackDrawTip() const = 0;
    // The name of a pen button: its colour, "Red" / "Rood".
    virtual QString feedbackPen(ColorFamily colour) const = 0;
    virtual QString feedbackUndo() const = 0;
    virtual QString feedbackClear() const = 0;
    virtual QString feedbackPrompt() const = 0;
    virtual QString feedbackPlaceholder() const = 0;
    virtual QString feedbackClose() const = 0;
    virtual QString feedbackSubmit() const = 0;
    // The notice of a feedback mail that was not sent: what failed, naming the mail server `host`,
    // and that the note waits in the overlay.
    virtual QString feedbackNotSent(FeedbackFailure failure, const QString& host) const = 0;

protected:
    // The outcome of a run that logged neither errors nor warnings.
    virtual QString completed() const = 0;
    // The sentence that says the report `fileName` lies in the folder `folderName`.
    virtual QString reportIn(const QString& fileName, const QString& folderName) const = 0;
    // A common reason of fileFailure() in this language.
    virtual QString fileFailureText(FileFailure failure) const = 0;
    // The link in the way leads to `target`, which does not exist, or which is not a folder.
    virtual QString linkLeadsNowhere(const QString& target) const = 0;
    virtual QString linkLeadsToNoFolder(const QString& target) const = 0;
    // A file stands where the folder should be.
    virtual QString fileInPlaceOfFolder() const = 0;
    // The preference file holds lines that cannot be read; with the new value it would not read
    // back as it should; the platform's store refused the value. Each: so it is left as it is.
    virtual QString preferenceFileDamaged() const = 0;
    virtual QString preferenceFileWouldChange() const = 0;
    virtual QString preferenceStoreRefused() const = 0;
};

} // namespace ks
