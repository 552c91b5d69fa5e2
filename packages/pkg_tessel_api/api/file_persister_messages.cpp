/*
 * Implements the file message accessors. Each setter writes one key into the message's own JSON
 * object, and each result getter reads one key from the reply without changing it. Keys are
 * spelled here exactly as sent or read, including "_withFingerprint" and "@rid".
 */
#include "pkg_tessel_api/api/file_persister_messages.h"

namespace ks
{

void FilePersisterGetFileStackParameters::setCustomer(const std::string& value)
{
    // Several parameter classes use the same key, such as "customer" or "file". Each message has
    // its own JSON object, so the keys never mix.
    json().set("customer", value);
}

void FilePersisterGetFileStackParameters::setFile(const std::string& value)
{
    json().set("file", value);
}

std::vector<JsonObject> FilePersisterGetFileStackResult::objects() const
{
    return json().getObjects("objects");
}

void FilePersisterGetDuplicateFileNamesFromFileGroupParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void FilePersisterGetDuplicateFileNamesFromFileGroupParameters::setUser(const std::string& value)
{
    json().set("user", value);
}

void FilePersisterGetDuplicateFileNamesFromFileGroupParameters::setRootFolder(const std::string& value)
{
    json().set("rootFolder", value);
}

void FilePersisterGetDuplicateFileNamesFromFileGroupParameters::setFileGroup(const std::string& value)
{
    json().set("fileGroup", value);
}

void FilePersisterGetDuplicateFileNamesFromFileGroupParameters::setIds(const std::vector<std::string>& value)
{
    // jsonList turns the id vector into one JSON value, so "ids" holds a list rather than a single
    // text.
    json().set("ids", jsonList(value));
}

std::vector<std::string> FilePersisterGetDuplicateFileNamesFromFileGroupResult::names() const
{
    return textList(json(), "names");
}

void FilePersisterGetFileIdsFromFolderIdParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void FilePersisterGetFileIdsFromFolderIdParameters::setFolder(const std::string& value)
{
    json().set("folder", value);
}

void FilePersisterGetFileByIdParameters::setFile(const std::string& value)
{
    json().set("file", value);
}

void FilePersisterGetFileByIdParameters::setWithFingerprint(bool value)
{
    // Sent as a JSON boolean, unlike every other setter here, which sends text or a text list.
    json().set("_withFingerprint", value);
}

std::string FilePersisterGetFileByIdResult::recordId() const
{
    return json().getString("@rid");
}

std::vector<JsonObject::Json> FilePersisterGetFileByIdResult::metadataDefinitions() const
{
    // valueList keeps each item as a raw JSON value, so callers must check each item's kind
    // themselves.
    return valueList(json(), "metadataDefinitions");
}

void FilePersisterGetPhysicalPathFragmentByIdParameters::setFile(const std::string& value)
{
    json().set("file", value);
}

void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setCustomer(const std::string& value)
{
    json().set("customer", value);
}

void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setUser(const std::string& value)
{
    json().set("user", value);
}

void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setRootFolder(const std::string& value)
{
    json().set("rootFolder", value);
}

void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setFileGroup(const std::string& value)
{
    json().set("fileGroup", value);
}

// The other five setters of this class write the same keys as those of
// FilePersisterGetDuplicateFileNamesFromFileGroupParameters; only "name" is new.
void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setName(const std::string& value)
{
    json().set("name", value);
}

void FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters::setIds(const std::vector<std::string>& value)
{
    json().set("ids", jsonList(value));
}

void FilePersisterGetFileHashByIdParameters::setFile(const std::string& value)
{
    json().set("file", value);
}

std::string FilePersisterGetFileHashByIdResult::hash() const
{
    // Read the same way as recordId(): getString on one top-level key.
    return json().getString("hash");
}

} // namespace ks
