/*
 * Builds and deep-copies the parameters handed to the report's background worker. Both public
 * constructors pass through the one that takes a ks::WorkerParameters base. That constructor
 * throws ks::Exception on a null back-end object, configuration, event bus, user model or report
 * text, and on an empty file path. The private copy constructor, used by clone(), gives the copy a
 * fresh Tessel and clones of the configuration, event bus and user model, while the file and
 * report text are carried over as they are.
 */
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"

#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/io/vertx_event_bus.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "ks_platform/exception.h"

namespace korvel
{
namespace
{

// Passes a non-null pointer through unchanged so the check fits inside a member initializer; a
// null one throws ks::Exception whose message ends with the field name, for example a null
// eventBus ends in eventBus.
template <class T>
std::shared_ptr<T> required(std::shared_ptr<T> value, const char* field)
{
    if (!value)
        throw ks::Exception(std::string("KorvelShopDuplicatesReportWorkerParameters needs its ") + field);
    return value;
}

} // namespace

// Wraps the send port and text into a ks::WorkerParameters and delegates, so every field check
// lives in the constructor below.
KorvelShopDuplicatesReportWorkerParameters::KorvelShopDuplicatesReportWorkerParameters(
    ks::SendPort sendPort,
    std::shared_ptr<const ks::SimpleRunnerText> text,
    std::shared_ptr<ks::Tessel> tessel,
    std::shared_ptr<ks::IConfiguration> configuration,
    std::shared_ptr<ks::VertxEventBus> eventBus,
    std::shared_ptr<ks::KSApiUserModel> userModel,
    std::filesystem::path file,
    std::shared_ptr<const KorvelShopDuplicatesReportText> reportText)
    : KorvelShopDuplicatesReportWorkerParameters(ks::WorkerParameters(std::move(sendPort), std::move(text)),
                                                 std::move(tessel),
                                                 std::move(configuration),
                                                 std::move(eventBus),
                                                 std::move(userModel),
                                                 std::move(file),
                                                 std::move(reportText))
{ }

// Members are initialised in declaration order, so the checks run tessel, configuration, eventBus,
// userModel and then reportText, and only the first null one is reported. The file is checked in
// the body, after all the pointer checks have passed.
KorvelShopDuplicatesReportWorkerParameters::KorvelShopDuplicatesReportWorkerParameters(
    const ks::WorkerParameters& base,
    std::shared_ptr<ks::Tessel> tessel,
    std::shared_ptr<ks::IConfiguration> configuration,
    std::shared_ptr<ks::VertxEventBus> eventBus,
    std::shared_ptr<ks::KSApiUserModel> userModel,
    std::filesystem::path file,
    std::shared_ptr<const KorvelShopDuplicatesReportText> reportText)
    : WorkerParameters(base)
    , m_tessel(required(std::move(tessel), "tessel"))
    , m_configuration(required(std::move(configuration), "configuration"))
    , m_eventBus(required(std::move(eventBus), "eventBus"))
    , m_userModel(required(std::move(userModel), "userModel"))
    , m_file(std::move(file))
    , m_reportText(required(std::move(reportText), "reportText"))
{
    // required() handles only pointers, so an empty path is checked here once every member is set.
    if (m_file.empty())
        throw ks::Exception("KorvelShopDuplicatesReportWorkerParameters needs its file");
}

// Relies on the source having passed construction: its configuration, event bus and user model are
// dereferenced and cloned with no null checks.
KorvelShopDuplicatesReportWorkerParameters::KorvelShopDuplicatesReportWorkerParameters(
    const KorvelShopDuplicatesReportWorkerParameters& other)
    : WorkerParameters(other)
    // The back-end object holds no state: a new one hands out the worker thread's own persisters.
    , m_tessel(std::make_shared<ks::Tessel>())
    , m_configuration(other.m_configuration->clone())
    , m_eventBus(other.m_eventBus->clone())
    , m_userModel(other.m_userModel->clone())
    , m_file(other.m_file)
    // Texts hold no state and never change: the copy may share them.
    , m_reportText(other.m_reportText)
{ }

KorvelShopDuplicatesReportWorkerParameters::~KorvelShopDuplicatesReportWorkerParameters() = default;

// The new object is owned only by the returned pointer; callers reach the derived accessors
// through a dynamic_cast.
std::unique_ptr<ks::WorkerParameters> KorvelShopDuplicatesReportWorkerParameters::clone() const
{
    return std::unique_ptr<ks::WorkerParameters>(new KorvelShopDuplicatesReportWorkerParameters(*this));
}

} // namespace korvel
