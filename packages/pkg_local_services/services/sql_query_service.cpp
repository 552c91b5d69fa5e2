/*
 * Runs the SQL connector under mono as a child QProcess and decides, after a short watch of its
 * output, whether it is listening. isPresent must run first, since it fills the mono and connector
 * paths that launch uses. start hands off to launch, either directly or after stopThen ends an
 * earlier connector. launch schedules decide through after, and decide either completes the future
 * with the process id or -1, or first stops a connector whose output shows its port taken.
 * m_process is the connector that stop acts on; m_watched is the one whose output is still
 * buffered for decide.
 */
#include "pkg_local_services/services/sql_query_service.h"

#include "ks_platform/executable_lookup.h"
#include "ks_platform/process_exception.h"
#include "ks_platform/uncaught.h"
#include "pkg_local_services/exceptions/local_service_not_present_exception.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace ks
{
namespace
{

// An empty path and any filesystem error both count as no file.
bool fileExists(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

bool folderExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// Searching resumes after the inserted text, so that text is never rescanned: "a//b" becomes
// "a/b", and "a///b" becomes "a//b".
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Delivers one value and then ends the future, so anyone waiting on it sees the result as soon as
// it is finished.
void complete(QPromise<qint64>& promise, qint64 value)
{
    promise.addResult(value);
    promise.finish();
}

} // namespace

// Created on the first call; at program exit its destructor ends any connector still running.
SqlQueryService& SqlQueryService::instance()
{
    static SqlQueryService singleton;
    return singleton;
}

SqlQueryService::SqlQueryService(SqlQueryServiceOptions options)
    : m_options(std::move(options))
    , m_context(std::make_unique<QObject>())
{ }

SqlQueryService::~SqlQueryService()
{
    // Nothing may call back into the service while its connectors go down with it.
    for (QProcess* process : m_context->findChildren<QProcess*>()) {
        QObject::disconnect(process, nullptr, nullptr, nullptr);
        if (process->state() != QProcess::NotRunning) {
            // The destructor uses kill, not terminate, and waits at most one second, so shutdown
            // does not wait on the connector; the processes themselves are deleted when m_context
            // goes down after this body.
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

bool SqlQueryService::isPresent()
{
    // A cached answer, true or false, is returned without looking again.
    if (m_present)
        return *m_present;
    m_mono = findExecutable("mono", m_options.monoFolders).value_or("");
    // A missing mono is never cached, so the next call looks it up again after raising the install
    // hint.
    if (m_mono.empty())
        throw LocalServiceNotPresentException(
            "Go to 'https://www.mono-project.com' and follow the directions to install the Mono .NET framework.");
    // Once mono is found, a missing mono file or a missing connector file caches false.
    m_present = fileExists(m_mono);
    if (!*m_present)
        return false;
    // The connector path rests on findBinFolder, which reads the environment only when neither
    // candidate folder exists.
    m_connector = findBinFolder() + "/bin/macos/Quorvex.exe";
    m_present = fileExists(m_connector);
    return *m_present;
}

std::string SqlQueryService::findBinFolder() const
{
    // An empty executableFolder means the running application's directory, as Qt reports it.
    const std::string base = m_options.executableFolder.empty() ? QCoreApplication::applicationDirPath().toStdString()
                                                                : m_options.executableFolder;
    // The connector package installed beside the executable, then inside a macOS application
    // bundle (Contents/MacOS/<program> and Contents/Resources/).
    static const char* const candidates[] = {
        "assets/packages/pkg_sql_socket_connection",
        "../Resources/assets/packages/pkg_sql_socket_connection",
    };
    // "." marks that no candidate was found; base + "/" + candidate always contains a slash, so it
    // can never equal it.
    std::string folder = ".";
    for (const char* candidate : candidates) {
        // Joining may double a slash: base "/app/" gives "/app//assets/...", and collapsing the
        // pair makes it "/app/assets/...".
        const std::string path = replaceAll(base + "/" + candidate, "//", "/");
        if (folderExists(path)) {
            folder = path;
            break;
        }
    }
    if (folder == ".") {
        // The environment is read only when neither candidate exists, and an empty value counts as
        // unset.
        const char* configured = std::getenv("PKG_SQL_SOCKET_CONNECTION");
        // The working directory is wherever the program was started from: never look there.
        folder = configured && *configured ? configured : base;
    }
    // One trailing slash is dropped so the "/bin/macos/..." suffix added by isPresent does not
    // double it: "/opt/conn/" gives "/opt/conn/bin/macos/...".
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

QFuture<qint64> SqlQueryService::start()
{
    // The promise is shared because timer and signal callbacks complete it after start has
    // returned.
    auto promise = std::make_shared<QPromise<qint64>>();
    promise->start();
    // The future is taken before anything can finish the promise.
    QFuture<qint64> future = promise->future();
    // Two connectors would fight over one port: the earlier one goes first.
    if (m_process && m_process->state() != QProcess::NotRunning)
        stopThen([this, promise] { launch(promise); });
    else
        launch(promise);
    return future;
}

void SqlQueryService::launch(const std::shared_ptr<QPromise<qint64>>& promise)
{
    // The process is parented to m_context so the destructor finds it, and it is deleted with the
    // service if it is still alive then.
    auto* process = new QProcess(m_context.get());
    process->setProgram(QString::fromStdString(m_mono));
    // The arguments are the connector file and the fixed port. The mono and connector paths come
    // from isPresent, so it must have answered true first.
    process->setArguments({QString::fromStdString(m_connector), QString::number(port)});
    // Output buffered for an earlier start is dropped.
    m_buffer.clear();

    // One decoder per stream keeps a character split over two reads whole; malformed bytes
    // become replacement characters.
    auto reader = [this, process](QProcess::ProcessChannel channel) {
        // The decoder is held by shared_ptr because each reader is copied into two connections,
        // readyRead and finished, and both copies must share one decoder's state.
        auto decoder = std::make_shared<QStringDecoder>(QStringDecoder::Utf8);
        return [this, process, channel, decoder] {
            const QString text = decoder->decode(channel == QProcess::StandardOutput ? process->readAllStandardOutput()
                                                                                     : process->readAllStandardError());
            if (text.isEmpty())
                return;
            // Only the connector being decided on collects output; every piece is still echoed.
            if (m_watched == process)
                m_buffer += text;
            echo(text);
        };
    };
    const auto readOutput = reader(QProcess::StandardOutput);
    const auto readError = reader(QProcess::StandardError);
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, readOutput);
    QObject::connect(process, &QProcess::readyReadStandardError, process, readError);
    // Reading both streams on finished picks up output left unread at the end; the process then
    // deletes itself.
    QObject::connect(process, &QProcess::finished, process, [process, readOutput, readError] {
        readOutput();
        readError();
        process->deleteLater();
    });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [this, process, promise](QProcess::ProcessError error) {
            // Only a failed start is handled here; a crash or an exit later on is left to finished
            // and decide.
            if (error != QProcess::FailedToStart)
                return;
            if (m_process == process)
                m_process = nullptr;
            promise->setException(std::make_exception_ptr(
                ProcessException("Cannot run \"" + m_mono + "\": " + process->errorString().toStdString())));
            promise->finish();
            // Qt emits no finished signal for a process that never started, so this handler
            // deletes it.
            process->deleteLater();
        });

    // Both are set before start, so the errorOccurred handler can match the process even if start
    // fails at once.
    m_process = process;
    m_watched = process;
    // The QPointer becomes null if the process is deleted before the check, and decide treats that
    // as ended.
    after(m_options.startCheckDelay,
          [this, promise, watched = QPointer<QProcess>(process)] { decide(promise, watched); });
    // The connector's input is never written.
    process->start(QIODevice::ReadOnly);
}

void SqlQueryService::decide(const std::shared_ptr<QPromise<qint64>>& promise, const QPointer<QProcess>& process)
{
    QString output;
    // Output is taken only while this process is still watched; stopThen or a later launch may
    // already have moved the watch on.
    if (m_watched == process) {
        output = std::exchange(m_buffer, QString());
        m_watched = nullptr;
    }
    // The errorOccurred handler has already finished the promise with an exception.
    if (promise->future().isFinished())
        return; // it could not be started
    const bool current = process && m_process == process;
    if (!current || process->state() == QProcess::NotRunning) {
        // It has ended already (or a later start replaced it): nothing is listening.
        if (current)
            m_process = nullptr;
        complete(*promise, -1);
        return;
    }
    // Either text in the first output means the port was busy, for example because another process
    // already holds port 10980. The connector is then stopped, and the start answers -1 once
    // stopDelay has passed.
    if (output.contains(QLatin1String("Address already in use"))
        || output.contains(QLatin1String("System.Net.Sockets.SocketException"))) {
        stopThen([promise] { complete(*promise, -1); });
        return;
    }
    // Still running after startCheckDelay with no port error, so the start counts as successful.
    complete(*promise, process->processId());
}

QFuture<void> SqlQueryService::stop()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // When nothing is running, stopThen calls back at once and the returned future is already
    // finished.
    stopThen([promise] { promise->finish(); });
    return future;
}

void SqlQueryService::stopThen(std::function<void()> done)
{
    // m_process is cleared first, so a start during the stop delay launches a new connector
    // instead of stopping this one again.
    QPointer<QProcess> process = std::exchange(m_process, nullptr);
    if (m_watched == process) {
        m_watched = nullptr;
        m_buffer.clear();
    }
    // A connector that has ended is not signalled: its process id may belong to another by now.
    if (!process || process->state() == QProcess::NotRunning) {
        done();
        return;
    }
    // Its output is still shown until it has gone; it deletes itself then.
    process->terminate();
    // done runs after the fixed stopDelay, whether or not the connector has exited by then.
    after(m_options.stopDelay, std::move(done));
}

void SqlQueryService::after(std::chrono::milliseconds delay, std::function<void()> action)
{
    // Each wait gets a fresh id, so erasing one never removes another.
    const std::uint64_t id = m_nextWait++;
    m_waits[id] = m_options.timers(delay, guarded([this, id, action = std::move(action)] {
                                       // Dropping the handle inside its own callback is allowed; the callback outlives
                                       // it.
                                       m_waits.erase(id);
                                       // The handle is erased before the action, so m_waits holds
                                       // only the waits still pending.
                                       action();
                                   }));
}

void SqlQueryService::echo(const QString& text) const
{
    const std::string utf8 = text.toStdString();
    // Without a callback, each piece goes to standard output followed by endl, which also flushes,
    // so a piece that ends mid-line still gets its own line.
    if (m_options.echo)
        m_options.echo(utf8);
    else
        std::cout << utf8 << std::endl;
}

} // namespace ks
