#include "tessel_desktop/core/models/ks_user_model.h"

#include "pkg_themes/enums/ks_theme.h"
#include "pkg_themes/models/ks_theme_model.h"

#include "ks_platform/service_locator.h"

namespace ks
{

KSUserModel::KSUserModel(QObject* parent)
    : ChangeNotifier(parent)
{
    // The session model's own notification is the one source; Qt listeners hear it through here.
    KSApiUserModel::addListener([this] { ChangeNotifier::notifyListeners(); });
}

void KSUserModel::setCustomerName(const std::string& value)
{
    KSApiUserModel::setCustomerName(value);
    const auto themes = ServiceLocator::instance().get<KSThemeModel>();
    themes->setTheme(value.empty() ? KSTheme::Kestrane : forCustomer(value));
}

void KSUserModel::notifyListeners()
{
    KSApiUserModel::notifyListeners();
}

} // namespace ks
