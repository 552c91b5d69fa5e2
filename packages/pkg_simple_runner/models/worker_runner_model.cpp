/*
 * Holds the worker runner's package name, version and aborting flag. The log store and the step
 * trail are function-local statics shared by every model in the process. clear and addCrumb change
 * that shared state but notify only the model they are called on.
 */
#include "pkg_simple_runner/models/worker_runner_model.h"

#include "pkg_core/vo/ks_build_version.h"
#include "pkg_core_ui/flux/ks_log_viewer_store.h"
#include "pkg_core_ui/utils/platform_util.h"

#include <sstream>

namespace ks
{
namespace
{

std::vector<BreadCrumbItem>& trail()
{
    // Created on the first call and kept until exit; every model reads and writes this one vector.
    static std::vector<BreadCrumbItem> crumbs;
    return crumbs;
}

std::optional<std::string> lastWord(const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    std::optional<std::string> last;
    // Extraction with >> skips whitespace, so "Release 1.2.3" yields "1.2.3", and text with only
    // blanks yields no value.
    while (words >> word)
        last = word;
    return last;
}

} // namespace

WorkerRunnerModel::WorkerRunnerModel(const KSBuildVersion* buildVersion)
{
    if (buildVersion) {
        m_packageName = buildVersion->name();
        m_version = lastWord(buildVersion->version());
    }
}

KSLogViewerStore& WorkerRunnerModel::store()
{
    // Kept for the life of the process: its timers and action listeners must not be torn down
    // after the application object at exit.
    static auto* const store = new KSLogViewerStore();
    return *store;
}

const std::vector<BreadCrumbItem>& WorkerRunnerModel::crumbs()
{
    return trail();
}

void WorkerRunnerModel::setAborting(bool aborting)
{
    if (aborting == m_aborting)
        return;
    m_aborting = aborting;
    notifyListeners();
}

void WorkerRunnerModel::clear()
{
    m_aborting = false;
    store().actions().clear();
    trail().clear();
    notifyListeners();
}

void WorkerRunnerModel::addLogInfo(const KSLogInfo& entry)
{
    store().actions().add(entry);
}

void WorkerRunnerModel::addCrumb(const BreadCrumbItem& crumb)
{
    trail().push_back(crumb);
    notifyListeners();
}

std::string WorkerRunnerModel::logHeader() const
{
    const auto& user = PlatformUtil::username();
    // With no build version and no user name, this gives "--/--/--@<host> (macos)".
    return m_packageName.value_or("--") + "/" + m_version.value_or("--") + "/" + user.value_or("--") + "@"
        + PlatformUtil::localHostname() + " (macos)";
}

} // namespace ks
