#pragma once

#include "pkg_tessel_api/api/message.h"

#include <string>
#include <vector>

namespace ks
{

class MetadataDefinitionPersisterGetMetadataDefinitionsParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
};

class MetadataDefinitionPersisterGetMetadataDefinitionsResult : public JsonMessage<Result>
{
public:
    // The maps under "objects"; empty when absent.
    std::vector<JsonObject> objects() const;
};

class MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setInputType(const std::string& value);
};

class MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeResult : public JsonMessage<Result>
{
public:
    // The maps under "objects"; empty when absent.
    std::vector<JsonObject> objects() const;
};

class MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters : public JsonMessage<Parameters>
{
public:
    void setMetadataDefinition(const std::string& value);
};

class MetadataDefinitionPersisterGetMetadataDefinitionByIdResult : public JsonMessage<Result>
{
public:
    // The text under "name"; empty when absent.
    std::string name() const;
};

} // namespace ks
