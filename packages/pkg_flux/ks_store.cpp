/*
 * Passes the store's single-listener channel through the transformer and shares the result;
 * trigger() sends the store itself.
 */
#include "pkg_flux/ks_store.h"

namespace ks
{

KSStore::KSStore(const StreamTransformer<KSStore*>& transformer)
    : m_changes(asBroadcastStream(transformer.bind(m_channel.stream())))
{ }

KSStore::~KSStore() = default;

void KSStore::trigger()
{
    m_channel.add(this);
}

} // namespace ks
