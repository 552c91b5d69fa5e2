#pragma once

#include "pkg_tessel_api/api/customer_persister.h"
#include "pkg_tessel_api/api/file_persister.h"
#include "pkg_tessel_api/api/folder_persister.h"
#include "pkg_tessel_api/api/metadata_definition_persister.h"

#include <memory>

namespace ks
{

// The Tessel back-end API. It holds no state: its getters hand out the persisters of the calling
// thread, so one object serves every thread and each thread gets its own persisters.
class Tessel
{
public:
    // The calling thread's instance.
    static const std::shared_ptr<Tessel>& singleton();

    ks::FilePersister& FilePersister() const;
    ks::FolderPersister& FolderPersister() const;
    ks::MetadataDefinitionPersister& MetadataDefinitionPersister() const;
    ks::CustomerPersister& CustomerPersister() const;
};

} // namespace ks
