/*
 * Writes the metadata-definition operations' parameters into their JSON objects and reads the
 * reply fields back through JsonObject's own getters, not through the list helpers in message.cpp.
 * Both list results read the same key, "objects".
 */
#include "pkg_tessel_api/api/metadata_definition_persister_messages.h"

namespace ks
{

void MetadataDefinitionPersisterGetMetadataDefinitionsParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

std::vector<JsonObject> MetadataDefinitionPersisterGetMetadataDefinitionsResult::objects() const
{
    // Each element is a JsonObject built from one map under "objects".
    return json().getObjects("objects");
}

void MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters::setInputType(const std::string& value)
{
    json().set("inputType", value);
}

std::vector<JsonObject> MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult::objects() const
{
    return json().getObjects("objects");
}

void MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters::setMetadataDefinition(const std::string& value)
{
    // The definition's id goes under the key "metadataDefinition", not under "id".
    json().set("metadataDefinition", value);
}

std::string MetadataDefinitionPersisterGetMetadataDefinitionByIdResult::name() const
{
    // Reads through getString, so this depends on JsonObject's handling of a missing or non-text
    // "name".
    return json().getString("name");
}

} // namespace ks
