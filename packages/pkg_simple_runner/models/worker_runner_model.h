#pragma once

#include "pkg_simple_runner/vo/bread_crumb_item.h"

#include "pkg_core_ui/vo/ks_log_info.h"
#include "pkg_state_management/ks_change_notifier.h"

#include <optional>
#include <string>
#include <vector>

namespace ks
{

class KSBuildVersion;
class KSLogViewerStore;

// What the worker runner shows: the process-wide log and step trail, and whether the last run
// failed (aborting). A new model (a new runner page) shows the same log and trail.
// User-interface thread only.
class WorkerRunnerModel : public KSChangeNotifier
{
    Q_OBJECT

public:
    // Package name and version from the build version (the version is the last blank-separated
    // word of its version text); none without one.
    explicit WorkerRunnerModel(const KSBuildVersion* buildVersion = nullptr);

    // The one log of the process, shared by every model and the log viewer; made on first use.
    static KSLogViewerStore& store();
    // The one step trail of the process, empty at first.
    static const std::vector<BreadCrumbItem>& crumbs();

    const std::optional<std::string>& packageName() const { return m_packageName; }
    const std::optional<std::string>& version() const { return m_version; }

    bool aborting() const { return m_aborting; }
    // Stores and notifies only when the value changes.
    void setAborting(bool aborting);

    // Aborting off (without a notification of its own), the log and the trail emptied, notify.
    void clear();
    // The entry goes to the log store; the model itself does not notify.
    void addLogInfo(const KSLogInfo& entry);
    // Appends a step to the trail and notifies.
    void addCrumb(const BreadCrumbItem& crumb);

    // "<package>/<version>/<user>@<host> (macos)", "--" for a missing package, version or user.
    std::string logHeader() const;

private:
    std::optional<std::string> m_packageName;
    std::optional<std::string> m_version;
    bool m_aborting = false;
};

} // namespace ks
