/*
 * Captures log records while the object lives. The constructor saves the root level, sets a new
 * one, and registers a listener that appends each record under the mutex. The destructor
 * unregisters the listener before restoring the level. Readers copy the records under the lock and
 * then filter them by logger name.
 */
#include "ks_testing/log_capture.h"

namespace ks::testing
{

LogCapture::LogCapture(Level rootLevel)
    : m_previousLevel(Logger::rootLevel())
{
    Logger::setRootLevel(rootLevel);
    // The listener captures `this`, so it must be unregistered before the object goes, which the
    // destructor does first.
    m_listener = Logger::listen([this](const LogRecord& record) {
        std::lock_guard lock(m_mutex);
        m_records.push_back(record);
    });
}

LogCapture::~LogCapture()
{
    Logger::unlisten(m_listener);
    Logger::setRootLevel(m_previousLevel);
}

std::vector<LogRecord> LogCapture::records() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so callers can iterate without holding the lock.
    return m_records;
}

std::vector<LogRecord> LogCapture::recordsOf(const std::string& loggerName) const
{
    std::vector<LogRecord> result;
    for (const auto& record : records()) {
        if (record.loggerName == loggerName)
            result.push_back(record);
    }
    return result;
}

std::vector<std::string> LogCapture::lines(const std::string& loggerName) const
{
    std::vector<std::string> result;
    for (const auto& record : recordsOf(loggerName))
        result.push_back(std::string(record.level.name) + ": " + record.message);
    return result;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

} // namespace ks::testing
