#pragma once

#include "pkg_local_services/interfaces/abstract_service.h"

#include "pkg_rate_limit/timer_factory.h"

#include <QFuture>
#include <QPointer>
#include <QProcess>
#include <QPromise>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ks
{

// What a test may change about the SQL helper service; the defaults are the product's.
struct SqlQueryServiceOptions
{
    // Where mono is looked for, in order.
    std::vector<std::string> monoFolders{"/usr/local/bin", "/opt/homebrew/bin",
                                         "/Library/Frameworks/Mono.framework/Versions/Current/Commands/"};
    // The folder of this program's executable; the application's own when empty.
    std::string executableFolder;
    // How long the connector's first output is watched before the start is decided.
    std::chrono::milliseconds startCheckDelay{2000};
    // How long a stop waits after signalling the connector, so that its port is free again.
    std::chrono::milliseconds stopDelay{2000};
    // Receives each decoded piece of the connector's output (this program's standard output, one
    // line per piece, when empty).
    std::function<void(const std::string&)> echo;
    // The clock of both waits.
    TimerFactory timers = qtTimerFactory();
};

// Runs the SQL connector (Quorvex.exe under mono, on port 10980) as a child process while the
// application needs it. Lives on the user-interface thread; start and stop are steps of its event
// loop.
class SqlQueryService : public AbstractService
{
public:
    static constexpr int port = 10980;

    // The process's own service, made on first use.
    static SqlQueryService& instance();

    explicit SqlQueryService(SqlQueryServiceOptions options = {});
    // Ends a connector that is still running with the service.
    ~SqlQueryService() override;
    SqlQueryService(const SqlQueryService&) = delete;
    SqlQueryService& operator=(const SqlQueryService&) = delete;

    // Mono missing raises its install hint; mono or the connector file missing answers false.
    bool isPresent() override;

    // Starts the connector found by isPresent and watches its output for a while. Completes with
    // its process id, or -1 when it did not start: its port was taken (it is stopped again) or it
    // had already ended. A connector still running from an earlier start is stopped first. Fails
    // with ProcessException when mono cannot be started.
    QFuture<qint64> start();
    // Signals the running connector to end and waits for its port to come free; completes at once
    // when no connector of this service is running.
    QFuture<void> stop();

    const std::string& monoPath() const { return m_mono; }
    const std::string& connectorPath() const { return m_connector; }

private:
    std::string findBinFolder() const;
    void launch(const std::shared_ptr<QPromise<qint64>>& promise);
    void decide(const std::shared_ptr<QPromise<qint64>>& promise, const QPointer<QProcess>& process);
    void stopThen(std::function<void()> done);
    // Calls `action` after `delay`, unless the service has ended by then.
    void after(std::chrono::milliseconds delay, std::function<void()> action);
    void echo(const QString& text) const;

    SqlQueryServiceOptions m_options;
    std::optional<bool> m_present;
    std::string m_mono;
    std::string m_connector;
    // Parent of the connector processes: they end with the service.
    std::unique_ptr<QObject> m_context;
    // The waits under way; they end with the service.
    std::map<std::uint64_t, std::unique_ptr<TimerHandle>> m_waits;
    std::uint64_t m_nextWait = 0;
    QPointer<QProcess> m_process;
    // The connector whose start is being decided, and its output so far; nothing is kept after the
    // decision, however long the connector runs and writes.
    QPointer<QProcess> m_watched;
    QString m_buffer;
};

} // namespace ks
