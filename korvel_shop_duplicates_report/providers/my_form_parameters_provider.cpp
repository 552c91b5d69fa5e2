#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"

#include "pkg_application_scaffold/widgets/scaffold/ks_scaffold.h"
#include "pkg_core/exceptions/file_system_exception.h"
#include "pkg_core/extensions/date_time_extension.h"
#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/filesystem/paths.h"
#include "pkg_simple_runner/events/form_error_event.h"
#include "pkg_simple_runner/l10n/simple_runner_text.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_simple_runner/widgets/exception_notice.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/date_time.h"
#include "ks_platform/event_bus.h"
#include "ks_platform/file_write_exception.h"
#include "ks_platform/microtasks.h"
#include "ks_platform/uncaught.h"
#include "ks_platform/write_file_whole.h"

#include <QPointer>
#include <QWidget>

#include <chrono>

namespace korvel
{
namespace
{

constexpr std::chrono::seconds kFolderNoticeDuration{15};

// Tells the user `text`, why no run can start: as a line of the log, where the run's lines go, and
// as a notice. After the current step, when the runner below the form listens too (the form
// validates first as the page is built).
void tellFolderFailure(QWidget* context, const QString& text)
{
    ks::Microtasks::post([context = QPointer<QWidget>(context), text] {
        if (!context)
            return;
        try {
            ks::read<ks::EventBus>(context)->fire(ks::FormErrorEvent(text.toStdString()));
            ks::KSScaffold::clearNotices(context);
            ks::KSScaffold::showNotice(context, text, QColor::fromRgba(ks::ExceptionNotice::color),
                                       kFolderNoticeDuration);
        } catch (...) {
            ks::reportUncaught(std::current_exception());
        }
    });
}

} // namespace

bool MyFormParametersProvider::doValidate(QWidget* context)
{
    std::filesystem::path downloads;
    try {
        // Found again at every press of Start: a folder removed or relinked since the last run is
        // made or told before the run, not when its report is written.
        downloads = ks::Paths::instance().findDownloadsAgain();
    } catch (const ks::FileSystemException& failure) {
        // The form has nothing to check, so Start stays usable: a press once the cause is gone runs.
        ks::read<ks::MyFormIsValidProvider>(context)->setValid(true);
        const QString reason = ks::SimpleRunnerText::of(context)->fileFailure(failure);
        tellFolderFailure(context,
                          KorvelShopDuplicatesReportText::of(context)->downloadsNotMade(
                              QString::fromStdString(failure.path()), reason));
        return false;
    }
    const std::string name = getExportFilename();
    const auto file = ks::withParent(name, downloads);
    try {
        // A folder that is there but takes no file (a read-only disk, no write permission) would
        // otherwise let the whole run go before its report fails. Tried as the report's write will
        // begin, since permission bits do not tell it (root, an immutable folder, a read-only mount).
        ks::checkFileCanBeCreated(ks::changeExtension(file, "log"));
    } catch (const ks::FileWriteException& failure) {
        ks::read<ks::MyFormIsValidProvider>(context)->setValid(true);
        const auto text = ks::SimpleRunnerText::of(context);
        const QString reason = text->fileFailure(failure.code(), QString::fromStdString(failure.reason()));
        tellFolderFailure(context,
                          KorvelShopDuplicatesReportText::of(context)->downloadsNotWritable(
                              QString::fromStdString(downloads.string()), reason));
        return false;
    }
    // Each validation hands over a new file; equal paths (two calls within one microsecond) must
    // still tell the listeners, as a new file would.
    if (this->file() == file)
        notifyListeners();
    else
        setFile(file);

    ks::read<ks::MyFormIsValidProvider>(context)->setValid(true);
    return ks::read<ks::MyFormIsValidProvider>(context)->valid();
}

std::string MyFormParametersProvider::getExportFilename() const
{
    return std::string("Korvel") + "_" + "shop_report" + "_" + ks::toPathSuitableString(ks::DateTime::now()) + ".txt";
}

} // namespace korvel
