#pragma once

#include "pkg_simple_runner/vo/worker_parameters.h"

#include <filesystem>
#include <memory>

namespace ks
{
class IConfiguration;
class KSApiUserModel;
class Tessel;
class VertxEventBus;
} // namespace ks

namespace korvel
{

class KorvelShopDuplicatesReportText;

// The parameters of one report run: the only value that crosses from the window to the background
// worker. Every field is set at construction and never empty. The worker's copy (clone()) holds
// its own configuration, event-bus shell, user model and back-end object with the same values;
// only the send port still reaches the window.
class KorvelShopDuplicatesReportWorkerParameters : public ks::WorkerParameters
{
public:
    KorvelShopDuplicatesReportWorkerParameters(ks::SendPort sendPort,
                                               std::shared_ptr<const ks::SimpleRunnerText> text,
                                               std::shared_ptr<ks::Tessel> tessel,
                                               std::shared_ptr<ks::IConfiguration> configuration,
                                               std::shared_ptr<ks::VertxEventBus> eventBus,
                                               std::shared_ptr<ks::KSApiUserModel> userModel,
                                               std::filesystem::path file,
                                               std::shared_ptr<const KorvelShopDuplicatesReportText> reportText);
    // The base's send port and texts carried over unchanged, as the frame's parameters callback
    // must; the other fields as above.
    KorvelShopDuplicatesReportWorkerParameters(const ks::WorkerParameters& base,
                                               std::shared_ptr<ks::Tessel> tessel,
                                               std::shared_ptr<ks::IConfiguration> configuration,
                                               std::shared_ptr<ks::VertxEventBus> eventBus,
                                               std::shared_ptr<ks::KSApiUserModel> userModel,
                                               std::filesystem::path file,
                                               std::shared_ptr<const KorvelShopDuplicatesReportText> reportText);
    ~KorvelShopDuplicatesReportWorkerParameters() override;

    const std::shared_ptr<ks::Tessel>& tessel() const { return m_tessel; }
    const std::shared_ptr<ks::IConfiguration>& configuration() const { return m_configuration; }
    const std::shared_ptr<ks::VertxEventBus>& eventBus() const { return m_eventBus; }
    const std::shared_ptr<ks::KSApiUserModel>& userModel() const { return m_userModel; }
    // The output file that the form fixed at Start.
    const std::filesystem::path& file() const { return m_file; }
    const KorvelShopDuplicatesReportText& reportText() const { return *m_reportText; }

    std::unique_ptr<ks::WorkerParameters> clone() const override;

private:
    // The deep copy behind clone().
    KorvelShopDuplicatesReportWorkerParameters(const KorvelShopDuplicatesReportWorkerParameters& other);

    std::shared_ptr<ks::Tessel> m_tessel;
    std::shared_ptr<ks::IConfiguration> m_configuration;
    std::shared_ptr<ks::VertxEventBus> m_eventBus;
    std::shared_ptr<ks::KSApiUserModel> m_userModel;
    std::filesystem::path m_file;
    std::shared_ptr<const KorvelShopDuplicatesReportText> m_reportText;
};

} // namespace korvel
