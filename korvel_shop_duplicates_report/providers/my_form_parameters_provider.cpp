#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"

#include "pkg_core/extensions/date_time_extension.h"
#include "pkg_core/extensions/file_extension.h"
#include "pkg_core/filesystem/paths.h"
#include "pkg_simple_runner/providers/my_form_is_valid_provider.h"
#include "pkg_state_management/extensions/read_context.h"

#include "ks_platform/date_time.h"

#include <QWidget>

namespace korvel
{

bool MyFormParametersProvider::doValidate(QWidget* context)
{
    const std::string name = getExportFilename();
    const auto file = ks::withParent(name, ks::Paths::instance().downloads());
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
