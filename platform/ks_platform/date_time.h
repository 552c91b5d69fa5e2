#pragma once

#include "ks_platform/clock.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace ks
{

// A moment at microsecond precision, read either in the local time zone or in UTC. The calendar
// fields (year() ... microsecond()) are those of the local time zone unless isUtc().
class DateTime
{
public:
    using TimePoint = Clock::TimePoint;

    // The epoch, local.
    DateTime() = default;
    explicit DateTime(TimePoint time, bool isUtc = false);

    // The clock's current time, local.
    static DateTime now();
    static DateTime fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc = false);
    static DateTime fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc = false);
    // From calendar fields; fields beyond their range carry over (month 13 is January of the next
    // year). A local time that a clock change skips is moved as the C library moves it.
    static DateTime local(int year,
                          int month,
                          int day,
                          int hour = 0,
                          int minute = 0,
                          int second = 0,
                          int millisecond = 0,
                          int microsecond = 0);
    static DateTime utc(int year,
                        int month,
                        int day,
                        int hour = 0,
                        int minute = 0,
                        int second = 0,
                        int millisecond = 0,
                        int microsecond = 0);

    TimePoint timePoint() const { return m_time; }
    bool isUtc() const { return m_isUtc; }
    std::int64_t millisecondsSinceEpoch() const;
    std::int64_t microsecondsSinceEpoch() const { return m_time.time_since_epoch().count(); }
    DateTime toUtc() const { return DateTime(m_time, true); }
    DateTime toLocal() const { return DateTime(m_time, false); }

    int year() const { return fields().year; }
    int month() const { return fields().month; }
    int day() const { return fields().day; }
    int hour() const { return fields().hour; }
    int minute() const { return fields().minute; }
    int second() const { return fields().second; }
    int millisecond() const { return fields().millisecond; }
    // 0 to 999: the microseconds within the millisecond.
    int microsecond() const { return fields().microsecond; }

    // yyyy-mm-ddThh:mm:ss.mmm, then three more digits only when microsecond() is not 0, then "Z"
    // when isUtc(). Years outside 0..9999 are written with a sign and six digits.
    std::string toIso8601String() const;

    friend bool operator==(const DateTime& a, const DateTime& b) = default;

private:
    struct Fields
    {
        int year, month, day, hour, minute, second, millisecond, microsecond;
    };
    Fields fields() const;

    TimePoint m_time{};
    bool m_isUtc = false;
};

} // namespace ks
