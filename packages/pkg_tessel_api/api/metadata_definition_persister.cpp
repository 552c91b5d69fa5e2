/*
 * Implements the metadata-definition operations as thin wrappers. Each one passes its parameters
 * to vertxRequest with a fixed back-end address and rest set to true, so these calls always go
 * over REST and never reach the failure for the missing socket transport. The persister holds no
 * data.
 */
#include "pkg_tessel_api/api/metadata_definition_persister.h"

#include "pkg_tessel_api/api/vertx_request.h"

namespace ks
{

MetadataDefinitionPersister& MetadataDefinitionPersister::singleton()
{
    // thread_local gives each thread its own instance, created on that thread's first call and
    // destroyed when the thread ends.
    thread_local MetadataDefinitionPersister instance;
    return instance;
}

MetadataDefinitionPersisterGetMetadataDefinitionsResult MetadataDefinitionPersister::GetMetadataDefinitions(
    const MetadataDefinitionPersisterGetMetadataDefinitionsParameters& parameters, StopToken stop) const
{
    // The address names the operation on the back-end. A refused, unreadable or missing reply
    // comes back as the exception vertxRequest throws, never as an empty result.
    return vertxRequest<MetadataDefinitionPersisterGetMetadataDefinitionsResult>(
        "ks.metadata.definition.persister.get.metadatadefinitions", parameters, true, std::move(stop));
}

MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult
MetadataDefinitionPersister::GetMetadataDefinitionNamesByInputType(
    const MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters& parameters, StopToken stop) const
{
    // This address differs from the one for all definitions only in its suffix; the parameters
    // also carry "inputType".
    return vertxRequest<MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult>(
        "ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type", parameters, true,
        std::move(stop));
}

MetadataDefinitionPersisterGetMetadataDefinitionByIdResult MetadataDefinitionPersister::GetMetadataDefinitionById(
    const MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters& parameters, StopToken stop) const
{
    // Only "metadataDefinition" is sent, with no customer, unlike the other two operations.
    return vertxRequest<MetadataDefinitionPersisterGetMetadataDefinitionByIdResult>(
        "ks.metadata.definition.persister.get.metadatadefinition.by.id", parameters, true, std::move(stop));
}

} // namespace ks
