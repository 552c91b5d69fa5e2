/*
 * Keeps a per-thread map from each host to its ProviderScope child. provide() appends a value to
 * the host's scope, creating the scope on first use. lookup() walks from a context up its parent
 * chain and returns the newest value of the exact type. A scope leaves the map and disposes its
 * notifiers when it is destroyed along with its host.
 */
#include "pkg_state_management/detail/provider_scope.h"

#include "pkg_state_management/change_notifier.h"

#include "ks_platform/logger.h"

#include <unordered_map>

namespace ks::detail
{
namespace
{

// Host -> its scope. Lookups walk the parent chain once per read, so a map beats searching each
// host's children.
std::unordered_map<const QObject*, ProviderScope*>& scopes()
{
    // thread_local: each thread sees only the scopes created on it.
    thread_local std::unordered_map<const QObject*, ProviderScope*> instance;
    return instance;
}

} // namespace

ProviderScope::ProviderScope(QObject* host)
    : QObject(host)
    , m_host(host)
{
    scopes()[host] = this;
}

ProviderScope::~ProviderScope()
{
    // Erased first, so lookups made during the disposals below no longer find this scope.
    scopes().erase(m_host);
    // Reverse order disposes the newest value first; values not marked to dispose, or lacking a
    // notifier, are skipped.
    for (auto it = m_values.rbegin(); it != m_values.rend(); ++it) {
        if (!it->dispose || !it->notifier)
            continue;
        try {
            it->notifier->dispose();
        } catch (...) {
            Logger::get("KSProvider")
                .severe("Disposing the provided " + it->typeName
                            + " failed: " + describeException(std::current_exception()),
                        std::current_exception());
        }
    }
}

void ProviderScope::provide(QObject* host, ProvidedValue value)
{
    auto found = scopes().find(host);
    // The new scope is a child of the host, so Qt deletes it with the host.
    ProviderScope* scope = found != scopes().end() ? found->second : new ProviderScope(host);
    scope->m_values.push_back(std::move(value));
}

std::shared_ptr<void> ProviderScope::lookup(const QObject* context, std::type_index type)
{
    const auto& all = scopes();
    for (const QObject* object = context; object; object = object->parent()) {
        const auto found = all.find(object);
        if (found == all.end())
            continue;
        const auto& values = found->second->m_values;
        // Newest first on each host, so a later value of the same type shadows an earlier one; a
        // nearer host also wins over its parents.
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            if (it->type == type)
                return it->value;
        }
    }
    return nullptr;
}

} // namespace ks::detail
