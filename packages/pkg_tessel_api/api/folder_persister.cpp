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
FolderPersister::GetFolderTreeIds(const FolderPersisterGetFolderTreeIdsParameters& parameters,
                                  std::stop_token stop) const
{
    FolderPersisterGetFolderTreeIdsResult result;
    vertxRequest("ks.folder.persister.get.folder.tree.ids", parameters, result, true, std::move(stop));
    return result;
}

FolderPersisterGetFolderByNameResult FolderPersister::GetFolderByName(
    const FolderPersisterGetFolderByNameParameters& parameters, bool rest, std::stop_token stop) const
{
    FolderPersisterGetFolderByNameResult result;
    vertxRequest("ks.folder.persister.get.folder.by.name", parameters, result, rest, std::move(stop));
    return result;
}

} // namespace ks
