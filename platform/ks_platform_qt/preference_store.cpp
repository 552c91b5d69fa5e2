#include "ks_platform_qt/preference_store.h"

#include "ks_platform/exception.h"

#include <QSettings>

#include <mutex>

namespace ks
{
namespace
{

std::mutex g_mutex;
QString g_testFile;

} // namespace

std::unique_ptr<QSettings> PreferenceStore::open()
{
    const QString file = testFile();
    if (!file.isEmpty())
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

std::optional<QVariant> PreferenceStore::value(const QString& key)
{
    const auto settings = open();
    QVariant stored = settings->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored;
}

void PreferenceStore::setValue(const QString& key, const QVariant& value)
{
    const auto settings = open();
    settings->setValue(key, value);
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        const char* reason
            = settings->status() == QSettings::AccessError ? "it cannot be written" : "its content is malformed";
        throw Exception("Cannot store the preference \"" + key.toStdString() + "\" in "
                        + settings->fileName().toStdString() + ": " + reason);
    }
}

void PreferenceStore::useTestFile(const QString& path)
{
    std::lock_guard lock(g_mutex);
    g_testFile = path;
}

QString PreferenceStore::testFile()
{
    std::lock_guard lock(g_mutex);
    return g_testFile;
}

} // namespace ks
