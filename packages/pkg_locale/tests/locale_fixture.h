#pragma once

#include "pkg_locale/models/ks_locale_model.h"

#include "pkg_core/interfaces/i_application.h"
#include "pkg_core_ui/navigation/navigator_key.h"
#include "pkg_core_ui/preferences/ks_preferences.h"
#include "pkg_state_management/ks_provider.h"

#include "ks_platform/exception.h"
#include "ks_platform/microtasks.h"
#include "ks_platform_qt/locale_services.h"
#include "ks_platform_qt/preference_store.h"

#include <QSettings>
#include <QStackedWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ks::testing
{

// An application whose cookies are the user preferences, as the runner frame's is; it records
// every write and can be made to fail a read.
class PreferencesApplication : public IApplication
{
public:
    std::string getCookie(const std::string& key) override
    {
        if (failRead)
            throw Exception("preferences are locked");
        return KSPreferences::getString(QString::fromStdString(key)).value_or(QString()).toStdString();
    }
    void setCookie(const std::string& key, const std::string& value) override
    {
        writes.emplace_back(key, value);
        if (failWrite)
            throw Exception("preferences are read-only");
        KSPreferences::set(QString::fromStdString(key), QString::fromStdString(value));
    }
    void doAuthenticate(
        const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) override
    { }

    bool failRead = false;
    bool failWrite = false;
    std::vector<std::pair<std::string, std::string>> writes;
};

// A window as the runner frame builds it: the application provided at the root, the navigator
// below it. Each test starts with the process-wide locale unset, no stored choice and a system
// locale of its own choosing.
class LocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Microtasks::drain();
        LocaleServices::clearDefaultLocale();
        systemName("en_US");
        PreferenceStore::open()->remove(KSLocaleModel::cookieName);
        KSProvider<IApplication>([this](QObject*) { return application; }, false).attachTo(&root);
        navigator = new QStackedWidget(&root);
        navigatorKey = navigator;
    }

    void TearDown() override
    {
        Microtasks::drain();
        navigatorKey = nullptr;
        LocaleServices::clearDefaultLocale();
        LocaleServices::setSystemNameSource({});
    }

    static void systemName(std::optional<QString> name)
    {
        LocaleServices::setSystemNameSource([name] { return name; });
    }

    static std::optional<QString> stored() { return KSPreferences::getString(KSLocaleModel::cookieName); }

    std::shared_ptr<PreferencesApplication> application = std::make_shared<PreferencesApplication>();
    QWidget root;
    QStackedWidget* navigator = nullptr;
};

} // namespace ks::testing
