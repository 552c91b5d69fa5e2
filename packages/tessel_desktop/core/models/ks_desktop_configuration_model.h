#pragma once

#include "pkg_core/mixins/ks_tracer_mixin.h"
#include "pkg_core/vo/json_object.h"
#include "pkg_state_management/change_notifier.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace ks
{

template <class T>
class AsyncResult;

// The desktop configuration of the logged-in customer, read from the embedded asset
// "assets/configuration/desktop/<name>.json". Listeners are told at once, inside the change.
// Loads run on the thread pool: loadConfig() returns at once and the configuration arrives later.
class KSDesktopConfigurationModel : public ChangeNotifier, public KSTracerMixin
{
    Q_OBJECT

public:
    // Reads an asset of the application by its path; runs on a pool thread, fails when the asset
    // is missing.
    using AssetReader = std::function<QByteArray(const QString& path)>;

    static const QString kDefaultConfig; // "default_config"

    explicit KSDesktopConfigurationModel(QObject* parent = nullptr);
    // Reads its assets through `reader` in place of the embedded ones.
    explicit KSDesktopConfigurationModel(AssetReader reader, QObject* parent = nullptr);

    // Starts loading the configuration of `customerName` (blanks as "_", lower case; empty:
    // "default_config"). A name that is current already loads nothing. A configuration that
    // cannot be loaded falls back to "default_config".
    void loadConfig(const QString& customerName = kDefaultConfig);

    // The normal form of the name of the last load begun; empty before the first.
    const QString& configurationName() const { return m_configurationName; }
    const JsonObject& configuration() const { return m_configuration; }
    // A load is under way.
    bool isLoading() const { return m_pendingLoads > 0; }

    // Drops the listeners; loads that end afterwards change nothing.
    void dispose() override;
    bool isDisposed() const { return m_disposed; }

    // "assets/configuration/desktop/<name>.json"
    static QString assetPath(const QString& name);
    // Every " " replaced by "_", then lower case.
    static QString normalizeName(const QString& customerName);
    // The embedded asset at `path` (a resource under ":/"); fails when there is none.
    static QByteArray readEmbeddedAsset(const QString& path);

private:
    void doLoadDefaults();
    void onLoaded(std::uint64_t serial, const QString& name, AsyncResult<JsonObject>& result);

    static const Logger& logger();

    AssetReader m_reader;
    QString m_configurationName;
    JsonObject m_configuration;
    std::uint64_t m_loadSerial = 0;
    int m_pendingLoads = 0;
    bool m_disposed = false;
};

} // namespace ks
