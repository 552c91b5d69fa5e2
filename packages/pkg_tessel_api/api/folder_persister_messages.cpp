/*
 * Fills the folder operations' parameter objects key by key and reads the folder ids from a
 * result. ids() leaves the list checking to textList, so a null "ids" also gives an empty list,
 * and a non-list or a non-text item throws TypeError.
 */
#include "pkg_tessel_api/api/folder_persister_messages.h"

namespace ks
{

void FolderPersisterGetFolderTreeIdsParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void FolderPersisterGetFolderTreeIdsParameters::setUser(const std::string& value)
{
    json().set("user", value);
}

void FolderPersisterGetFolderTreeIdsParameters::setFolder(const std::string& value)
{
    json().set("folder", value);
}

std::vector<std::string> FolderPersisterGetFolderTreeIdsResult::ids() const
{
    return textList(json(), "ids");
}

void FolderPersisterGetFolderByNameParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void FolderPersisterGetFolderByNameParameters::setName(const std::string& value)
{
    json().set("name", value);
}

} // namespace ks
