/*
 * Implements the session model. Each setter stores its field and then runs every listener, and
 * clone copies the values into a fresh model that has no listeners. The session id always goes
 * through holdSessionId, which also registers the id and its path-segment encoding with
 * Secrets::Hold. Because of this, both setSessionId and clone keep the process's secret list
 * matching the ids that models currently hold. Listeners are kept in the order they were added,
 * each under a new id, and notifyListeners takes a snapshot of those ids before calling anyone.
 */
#include "pkg_tessel_api/models/ks_api_user_model.h"

#include "pkg_core/extensions/string_extension.h"

#include "ks_platform/encoding.h"

#include <algorithm>

namespace ks
{
namespace
{

// Renders a set as "{a, b}" in the set's sorted order; an empty set gives "{}".
std::string setText(const std::set<std::string>& values)
{
    std::string text = "{";
    bool first = true;
    for (const std::string& value : values) {
        if (!first)
            text.append(", ");
        text.append(value);
        first = false;
    }
    return text.append("}");
}

} // namespace

std::shared_ptr<KSApiUserModel> KSApiUserModel::clone() const
{
    auto copy = std::make_shared<KSApiUserModel>();
    copy->m_userGroups = m_userGroups;
    copy->m_effectiveUserGroups = m_effectiveUserGroups;
    copy->m_version = m_version;
    copy->m_userId = m_userId;
    copy->m_userName = m_userName;
    copy->m_customerId = m_customerId;
    copy->m_customerName = m_customerName;
    // Goes through holdSessionId instead of a plain assignment, so the copy takes its own
    // Secrets::Hold and keeps the id registered even after the source model is gone.
    copy->holdSessionId(m_sessionId);
    copy->m_realCustomerName = m_realCustomerName;
    copy->m_realCustomerId = m_realCustomerId;
    copy->m_prettyUserGroups = m_prettyUserGroups;
    return copy;
}

void KSApiUserModel::setSessionId(const std::string& value)
{
    holdSessionId(value);
    notifyListeners();
}

void KSApiUserModel::holdSessionId(const std::string& value)
{
    // Also as the path segment it travels in; the hold of the previous id goes after the new one
    // is taken, so a log record written meanwhile never shows either.
    Secrets::Hold next({value, encodePathSegment(value)}, "[session id]");
    m_sessionId = value;
    m_sessionIdSecret = std::move(next);
}

void KSApiUserModel::setUserId(const std::string& value)
{
    m_userId = value;
    notifyListeners();
}

void KSApiUserModel::setUserName(const std::string& value)
{
    m_userName = value;
    notifyListeners();
}

void KSApiUserModel::setCustomerId(const std::string& value)
{
    m_customerId = value;
    notifyListeners();
}

void KSApiUserModel::setCustomerName(const std::string& value)
{
    m_customerName = value;
    notifyListeners();
}

void KSApiUserModel::setRealCustomerId(const std::string& value)
{
    m_realCustomerId = value;
    notifyListeners();
}

void KSApiUserModel::setRealCustomerName(const std::string& value)
{
    m_realCustomerName = value;
    notifyListeners();
}

bool KSApiUserModel::isEmpty() const
{
    return isBlank(m_userId);
}

std::string KSApiUserModel::toString() const
{
    const std::string entries[] = {
        "version=" + std::to_string(m_version),
        "userName=" + m_userName,
        "userId=" + m_userId,
        "customerId=" + m_customerId,
        "customerName=" + m_customerName,
        "realCustomerId=" + m_realCustomerId,
        "realCustomerName=" + m_realCustomerName,
        "userGroups=" + setText(m_userGroups),
        "effectiveUserGroups=" + setText(m_effectiveUserGroups),
        "prettyUserGroups=" + setText(m_prettyUserGroups),
    };
    std::string text = "<KSApiUserModel(";
    // Entries are joined by a comma and a newline, giving for example
    // "<KSApiUserModel(version=0,\nuserName=...)". The session id is never among them.
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        if (i > 0)
            text.append(",\n");
        text.append(entries[i]);
    }
    return text.append(")");
}

KSApiUserModel::ListenerId KSApiUserModel::addListener(Listener listener)
{
    // Ids start at 1 and only grow, so an id is never handed out twice. A removed id can never
    // match a later listener.
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void KSApiUserModel::removeListener(ListenerId id)
{
    // An id that is unknown or already removed matches nothing, and the list is left as it was.
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void KSApiUserModel::notifyListeners()
{
    // A listener may add or remove listeners while it runs: one added now hears the next change,
    // one removed now (say by a view that goes) is not called any more.
    std::vector<ListenerId> ids;
    ids.reserve(m_listeners.size());
    for (const auto& entry : m_listeners)
        ids.push_back(entry.first);
    // Each id is looked up again in the live list, which is linear, so one notification costs time
    // quadratic in the number of listeners.
    for (const ListenerId id : ids) {
        const auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it == m_listeners.end())
            continue;
        // A copy: the list may change while the listener runs.
        const Listener listener = it->second;
        listener();
    }
}

} // namespace ks
