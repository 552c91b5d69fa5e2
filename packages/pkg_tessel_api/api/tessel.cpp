/*
 * Hands out the calling thread's persisters. Each getter forwards to that persister's own
 * thread-local singleton, so the Tessel object carries nothing itself.
 */
#include "pkg_tessel_api/api/tessel.h"

namespace ks
{

const std::shared_ptr<Tessel>& Tessel::singleton()
{
    // It is created on a thread's first call, and the returned reference stays valid until that
    // thread ends.
    thread_local const std::shared_ptr<Tessel> instance = std::make_shared<Tessel>();
    return instance;
}

FilePersister& Tessel::FilePersister() const
{
    return ks::FilePersister::singleton();
}

FolderPersister& Tessel::FolderPersister() const
{
    return ks::FolderPersister::singleton();
}

MetadataDefinitionPersister& Tessel::MetadataDefinitionPersister() const
{
    return ks::MetadataDefinitionPersister::singleton();
}

CustomerPersister& Tessel::CustomerPersister() const
{
    return ks::CustomerPersister::singleton();
}

} // namespace ks
