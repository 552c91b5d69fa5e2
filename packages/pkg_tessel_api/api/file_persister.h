/*
 * Declares the seven file back-end calls. Each takes its own parameters class and returns its own
 * result class, both from file_persister_messages.h, and takes a stop token that defaults to an
 * empty one.
 */
#pragma once

#include "pkg_tessel_api/api/file_persister_messages.h"

#include "ks_platform/stop_token.h"

namespace ks
{

// The back-end operations on files. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class FilePersister
{
public:
    // Returns the calling thread's own instance.
    static FilePersister& singleton();

    FilePersisterGetFileStackResult GetFileStack(const FilePersisterGetFileStackParameters& parameters,
                                                 StopToken stop = {}) const;
    FilePersisterGetDuplicateFileNamesFromFileGroupResult
    GetDuplicateFileNamesFromFileGroup(const FilePersisterGetDuplicateFileNamesFromFileGroupParameters& parameters,
                                       StopToken stop = {}) const;
    // Its result class has no accessors, so callers read the reply from its JSON.
    FilePersisterGetFileIdsFromFolderIdResult
    GetFileIdsFromFolderId(const FilePersisterGetFileIdsFromFolderIdParameters& parameters, StopToken stop = {}) const;
    FilePersisterGetFileByIdResult GetFileById(const FilePersisterGetFileByIdParameters& parameters,
                                               StopToken stop = {}) const;
    // As with GetFileIdsFromFolderId, the result has no accessors of its own.
    FilePersisterGetPhysicalPathFragmentByIdResult
    GetPhysicalPathFragmentById(const FilePersisterGetPhysicalPathFragmentByIdParameters& parameters,
                                StopToken stop = {}) const;
    // Its parameters carry the same keys as GetDuplicateFileNamesFromFileGroup, plus "name".
    FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult GetDuplicateIdsByFileNameFromFileGroup(
        const FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters& parameters, StopToken stop = {}) const;
    FilePersisterGetFileHashByIdResult GetFileHashById(const FilePersisterGetFileHashByIdParameters& parameters,
                                                       StopToken stop = {}) const;
};

} // namespace ks
