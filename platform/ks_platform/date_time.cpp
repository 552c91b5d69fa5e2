/*
 * DateTime keeps a microsecond time point and a UTC flag. Calendar fields go in through std::tm,
 * with mktime for local time and timegm for UTC. fields() goes back through gmtime_r or
 * localtime_r, and toIso8601String formats those fields.
 */
#include "ks_platform/date_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ks
{
namespace
{

using std::chrono::microseconds;

std::tm calendar(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0; a tm_isdst of -1 leaves it to mktime
    // whether daylight saving applies.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return tm;
}

DateTime::TimePoint fromSeconds(std::time_t seconds, int millisecond, int microsecond)
{
    // Milliseconds and microseconds are added on unchecked: 10 s, 250 ms, 7 µs gives 10'250'007
    // µs, and a millisecond of 1500 adds 1.5 s.
    return DateTime::TimePoint(microseconds(static_cast<std::int64_t>(seconds) * 1'000'000
                                            + static_cast<std::int64_t>(millisecond) * 1000 + microsecond));
}

std::string yearText(int year)
{
    char buffer[16];
    // Years 0 to 9999 get four digits; others get a sign and six digits: -1 becomes "-000001",
    // 12345 becomes "+012345".
    if (year >= 0 && year <= 9999)
        std::snprintf(buffer, sizeof buffer, "%04d", year);
    else
        std::snprintf(buffer, sizeof buffer, "%c%06d", year < 0 ? '-' : '+', std::abs(year));
    return buffer;
}

} // namespace

DateTime::DateTime(TimePoint time, bool isUtc)
    : m_time(time)
    , m_isUtc(isUtc)
{ }

DateTime DateTime::now()
{
    return DateTime(Clock::now());
}

DateTime DateTime::fromMillisecondsSinceEpoch(std::int64_t milliseconds, bool isUtc)
{
    return DateTime(TimePoint(std::chrono::milliseconds(milliseconds)), isUtc);
}

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t microseconds, bool isUtc)
{
    return DateTime(TimePoint(std::chrono::microseconds(microseconds)), isUtc);
}

DateTime
DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond)
{
    std::tm tm = calendar(year, month, day, hour, minute, second);
    return DateTime(fromSeconds(std::mktime(&tm), millisecond, microsecond), false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond)
{
    std::tm tm = calendar(year, month, day, hour, minute, second);
    // timegm reads the fields as UTC, with no time zone or daylight saving applied.
    return DateTime(fromSeconds(timegm(&tm), millisecond, microsecond), true);
}

std::int64_t DateTime::millisecondsSinceEpoch() const
{
    return std::chrono::floor<std::chrono::milliseconds>(m_time).time_since_epoch().count();
}

DateTime::Fields DateTime::fields() const
{
    const auto seconds = std::chrono::floor<std::chrono::seconds>(m_time);
    // Flooring makes the fraction non-negative: -1.5 s floors to -2 s with a fraction of 500000,
    // so the fields show the earlier second plus 500 ms.
    const auto fraction = (m_time - seconds).count(); // 0 to 999999, also before the epoch
    const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm tm{};
    if (m_isUtc)
        gmtime_r(&t, &tm);
    else
        localtime_r(&t, &tm);
    // The fraction splits into milliseconds and microseconds: 123456 gives 123 and 456.
    return Fields{tm.tm_year + 1900,
                  tm.tm_mon + 1,
                  tm.tm_mday,
                  tm.tm_hour,
                  tm.tm_min,
                  tm.tm_sec,
                  static_cast<int>(fraction / 1000),
                  static_cast<int>(fraction % 1000)};
}

std::string DateTime::toIso8601String() const
{
    const Fields f = fields();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "-%02d-%02dT%02d:%02d:%02d.%03d", f.month, f.day, f.hour, f.minute, f.second,
                  f.millisecond);
    std::string text = yearText(f.year) + buffer;
    // The microsecond digits follow the milliseconds only when they are non-zero, so ".123"
    // becomes ".123456" just when needed.
    if (f.microsecond != 0) {
        std::snprintf(buffer, sizeof buffer, "%03d", f.microsecond);
        text += buffer;
    }
    // Only UTC values get "Z"; local times carry no offset.
    if (m_isUtc)
        text += 'Z';
    return text;
}

} // namespace ks
