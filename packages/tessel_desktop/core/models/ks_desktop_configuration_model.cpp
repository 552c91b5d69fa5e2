/*
 * Loads the customer's desktop configuration JSON on the thread pool and hands it to listeners.
 * loadConfig normalises the name and skips a name that is already current. Otherwise it bumps a
 * load serial and counts a pending load, then runAsync reads and parses the asset and passes the
 * result to onLoaded. onLoaded drops results from a disposed model or with an old serial. On
 * failure it falls back to the default name; on success it replaces the configuration and
 * notifies. m_configurationName, m_loadSerial and m_pendingLoads tie the two halves together.
 */
#include "tessel_desktop/core/models/ks_desktop_configuration_model.h"

#include "ks_platform_qt/run_async.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <QFile>

namespace ks
{
namespace
{

// The configuration before any load succeeds, and the one kept if every load fails: empty public
// and private sections plus an empty filetypes list.
JsonObject initialConfiguration()
{
    const JsonObject::Json sections = {
        {"header", JsonObject::Json::array()},
        {"desktop", JsonObject::Json::array()},
        {"footer", JsonObject::Json::array()},
    };
    return JsonObject::fromMap({{"public", sections}, {"private", sections}, {"filetypes", JsonObject::Json::array()}});
}

// The name comes from the back-end: it must stay one file name inside the configuration folder.
bool isAssetName(const QString& name)
{
    // Rejects path separators, NUL and the dot names, so "a/../korvel" and "../default_config"
    // both fail on the '/'.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

JsonObject decodeConfiguration(const QByteArray& bytes)
{
    // Malformed bytes such as "<html>error</html>" throw here, and the error reaches onLoaded like
    // a missing asset.
    auto json = JsonObject::Json::parse(bytes.begin(), bytes.end());
    // Valid JSON that is not an object, such as "[1,2]" or "\"text\"", is refused too.
    if (!json.is_object())
        throw Exception("The desktop configuration is no JSON object.");
    return JsonObject::fromMap(std::move(json));
}

} // namespace

const QString KSDesktopConfigurationModel::kDefaultConfig = QStringLiteral("default_config");

KSDesktopConfigurationModel::KSDesktopConfigurationModel(QObject* parent)
    : KSDesktopConfigurationModel(&KSDesktopConfigurationModel::readEmbeddedAsset, parent)
{ }

KSDesktopConfigurationModel::KSDesktopConfigurationModel(AssetReader reader, QObject* parent)
    : ChangeNotifier(parent)
    , m_reader(std::move(reader))
    , m_configuration(initialConfiguration())
{ }

const Logger& KSDesktopConfigurationModel::logger()
{
    return Logger::get("KSDesktopConfigurationModel");
}

QString KSDesktopConfigurationModel::assetPath(const QString& name)
{
    return QStringLiteral("assets/configuration/desktop/") + name + QStringLiteral(".json");
}

QString KSDesktopConfigurationModel::normalizeName(const QString& customerName)
{
    QString name = customerName;
    return name.replace(QLatin1Char(' '), QLatin1Char('_')).toLower();
}

QByteArray KSDesktopConfigurationModel::readEmbeddedAsset(const QString& path)
{
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("No asset \"" + path.toStdString() + "\".");
    return file.readAll();
}

void KSDesktopConfigurationModel::loadConfig(const QString& customerName)
{
    // A disposed model starts nothing and leaves its name as it was.
    if (m_disposed)
        return;
    trace(logger(), customerName.toStdString());
    doLoadDefaults();

    // For example "Two Words" becomes "two_words", and an empty name becomes "default_config".
    const QString name = normalizeName(customerName.isEmpty() ? kDefaultConfig : customerName);
    // Compares with the last load begun, not the last that succeeded, so a name whose load is
    // still running is not asked for again.
    if (name == m_configurationName)
        return;
    m_configurationName = name;

    const std::uint64_t serial = ++m_loadSerial;
    // Counted until onLoaded runs, even when onLoaded then drops an old result, so isLoading()
    // covers every load in flight.
    ++m_pendingLoads;
    runAsync(
        this,
        [reader = m_reader, name] {
            // Checking the name inside the work makes a bad name fail the same way as a missing
            // asset, so it falls back.
            if (!isAssetName(name))
                throw Exception("\"" + name.toStdString() + "\" names no configuration.");
            return decodeConfiguration(reader(assetPath(name)));
        },
        [this, serial, name](AsyncResult<JsonObject> result) { onLoaded(serial, name, result); });
}

void KSDesktopConfigurationModel::onLoaded(std::uint64_t serial, const QString& name, AsyncResult<JsonObject>& result)
{
    // Decremented before the early return, so isLoading() drops even for results that are ignored.
    --m_pendingLoads;
    // A load begun later decides the configuration; this one is out of date.
    if (m_disposed || serial != m_loadSerial)
        return;
    if (result.hasError()) {
        logger().warning("Cannot load the desktop configuration \"" + name.toStdString()
                         + "\": " + describeException(result.error()));
        // m_configurationName now holds the failed name, so this load is not skipped. If the
        // default itself failed, the name already equals it and the call returns, which stops any
        // loop. The fallback raises the serial and the pending count again.
        loadConfig(kDefaultConfig);
        return;
    }
    // Listeners are told right after the swap, so they read the new configuration.
    m_configuration = std::move(result).value();
    notifyListeners();
}

void KSDesktopConfigurationModel::doLoadDefaults()
{
    // Defaults come only over an open socket event bus, which this application never has.
    trace(logger(), "Not loading defaults for a PUBLIC context");
}

void KSDesktopConfigurationModel::dispose()
{
    // Set before the base dispose, so a load ending afterwards returns early in onLoaded.
    m_disposed = true;
    ChangeNotifier::dispose();
}

} // namespace ks
