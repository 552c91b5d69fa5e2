#pragma once

#include "ks_platform/logger.h"

#include <mutex>
#include <string>
#include <vector>

namespace ks::testing
{

// Collects every log record emitted while it lives, at the given root level (restored after).
class LogCapture
{
public:
    explicit LogCapture(Level rootLevel = Level::ALL);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogRecord> records() const;
    // The records of one logger, or of one level, as "LEVEL: message" lines.
    std::vector<std::string> lines(const std::string& loggerName) const;
    std::vector<LogRecord> recordsOf(const std::string& loggerName) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogRecord> m_records;
    Level m_previousLevel;
    Logger::ListenerId m_listener;
};

} // namespace ks::testing
