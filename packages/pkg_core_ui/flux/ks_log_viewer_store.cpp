#include "pkg_core_ui/flux/ks_log_viewer_store.h"

#include "pkg_core_ui/extensions/ks_flux_store_trigger_extension.h"

#include "pkg_core/exceptions/range_error.h"
#include "pkg_rate_limit/ks_throttler.h"

#include "ks_platform_qt/write_file_whole.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ks
{
namespace
{

std::vector<KSLogInfo> withSeverity(const std::vector<KSLogInfo>& entries, ErrorSeverity severity)
{
    std::vector<KSLogInfo> result;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(result),
                 [severity](const KSLogInfo& entry) { return entry.severity() == severity; });
    return result;
}

bool anyWithSeverity(const std::vector<KSLogInfo>& entries, ErrorSeverity severity)
{
    return std::any_of(entries.begin(), entries.end(),
                       [severity](const KSLogInfo& entry) { return entry.severity() == severity; });
}

} // namespace

KSLogViewerStore::KSLogViewerStore(TimerFactory timers)
    : KSStore(KSThrottler<KSStore*>(std::move(timers)))
{
    triggerOnActionV2(*this, m_actions.add, [this](const KSLogInfo& entry) { doAdd(entry); });
    triggerOnActionV2(*this, m_actions.clear, [this] { doClear(); });
}

void KSLogViewerStore::doAdd(const KSLogInfo& entry)
{
    m_entries.push_back(entry);
}

void KSLogViewerStore::doClear()
{
    m_entries.clear();
}

bool KSLogViewerStore::hasErrors() const
{
    return anyWithSeverity(m_entries, ErrorSeverity::error);
}

bool KSLogViewerStore::hasWarnings() const
{
    return anyWithSeverity(m_entries, ErrorSeverity::warning);
}

std::vector<KSLogInfo> KSLogViewerStore::errors() const
{
    return withSeverity(m_entries, ErrorSeverity::error);
}

std::vector<KSLogInfo> KSLogViewerStore::warnings() const
{
    return withSeverity(m_entries, ErrorSeverity::warning);
}

std::vector<KSLogInfo> KSLogViewerStore::fetchAll(double max) const
{
    if (std::isnan(max) || max < 0) {
        std::ostringstream value;
        value << max;
        throw RangeError("fetchAll: the number of entries must not be negative: " + value.str());
    }
    if (max >= static_cast<double>(m_entries.size()))
        return m_entries;
    const auto count = static_cast<std::ptrdiff_t>(std::trunc(max));
    return std::vector<KSLogInfo>(m_entries.end() - count, m_entries.end());
}

void KSLogViewerStore::writeToFile(const std::filesystem::path& file) const
{
    std::string report;
    for (const KSLogInfo& entry : m_entries) {
        report += entry.toString();
        report += '\n';
    }
    writeFileWhole(file, report);
}

} // namespace ks
