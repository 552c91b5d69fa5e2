#pragma once

#include "pkg_tessel_api/api/file_persister_messages.h"

#include <stop_token>

namespace ks
{

// The back-end operations on files. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class FilePersister
{
public:
    static FilePersister& singleton();

    FilePersisterGetFileStackResult GetFileStack(const FilePersisterGetFileStackParameters& parameters,
                                                 std::stop_token stop = {}) const;
    FilePersisterGetDuplicateFileNamesFromFileGroupResult
    GetDuplicateFileNamesFromFileGroup(const FilePersisterGetDuplicateFileNamesFromFileGroupParameters& parameters,
                                       std::stop_token stop = {}) const;
    FilePersisterGetFileIdsFromFolderIdResult
    GetFileIdsFromFolderId(const FilePersisterGetFileIdsFromFolderIdParameters& parameters,
                           std::stop_token stop = {}) const;
    FilePersisterGetFileByIdResult GetFileById(const FilePersisterGetFileByIdParameters& parameters,
                                               std::stop_token stop = {}) const;
    FilePersisterGetPhysicalPathFragmentByIdResult
    GetPhysicalPathFragmentById(const FilePersisterGetPhysicalPathFragmentByIdParameters& parameters,
                                std::stop_token stop = {}) const;
    FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult GetDuplicateIdsByFileNameFromFileGroup(
        const FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters& parameters,
        std::stop_token stop = {}) const;
    FilePersisterGetFileHashByIdResult GetFileHashById(const FilePersisterGetFileHashByIdParameters& parameters,
                                                       std::stop_token stop = {}) const;
};

} // namespace ks
