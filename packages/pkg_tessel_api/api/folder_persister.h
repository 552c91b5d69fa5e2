#pragma once

#include "pkg_tessel_api/api/folder_persister_messages.h"

#include "ks_platform/stop_token.h"

namespace ks
{

// The back-end operations on folders. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class FolderPersister
{
public:
    static FolderPersister& singleton();

    FolderPersisterGetFolderTreeIdsResult GetFolderTreeIds(const FolderPersisterGetFolderTreeIdsParameters& parameters,
                                                           StopToken stop = {}) const;
    // Sent over REST only when `rest` is true.
    FolderPersisterGetFolderByNameResult GetFolderByName(const FolderPersisterGetFolderByNameParameters& parameters,
                                                         bool rest = false,
                                                         StopToken stop = {}) const;
};

} // namespace ks
