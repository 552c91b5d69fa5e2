/*
 * Holds the parts of the runner texts that are the same in every language: finding the variant for
 * a widget's locale, registering the English and Dutch variants, mapping error codes to common
 * reasons, and building sentences from the pieces each variant supplies. The public builders
 * choose which protected text to ask for, and in what order; the subclasses only give the words.
 */
#include "pkg_simple_runner/l10n/simple_runner_text.h"

#include "pkg_simple_runner/l10n/simple_runner_text_en.h"
#include "pkg_simple_runner/l10n/simple_runner_text_nl.h"

#include "pkg_core/exceptions/file_system_exception.h"

#include "ks_platform_qt/localizations.h"
#include "ks_platform_qt/preference_not_stored.h"

#include <cerrno>

namespace ks
{

std::shared_ptr<const SimpleRunnerText> SimpleRunnerText::of(const QObject* context)
{
    return Localizations::of<SimpleRunnerText>(context);
}

std::shared_ptr<const SimpleRunnerText> SimpleRunnerText::ofOrEnglish(const QObject* context)
{
    return Localizations::ofOr<SimpleRunnerText, SimpleRunnerTextEn>(context);
}

std::shared_ptr<const LocalizationsDelegate> SimpleRunnerText::delegate()
{
    // A function-local static, made once on the first call. Every call hands out the same
    // delegate, whose factories make a fresh variant for "en" or "nl".
    static const auto instance = std::make_shared<const TextsDelegate<SimpleRunnerText>>(
        std::vector<std::pair<QString, TextsDelegate<SimpleRunnerText>::Factory>>{
            {QStringLiteral("en"), [] { return std::make_shared<const SimpleRunnerTextEn>(); }},
            {QStringLiteral("nl"), [] { return std::make_shared<const SimpleRunnerTextNl>(); }},
        });
    return instance;
}

FileFailure SimpleRunnerText::fileFailureOf(std::error_code code)
{
    // Only errno-style categories are read by value: a code of another category could share its
    // number with ENOSPC and mean something else.
    if (code.category() != std::generic_category() && code.category() != std::system_category())
        return FileFailure::other;
    switch (code.value()) {
    case ENOSPC:
        return FileFailure::noSpace;
    case EDQUOT:
        return FileFailure::quotaExceeded;
    case EROFS:
        return FileFailure::readOnly;
    case EACCES:
        return FileFailure::accessDenied;
    case EPERM:
        return FileFailure::notPermitted;
    case ENOENT:
        return FileFailure::noSuchFile;
    case EEXIST:
        return FileFailure::fileExists;
    case ENOTDIR:
        return FileFailure::notAFolder;
    default:
        return FileFailure::other;
    }
}

QString SimpleRunnerText::runCompleted(RunSummary outcome, const std::optional<std::filesystem::path>& report) const
{
    QString said;
    switch (outcome) {
    case RunSummary::clean:
        said = completed();
        break;
    case RunSummary::withWarnings:
        said = completedWithWarnings();
        break;
    case RunSummary::withErrors:
        said = completedWithErrors();
        break;
    }
    // The full stop is added here, after any of the three outcomes; the reportIn sentence brings
    // its own. With withWarnings and /data/out/report.html, the English text reads "Completed with
    // warnings. The report report.html is in the folder out."
    said += QLatin1Char('.');
    if (report) {
        const std::filesystem::path folder = report->parent_path();
        // The folder by its name; one that has none (the root) as it is written.
        const std::filesystem::path folderName = folder.filename().empty() ? folder : folder.filename();
        said += QLatin1Char(' ')
            + reportIn(QString::fromStdString(report->filename().string()),
                       QString::fromStdString(folderName.string()));
    }
    return said;
}

QString SimpleRunnerText::fileFailure(std::error_code code, const QString& systemWords) const
{
    const FileFailure failure = fileFailureOf(code);
    // The variants give no words of their own for other, so the caller's system words stand in for
    // it.
    return failure == FileFailure::other ? systemWords : fileFailureText(failure);
}

QString SimpleRunnerText::fileFailure(const FileSystemException& failure) const
{
    const std::error_code code = failure.osError();
    // A file in the way is told before any link, whatever the code.
    if (failure.fileInPlaceOfFolder())
        return fileInPlaceOfFolder();
    // A link is named only for a missing target or for one that is no folder; any other code falls
    // through to the general reason.
    if (const auto& target = failure.linkTarget()) {
        if (code == std::errc::no_such_file_or_directory)
            return linkLeadsNowhere(QString::fromStdString(*target));
        if (code == std::errc::not_a_directory)
            return linkLeadsToNoFolder(QString::fromStdString(*target));
    }
    return fileFailure(code, QString::fromStdString(code.message()));
}

QString SimpleRunnerText::preferenceFailure(const PreferenceNotStored& failure) const
{
    // System failures go through fileFailure, so a common code is said in this language. Refused,
    // and any reason the switch does not match, end in preferenceStoreRefused.
    switch (failure.reason()) {
    case PreferenceNotStored::Reason::system:
        return fileFailure(failure.code(), QString::fromStdString(failure.code().message()));
    case PreferenceNotStored::Reason::damaged:
        return preferenceFileDamaged();
    case PreferenceNotStored::Reason::wouldChangeOthers:
        return preferenceFileWouldChange();
    case PreferenceNotStored::Reason::refused:
        break;
    }
    return preferenceStoreRefused();
}

} // namespace ks
