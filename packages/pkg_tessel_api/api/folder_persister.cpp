/*
 * Implements the folder back-end calls through vertxRequest, one address each, with the same
 * per-thread, stateless singleton as the other persisters.
 */
#include "pkg_tessel_api/api/folder_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

FolderPersister& FolderPersister::singleton()
{
    thread_local FolderPersister instance;
    return instance;
}

FolderPersisterGetFolderTreeIdsResult
FolderPersister::GetFolderTreeIds(const FolderPersisterGetFolderTreeIdsParameters& parameters, StopToken stop) const
{
    return vertxRequest<FolderPersisterGetFolderTreeIdsResult>("ks.folder.persister.get.folder.tree.ids", parameters,
                                                               true, std::move(stop));
}

// Unlike the other calls in these persisters, this one takes its rest flag from the caller instead
// of fixing it to true.
FolderPersisterGetFolderByNameResult FolderPersister::GetFolderByName(
    const FolderPersisterGetFolderByNameParameters& parameters, bool rest, StopToken stop) const
{
    return vertxRequest<FolderPersisterGetFolderByNameResult>("ks.folder.persister.get.folder.by.name", parameters,
                                                              rest, std::move(stop));
}

} // namespace ks
