#pragma once

#include "ks_platform/secrets.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ks
{

// The logged-in session: session id, user and customer. Every setter stores its value and calls
// the listeners at once, also when the value did not change. The session id is the only
// credential kept after login; it is left out of the text form, and is on the process's list of
// secrets while a model holds it.
class KSApiUserModel
{
public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    KSApiUserModel() = default;
    virtual ~KSApiUserModel() = default;
    KSApiUserModel(const KSApiUserModel&) = delete;
    KSApiUserModel& operator=(const KSApiUserModel&) = delete;

    // A new model with the same values and no listeners, for another thread.
    std::shared_ptr<KSApiUserModel> clone() const;

    const std::string& sessionId() const { return m_sessionId; }
    void setSessionId(const std::string& value);
    const std::string& userId() const { return m_userId; }
    void setUserId(const std::string& value);
    const std::string& userName() const { return m_userName; }
    void setUserName(const std::string& value);
    const std::string& customerId() const { return m_customerId; }
    void setCustomerId(const std::string& value);
    const std::string& customerName() const { return m_customerName; }
    virtual void setCustomerName(const std::string& value);
    const std::string& realCustomerId() const { return m_realCustomerId; }
    void setRealCustomerId(const std::string& value);
    const std::string& realCustomerName() const { return m_realCustomerName; }
    void setRealCustomerName(const std::string& value);

    // No user is logged in: the user id is blank.
    bool isEmpty() const;
    bool isNotEmpty() const { return !isEmpty(); }

    std::string toString() const;

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

protected:
    void notifyListeners();

private:
    void holdSessionId(const std::string& value);

private:
    std::set<std::string> m_userGroups;
    std::set<std::string> m_effectiveUserGroups;
    int m_version = 0;
    std::string m_userId;
    std::string m_userName;
    std::string m_customerId;
    std::string m_customerName;
    std::string m_sessionId;
    // Keeps the session id out of every log record and mail for as long as this model holds it.
    Secrets::Hold m_sessionIdSecret;
    std::string m_realCustomerName;
    std::string m_realCustomerId;
    std::set<std::string> m_prettyUserGroups;

    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListenerId = 1;
};

} // namespace ks
