/*
 * Builds log entries: a new one gets a fresh time-based id and the clock's current time as text,
 * and a restored one keeps the stored id and time.
 */
#include "pkg_core_ui/vo/ks_log_info.h"

#include "ks_platform/clock.h"
#include "ks_platform/uuid.h"

namespace ks
{

KSLogInfo::KSLogInfo(ErrorSeverity severity, std::string message, bool bold)
    : m_id(uuidV1())
    , m_time(formatTimestamp(Clock::currentMillisecondsSinceEpoch()))
    , m_message(std::move(message))
    , m_severity(severity)
    , m_bold(bold)
{ }

KSLogInfo::KSLogInfo(std::string id, std::string time, std::string message, ErrorSeverity severity, bool bold)
    : m_id(std::move(id))
    , m_time(std::move(time))
    , m_message(std::move(message))
    , m_severity(severity)
    , m_bold(bold)
{ }

std::string KSLogInfo::toString() const
{
    return m_time + "  " + m_message;
}

} // namespace ks
