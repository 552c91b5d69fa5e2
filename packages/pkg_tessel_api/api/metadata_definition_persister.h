#pragma once

#include "pkg_tessel_api/api/metadata_definition_persister_messages.h"

#include "ks_platform/stop_token.h"

namespace ks
{

// The back-end operations on metadata definitions. Stateless; one instance per thread. Each operation sends
// its parameters and returns the filled result, or fails as vertxRequest() says.
class MetadataDefinitionPersister
{
public:
    static MetadataDefinitionPersister& singleton();

    MetadataDefinitionPersisterGetMetadataDefinitionsResult
    GetMetadataDefinitions(const MetadataDefinitionPersisterGetMetadataDefinitionsParameters& parameters,
                           StopToken stop = {}) const;
    MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult GetMetadataDefinitionNamesByInputType(
        const MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters& parameters,
        StopToken stop = {}) const;
    MetadataDefinitionPersisterGetMetadataDefinitionByIdResult
    GetMetadataDefinitionById(const MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters& parameters,
                              StopToken stop = {}) const;
};

} // namespace ks
