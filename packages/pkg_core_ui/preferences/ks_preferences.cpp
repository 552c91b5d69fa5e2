/*
 * Static wrappers over PreferenceStore. Only getString adds anything of its own: a check that the
 * stored value is a text.
 */
#include "pkg_core_ui/preferences/ks_preferences.h"

#include "pkg_core/exceptions/type_error.h"

#include "ks_platform_qt/preference_store.h"

namespace ks
{

void KSPreferences::set(const QString& key, const QString& value)
{
    PreferenceStore::setValue(key, value);
}

void KSPreferences::setInBackground(const QString& key, const QString& value)
{
    PreferenceStore::setValueInBackground(key, value);
}

std::optional<QVariant> KSPreferences::get(const QString& key)
{
    return PreferenceStore::value(key);
}

std::optional<QString> KSPreferences::getString(const QString& key)
{
    const auto value = PreferenceStore::value(key);
    if (!value)
        return std::nullopt;
    // The stored type must be exactly a text: a number stored under the key throws, naming its
    // type, rather than being converted.
    if (value->typeId() != QMetaType::QString)
        throw TypeError("The preference \"" + key.toStdString() + "\" is not a text but a "
                        + std::string(value->typeName()));
    return value->toString();
}

} // namespace ks
