#pragma once

#include "pkg_flux/ks_stream.h"

#include <memory>

namespace ks
{

// The base of flux stores. Views change a store only through its actions; the store's handlers
// update its data and call trigger(), which announces the store on its change stream. The change
// stream passes through the transformer the store was made with (a rate limiter) and may be
// listened to by many; an announcement while nobody listens is not kept.
class KSStore
{
public:
    virtual ~KSStore();
    KSStore(const KSStore&) = delete;
    KSStore& operator=(const KSStore&) = delete;

    Stream<KSStore*> changes() const { return m_changes; }
    void trigger();

    // Expires when the store is destroyed: handlers that outlive a call (action listeners run in
    // later microtasks) check it before they touch the store.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

protected:
    // The named constructor withTransformer of the kit's stores.
    explicit KSStore(const StreamTransformer<KSStore*>& transformer);

private:
    StreamController<KSStore*> m_channel;
    Stream<KSStore*> m_changes;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace ks
