/*
 * Declares the message types of FolderPersister's two operations. Each parameters class only
 * writes named keys into the JSON object that JsonMessage owns, and each result reads from the
 * object filled from the reply.
 */
#pragma once

#include "pkg_tessel_api/api/message.h"

#include <string>
#include <vector>

namespace ks
{

class FolderPersisterGetFolderTreeIdsParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setUser(const std::string& value);
    void setFolder(const std::string& value);
};

class FolderPersisterGetFolderTreeIdsResult : public JsonMessage<Result>
{
public:
    // The texts under "ids", a new copy; empty when absent.
    std::vector<std::string> ids() const;
};

class FolderPersisterGetFolderByNameParameters : public JsonMessage<Parameters>
{
public:
    void setCustomer(const std::string& value);
    void setName(const std::string& value);
};

// It has no accessors of its own, so callers read the reply through json().
class FolderPersisterGetFolderByNameResult : public JsonMessage<Result>
{ };

} // namespace ks
