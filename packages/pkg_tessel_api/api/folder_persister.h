#pragma once

#include "pkg_tessel_api/api/folder_persister_messages.h"

#include <stop_token>

namespace ks
{

// The back-end operations on folders. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class FolderPersister
{
public:
    static FolderPersister& singleton();

    FolderPersisterGetFolderTreeIdsResult GetFolderTreeIds(const FolderPersisterGetFolderTreeIdsParameters& parameters,
                                                           std::stop_token stop = {}) const;
    // Sent over REST only when `rest` is true.
    FolderPersisterGetFolderByNameResult GetFolderByName(const FolderPersisterGetFolderByNameParameters& parameters,
                                                         bool rest = false,
                                                         std::stop_token stop = {}) const;
};

} // namespace ks
