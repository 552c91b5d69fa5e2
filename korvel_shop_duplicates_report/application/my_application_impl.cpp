/*
 * Fills the session's user model from a login's results, so that the rest of the application reads
 * the logged-in user and customer from the service locator.
 */
#include "korvel_shop_duplicates_report/application/my_application_impl.h"

#include "tessel_desktop/core/models/ks_user_model.h"

#include "ks_platform/service_locator.h"

namespace korvel
{

void MyApplicationImpl::doAuthenticate(const std::string& customerId,
                                       const std::string& customerName,
                                       const std::string& sessionId,
                                       const std::string& userId,
                                       const std::string& userName)
{
    // The model is fetched from the locator on each login, so it writes to whichever instance is
    // registered at that moment.
    const auto userModel = ks::ServiceLocator::instance().get<ks::KSUserModel>();
    userModel->setSessionId(sessionId);
    userModel->setUserId(userId);
    userModel->setUserName(userName);
    userModel->setCustomerId(customerId);
    userModel->setCustomerName(customerName);
    // This application never tells the real customer apart from the one who logged in.
    userModel->setRealCustomerId(customerId);
    userModel->setRealCustomerName(customerName);
}

} // namespace korvel
