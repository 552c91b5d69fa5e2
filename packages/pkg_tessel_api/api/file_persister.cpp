#include "pkg_tessel_api/api/file_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

FilePersister& FilePersister::singleton()
{
    thread_local FilePersister instance;
    return instance;
}

FilePersisterGetFileStackResult FilePersister::GetFileStack(const FilePersisterGetFileStackParameters& parameters,
                                                            std::stop_token stop) const
{
    FilePersisterGetFileStackResult result;
    vertxRequest("ks.file.persister.get.file.stack", parameters, result, true, std::move(stop));
    return result;
}

FilePersisterGetDuplicateFileNamesFromFileGroupResult FilePersister::GetDuplicateFileNamesFromFileGroup(
    const FilePersisterGetDuplicateFileNamesFromFileGroupParameters& parameters, std::stop_token stop) const
{
    FilePersisterGetDuplicateFileNamesFromFileGroupResult result;
    vertxRequest("ks.file.persister.get.duplicate.names.from.file.group", parameters, result, true, std::move(stop));
    return result;
}

FilePersisterGetFileIdsFromFolderIdResult
FilePersister::GetFileIdsFromFolderId(const FilePersisterGetFileIdsFromFolderIdParameters& parameters,
                                      std::stop_token stop) const
{
    FilePersisterGetFileIdsFromFolderIdResult result;
    vertxRequest("ks.file.persister.get.file.ids.from.folder.id", parameters, result, true, std::move(stop));
    return result;
}

FilePersisterGetFileByIdResult FilePersister::GetFileById(const FilePersisterGetFileByIdParameters& parameters,
                                                          std::stop_token stop) const
{
    FilePersisterGetFileByIdResult result;
    vertxRequest("ks.file.persister.get.file.by.id", parameters, result, true, std::move(stop));
    return result;
}

FilePersisterGetPhysicalPathFragmentByIdResult
FilePersister::GetPhysicalPathFragmentById(const FilePersisterGetPhysicalPathFragmentByIdParameters& parameters,
                                           std::stop_token stop) const
{
    FilePersisterGetPhysicalPathFragmentByIdResult result;
    vertxRequest("ks.file.persister.get.physical.path.fragment.by.id", parameters, result, true, std::move(stop));
    return result;
}

FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult FilePersister::GetDuplicateIdsByFileNameFromFileGroup(
    const FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters& parameters, std::stop_token stop) const
{
    FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult result;
    vertxRequest("ks.file.persister.get.duplicate.ids.by.file.name.from.file.group", parameters, result, true,
                 std::move(stop));
    return result;
}

FilePersisterGetFileHashByIdResult
FilePersister::GetFileHashById(const FilePersisterGetFileHashByIdParameters& parameters, std::stop_token stop) const
{
    FilePersisterGetFileHashByIdResult result;
    vertxRequest("ks.file.persister.get.file.hash.by.id", parameters, result, true, std::move(stop));
    return result;
}

} // namespace ks
