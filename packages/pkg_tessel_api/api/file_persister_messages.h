/*
 * Declares a parameters class and a result class for each FilePersister call, all thin wrappers
 * over JsonMessage. Parameters classes only write keys and offer no getters. Result classes only
 * read keys, and three of the seven add no accessor, which leaves callers to read their JSON.
 */
#pragma once

#include "pkg_tessel_api/api/message.h"

#include <string>
#include <vector>

namespace ks
{

class FilePersisterGetFileStackParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setFile(const std::string& value);
};

// objects() is the only accessor here that returns whole maps, as JsonObject values.
class FilePersisterGetFileStackResult : public JsonMessage<Result>
{
public:
    // The maps under "objects"; empty when absent.
    std::vector<JsonObject> objects() const;
};

// Nothing here checks which of the five keys were set before a call.
class FilePersisterGetDuplicateFileNamesFromFileGroupParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setUser(const std::string& value);
    void setRootFolder(const std::string& value);
    void setFileGroup(const std::string& value);
    void setIds(const std::vector<std::string>& value);
};

class FilePersisterGetDuplicateFileNamesFromFileGroupResult : public JsonMessage<Result>
{
public:
    // The texts under "names", a new copy; empty when absent.
    std::vector<std::string> names() const;
};

class FilePersisterGetFileIdsFromFolderIdParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setFolder(const std::string& value);
};

// No accessors: callers read the reply through the inherited JSON.
class FilePersisterGetFileIdsFromFolderIdResult : public JsonMessage<Result>
{ };

// setWithFingerprint is the only boolean parameter in these messages.
class FilePersisterGetFileByIdParameters : public JsonMessage<Parameters>
{
public:
    void setFile(const std::string& value);
    void setWithFingerprint(bool value);
};

class FilePersisterGetFileByIdResult : public JsonMessage<Result>
{
public:
    // The text under "@rid"; empty when absent.
    std::string recordId() const;

    // The items under "metadataDefinitions" as they are; empty when absent.
    std::vector<JsonObject::Json> metadataDefinitions() const;
};

class FilePersisterGetPhysicalPathFragmentByIdParameters : public JsonMessage<Parameters>
{
public:
    void setFile(const std::string& value);
};

// No accessors; the reply is read through the inherited JSON.
class FilePersisterGetPhysicalPathFragmentByIdResult : public JsonMessage<Result>
{ };

// Same keys as the duplicate-file-names parameters, plus "name".
class FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setUser(const std::string& value);
    void setRootFolder(const std::string& value);
    void setFileGroup(const std::string& value);
    void setName(const std::string& value);
    void setIds(const std::vector<std::string>& value);
};

// No accessors either.
class FilePersisterGetDuplicateIdsByFileNameFromFileGroupResult : public JsonMessage<Result>
{ };

class FilePersisterGetFileHashByIdParameters : public JsonMessage<Parameters>
{
public:
    void setFile(const std::string& value);
};

class FilePersisterGetFileHashByIdResult : public JsonMessage<Result>
{
public:
    // The text under "hash"; empty when absent.
    std::string hash() const;
};

} // namespace ks
