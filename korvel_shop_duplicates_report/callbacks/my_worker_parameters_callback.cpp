/*
 * Turns the form at Start into the report's run parameters. It checks the form's type and fetches
 * the four shared services from the service locator. It then requires an output file and loads the
 * texts for the window's language. Finally it packs all of these with the base parameters into one
 * KorvelShopDuplicatesReportWorkerParameters.
 */
#include "korvel_shop_duplicates_report/callbacks/my_worker_parameters_callback.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/providers/my_form_parameters_provider.h"
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_core/exceptions/type_error.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/io/vertx_event_bus.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/type_name.h"

#include <QWidget>

namespace korvel
{

std::unique_ptr<ks::WorkerParameters>
myWorkerParametersCallback(QWidget* context, ks::FormParametersProvider& form, const ks::WorkerParameters& base)
{
    auto* myForm = dynamic_cast<MyFormParametersProvider*>(&form);
    if (!myForm)
        throw ks::TypeError("The form parameters are a " + ks::unqualifiedTypeName(typeid(form)) + ", not a "
                            + ks::typeName<MyFormParametersProvider>() + ".");

    // The services are fetched once for each Start and moved into the parameters, so each run
    // carries its own handles.
    const auto& locator = ks::ServiceLocator::instance();
    auto tessel = locator.get<ks::Tessel>();
    auto configuration = locator.get<ks::IConfiguration>();
    auto eventBus = locator.get<ks::VertxEventBus>();
    auto userModel = locator.get<ks::KSApiUserModel>();

    // This check runs before the texts are loaded, so a form without a file fails without reading
    // the context.
    if (!myForm->file())
        throw ks::Exception("The form holds no output file.");
    auto reportText = KorvelShopDuplicatesReportText::of(context);

    return std::make_unique<KorvelShopDuplicatesReportWorkerParameters>(
        base, std::move(tessel), std::move(configuration), std::move(eventBus), std::move(userModel), *myForm->file(),
        std::move(reportText));
}

} // namespace korvel
