/*
 * Implements each file back-end call as one vertxRequest typed by its result class. Each call has
 * its own dotted address and passes the caller's parameters, true as the third argument, and the
 * caller's stop token moved in. The singleton is per thread and holds no state, so every thread's
 * instance sends the same requests.
 */
#include "pkg_tessel_api/api/file_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

FilePersister& FilePersister::singleton()
{
    // thread_local makes one instance per thread, constructed the first time that thread calls
    // singleton().
    thread_local FilePersister instance;
    return instance;
}

FilePersisterGetFileStackResult FilePersister::GetFileStack(const FilePersisterGetFileStackParameters& parameters,
                                                            StopToken stop) const
{
    // The literal true sits where FolderPersister::GetFolderByName passes its caller's rest flag;
    // every call in this file fixes it.
    return vertxRequest<FilePersisterGetFileStackResult>("ks.file.persister.get.file.stack", parameters, true,
                                                         std::move(stop));
}

FilePersisterGetDuplicateFileNamesFromFileGroupResult FilePersister::GetDuplicateFileNamesFromFileGroup(
    const FilePersisterGetDuplicateFileNamesFromFileGroupParameters& parameters, StopToken stop) const
{
    return vertxRequest<FilePersisterGetDuplicateFileNamesFromFileGroupResult>(
        "ks.file.persister.get.duplicate.names.from.file.group", parameters, true, std::move(stop));
}

FilePersisterGetFileIdsFromFolderIdResult
FilePersister::GetFileIdsFromFolderId(const FilePersisterGetFileIdsFromFolderIdParameters& parameters,
                                      StopToken stop) const
{
    // Each address here is distinct, so a new operation needs its own address string and its own
    // result type as the template argument.
    return vertxRequest<FilePersisterGetFileIdsFromFolderIdResult>("ks.file.persister.get.file.ids.from.folder.id",
                                                                   parameters, true, std::move(stop));
}

FilePersisterGetFileByIdResult FilePersister::GetFileById(const FilePersisterGetFileByIdParameters& parameters,
                                                          StopToken stop) const
{
    // The reply is decoded into FilePersisterGetFileByIdResult, whose accessors read "@rid" and
    // "metadataDefinitions".
    return vertxRequest<FilePersisterGetFileByIdResult>("ks.file.persister.get.file.by.id", parameters, true,
                                                        std::move(stop));
}

FilePersisterGetPhysicalPathFragmentByIdResult
FilePersister::GetPhysicalPathFragmentById(const FilePersisterGetPhysicalPathFragmentByIdParameters& parameters,
                                           StopToken stop) const
{
    return vertxRequest<FilePersisterGetPhysicalPathFragmentByIdResult>(
        "ks.file.persister.get.physical.path.fragment.by.id", parameters, true, std::move(stop));
}

FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult FilePersister::GetDuplicateIdsByFileNameFromFileGroup(
    const FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters& parameters, StopToken stop) const
{
    return vertxRequest<FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult>(
        "ks.file.persister.get.duplicate.ids.by.file.name.from.file.group", parameters, true, std::move(stop));
}

FilePersisterGetFileHashByIdResult
FilePersister::GetFileHashById(const FilePersisterGetFileHashByIdParameters& parameters, StopToken stop) const
{
    // FilePersisterGetFileHashByIdResult reads the reply's "hash" text.
    return vertxRequest<FilePersisterGetFileHashByIdResult>("ks.file.persister.get.file.hash.by.id", parameters, true,
                                                            std::move(stop));
}

} // namespace ks
