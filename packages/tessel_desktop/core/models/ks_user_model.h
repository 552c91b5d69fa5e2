#pragma once

#include "pkg_state_management/change_notifier.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include <string>

namespace ks
{

// The session's user model on the user-interface side: the session model, whose every setter
// tells its listeners at once, also as a Qt change notifier (changed() is emitted at once with
// each notification), so views can provide and consume it. Setting the customer name also puts
// the window in that customer's theme. Registered in the service locator as both KSApiUserModel
// and KSUserModel; the background worker gets a plain clone().
class KSUserModel : public ChangeNotifier, public KSApiUserModel
{
    Q_OBJECT

public:
    explicit KSUserModel(QObject* parent = nullptr);

    // Stores the name and tells the listeners, then switches the KSThemeModel registered in the
    // service locator: to the customer's theme (KSTheme forCustomer) when the name is not empty,
    // to the maker's own theme Kestrane when it is. Fails when no KSThemeModel is registered,
    // after the name has been stored and told.
    void setCustomerName(const std::string& value) override;

    // Tells both kinds of listener, at once.
    void notifyListeners() override;

    using ChangeNotifier::addListener;
    using ChangeNotifier::removeListener;
    using KSApiUserModel::addListener;
    using KSApiUserModel::removeListener;
};

} // namespace ks
