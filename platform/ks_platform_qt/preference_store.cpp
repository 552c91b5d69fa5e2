#include "ks_platform_qt/preference_store.h"

#include "ks_platform/exception.h"
#include "ks_platform/logger.h"

#include <QSettings>

#include <mutex>
#include <set>

namespace ks
{
namespace
{

std::mutex g_mutex;
QString g_testFile;
// Stores already told about, one set per kind of warning.
std::set<QString> g_unreadableTold;
std::set<QString> g_unsavedTold;

// Logs `text` unless `told` holds `file` already.
void warnOnce(std::set<QString>& told, const QString& file, const std::string& text)
{
    {
        std::lock_guard lock(g_mutex);
        if (!told.insert(file).second)
            return;
    }
    Logger::get("Preferences").warning(text);
}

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
    if (settings->status() != QSettings::NoError) {
        const char* reason
            = settings->status() == QSettings::AccessError ? "it cannot be read" : "its content is malformed";
        warnOnce(g_unreadableTold, settings->fileName(),
                 "The preferences in " + settings->fileName().toStdString() + " are not used: " + reason);
    }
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

void PreferenceStore::logUnsaved(std::exception_ptr failure)
{
    warnOnce(g_unsavedTold, open()->fileName(),
             describeException(failure) + "; the choice holds until the program ends");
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
