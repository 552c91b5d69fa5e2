#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace ks
{

// A logging level: a name and a value; a record passes when its value reaches the root level.
struct Level
{
    std::string_view name;
    int value = 0;

    friend constexpr bool operator==(const Level& a, const Level& b) { return a.value == b.value; }
    friend constexpr auto operator<=>(const Level& a, const Level& b) { return a.value <=> b.value; }

    static const Level ALL;
    static const Level FINEST;
    static const Level FINER;
    static const Level FINE;
    static const Level CONFIG;
    static const Level INFO;
    static const Level WARNING;
    static const Level SEVERE;
    static const Level SHOUT;
    static const Level OFF;
};

inline constexpr Level Level::ALL{"ALL", 0};
inline constexpr Level Level::FINEST{"FINEST", 300};
inline constexpr Level Level::FINER{"FINER", 400};
inline constexpr Level Level::FINE{"FINE", 500};
inline constexpr Level Level::CONFIG{"CONFIG", 700};
inline constexpr Level Level::INFO{"INFO", 800};
inline constexpr Level Level::WARNING{"WARNING", 900};
inline constexpr Level Level::SEVERE{"SEVERE", 1000};
inline constexpr Level Level::SHOUT{"SHOUT", 1200};
inline constexpr Level Level::OFF{"OFF", 2000};

struct LogRecord
{
    Level level;
    std::string message;
    std::string loggerName;
    std::chrono::system_clock::time_point time;
    std::uint64_t sequenceNumber = 0;
    // The failure attached to the record, if any, and its text form and stack trace.
    std::exception_ptr error;
    std::string errorText;
    std::string stackTrace;
};

// A named logger. Loggers live for the whole process; `get` hands out the same object for a name.
// There is one process-wide root level and one stream of records: listeners are called
// synchronously on the emitting thread.
class Logger
{
public:
    using Listener = std::function<void(const LogRecord&)>;
    using ListenerId = std::uint64_t;

    static Logger& get(std::string_view name);
    static Logger& root();

    static Level rootLevel();
    static void setRootLevel(Level level);

    static ListenerId listen(Listener listener);
    static void unlisten(ListenerId id);

    const std::string& name() const { return m_name; }
    bool isLoggable(Level level) const;

    void
    log(Level level, std::string_view message, std::exception_ptr error = nullptr, std::string stackTrace = {}) const;
    void finest(std::string_view message) const { log(Level::FINEST, message); }
    void finer(std::string_view message) const { log(Level::FINER, message); }
    void fine(std::string_view message) const { log(Level::FINE, message); }
    void config(std::string_view message) const { log(Level::CONFIG, message); }
    void info(std::string_view message) const { log(Level::INFO, message); }
    void warning(std::string_view message) const { log(Level::WARNING, message); }
    void severe(std::string_view message, std::exception_ptr error = nullptr, std::string stackTrace = {}) const
    {
        log(Level::SEVERE, message, error, std::move(stackTrace));
    }

    explicit Logger(std::string name);

private:
    std::string m_name;
};

// The text form of a failure held in an exception_ptr, the one way failures become text: toString()
// for the kit's exceptions (ks::Exception), what() for any other std::exception, a fixed text for
// anything else, and the empty text for none.
std::string describeException(const std::exception_ptr& error);

} // namespace ks
