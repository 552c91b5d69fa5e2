/*
 * Holds the process-wide logging state behind Logger's static functions: a registry of named
 * loggers and listeners guarded by one mutex, and atomics for the root level and the record
 * sequence. log filters against the root level, builds a redacted LogRecord, copies the listener
 * pointer under the lock and calls each listener after releasing it.
 */
#include "ks_platform/logger.h"

#include "ks_platform/exception.h"
#include "ks_platform/secrets.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ks
{
namespace
{

struct Registry
{
    std::mutex mutex;
    // The transparent std::less<> lets get find a string_view name without building a string
    // first.
    std::map<std::string, std::unique_ptr<Logger>, std::less<>> loggers;
    // Copy-on-write, so emitting never holds the lock while listeners run.
    std::shared_ptr<const std::vector<std::pair<Logger::ListenerId, Logger::Listener>>> listeners
        = std::make_shared<std::vector<std::pair<Logger::ListenerId, Logger::Listener>>>();
    Logger::ListenerId nextId = 1;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::atomic<int> g_rootLevel{Level::INFO.value};
std::atomic<std::uint64_t> g_sequence{0};

// Maps a stored value back to its named level; any other value, say 850 from a custom Level, comes
// back as {"LEVEL", 850}.
Level levelFor(int value)
{
    for (const Level& level : {Level::ALL, Level::FINEST, Level::FINER, Level::FINE, Level::CONFIG, Level::INFO,
                               Level::WARNING, Level::SEVERE, Level::SHOUT, Level::OFF}) {
        if (level.value == value)
            return level;
    }
    return Level{"LEVEL", value};
}

} // namespace

Logger::Logger(std::string name)
    : m_name(std::move(name))
{ }

Logger& Logger::get(std::string_view name)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.loggers.find(name);
    if (it == reg.loggers.end())
        it = reg.loggers.emplace(std::string(name), std::make_unique<Logger>(std::string(name))).first;
    return *it->second;
}

Logger& Logger::root()
{
    return get("");
}

Level Logger::rootLevel()
{
    return levelFor(g_rootLevel.load());
}

void Logger::setRootLevel(Level level)
{
    g_rootLevel.store(level.value);
}

Logger::ListenerId Logger::listen(Listener listener)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    // The list is copied, extended and swapped in whole, so a log call already holding the old
    // snapshot does not call the new listener for its record.
    auto next = std::make_shared<std::vector<std::pair<ListenerId, Listener>>>(*reg.listeners);
    const ListenerId id = reg.nextId++;
    next->emplace_back(id, std::move(listener));
    reg.listeners = std::move(next);
    return id;
}

void Logger::unlisten(ListenerId id)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto next = std::make_shared<std::vector<std::pair<ListenerId, Listener>>>(*reg.listeners);
    std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
    reg.listeners = std::move(next);
}

bool Logger::isLoggable(Level level) const
{
    // Only the root level counts, never the logger's name: with the root at INFO (800), FINE (500)
    // is dropped everywhere.
    return level.value >= g_rootLevel.load();
}

void Logger::log(Level level, std::string_view message, std::exception_ptr error, std::string stackTrace) const
{
    if (!isLoggable(level))
        return;
    // No listener ever sees a secret: not in the message, nor in the failure's text or trace.
    LogRecord record{level,
                     Secrets::redact(std::string(message)),
                     m_name,
                     std::chrono::system_clock::now(),
                     g_sequence.fetch_add(1),
                     error,
                     error ? Secrets::redact(describeException(error)) : std::string(),
                     Secrets::redact(std::move(stackTrace))};
    // Listeners run after the lock is released, so a listener may log, listen or unlisten without
    // deadlocking on the mutex. If one throws, the rest are skipped and the exception leaves log.
    std::shared_ptr<const std::vector<std::pair<ListenerId, Listener>>> listeners;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        listeners = reg.listeners;
    }
    for (const auto& [id, listener] : *listeners)
        listener(record);
}

std::string describeException(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        // Rethrowing is how the held type is found; ks::Exception is caught first, so its
        // toString() is used.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace ks
