#pragma once

#include "pkg_tessel_api/api/metadata_definition_persister_messages.h"

#include <stop_token>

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
                           std::stop_token stop = {}) const;
    MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult GetMetadataDefinitionNamesByInputType(
        const MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters& parameters,
        std::stop_token stop = {}) const;
    MetadataDefinitionPersisterGetMetadataDefinitionByIdResult
    GetMetadataDefinitionById(const MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters& parameters,
                              std::stop_token stop = {}) const;
};

} // namespace ks
