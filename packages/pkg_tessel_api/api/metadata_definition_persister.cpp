#include "pkg_tessel_api/api/metadata_definition_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

MetadataDefinitionPersister& MetadataDefinitionPersister::singleton()
{
    thread_local MetadataDefinitionPersister instance;
    return instance;
}

MetadataDefinitionPersisterGetMetadataDefinitionsResult MetadataDefinitionPersister::GetMetadataDefinitions(
    const MetadataDefinitionPersisterGetMetadataDefinitionsParameters& parameters, std::stop_token stop) const
{
    MetadataDefinitionPersisterGetMetadataDefinitionsResult result;
    vertxRequest("ks.metadata.definition.persister.get.metadatadefinitions", parameters, result, true, std::move(stop));
    return result;
}

MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult
MetadataDefinitionPersister::GetMetadataDefinitionNamesByInputType(
    const MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters& parameters,
    std::stop_token stop) const
{
    MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult result;
    vertxRequest("ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type", parameters, result,
                 true, std::move(stop));
    return result;
}

MetadataDefinitionPersisterGetMetadataDefinitionByIdResult MetadataDefinitionPersister::GetMetadataDefinitionById(
    const MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters& parameters, std::stop_token stop) const
{
    MetadataDefinitionPersisterGetMetadataDefinitionByIdResult result;
    vertxRequest("ks.metadata.definition.persister.get.metadatadefinition.by.id", parameters, result, true,
                 std::move(stop));
    return result;
}

} // namespace ks
