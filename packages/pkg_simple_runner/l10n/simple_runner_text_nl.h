/*
 * Declares the Dutch text set as a final SimpleRunnerText. It overrides more texts than the
 * English declaration. Beyond the start, ready and completion texts, it covers progress labels and
 * counts, the feedback panel wording, pen colours and send failures, report and preference
 * messages, and step labels. The completion word, report location, file failure phrases and link
 * and preference reasons are protected overrides, so only the class hierarchy can call them.
 */
#pragma once

#include "pkg_simple_runner/l10n/simple_runner_text.h"

namespace ks
{

class SimpleRunnerTextNl final : public SimpleRunnerText
{
public:
    QString localeName() const override;
    QString startProcessing() const override;
    QString error() const override;
    QString ready() const override;
    QString readyTimed(const QString& duration) const override;
    QString completedWithErrors() const override;
    QString completedWithWarnings() const override;
    QString processingAborted() const override;
    QString reportNotSaved(const QString& file, const QString& reason) const override;
    QString choiceNotStored(const QString& file, const QString& reason) const override;
    QString brewOutdated() const override;
    QString sqlServiceAddressInUse() const override;
    QString progress() const override;
    QString overallProgress() const override;
    QString stepProgress() const override;
    QString progressCount(int current, int total) const override;
    QString progressPercent(int percent) const override;
    QString feedbackTitle() const override;
    QString feedbackNavigate() const override;
    QString feedbackNavigateTip() const override;
    QString feedbackNavigateHint() const override;
    QString feedbackNavigating() const override;
    QString feedbackDraw() const override;
    QString feedbackDrawTip() const override;
    // Returns an empty string for a colour outside the named families.
    QString feedbackPen(ColorFamily colour) const override;
    QString feedbackUndo() const override;
    QString feedbackClear() const override;
    QString feedbackPrompt() const override;
    QString feedbackPlaceholder() const override;
    QString feedbackClose() const override;
    QString feedbackSubmit() const override;
    // host appears only in the reasons that concern the mail server.
    QString feedbackNotSent(FeedbackFailure failure, const QString& host) const override;
    QString steps() const override;
    QString currentStep() const override;

    QString feedbackDescription() const override;
    QString feedbackScreenshot() const override;
    QString feedbackScreenshotDescription() const override;

protected:
    QString completed() const override;
    QString reportIn(const QString& fileName, const QString& folderName) const override;
    // Returns an empty string for FileFailure::other.
    QString fileFailureText(FileFailure failure) const override;
    QString linkLeadsNowhere(const QString& target) const override;
    QString linkLeadsToNoFolder(const QString& target) const override;
    QString fileInPlaceOfFolder() const override;
    QString preferenceFileDamaged() const override;
    QString preferenceFileWouldChange() const override;
    QString preferenceStoreRefused() const override;
};

} // namespace ks
