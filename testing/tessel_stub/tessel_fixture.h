#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ks::testing
{

// A Tessel back-end made of one JSON document, answering the persister operations of the request
// protocol as the real back-end would for that data. The document (every section optional):
//
//   {
//     "sessionId": "s-1",            requests under another session id are refused
//     "apiVersion": "3.0.1",         the body of GET api/version
//     "users": [{"user", "password", "sessionId", "userId", "customer", "customerName", "email"}],
//     "customers": [{"@rid": "#11:0", "name": "Korvel"}],
//     "definitions": [{"@rid", "name", "inputType", "customer"}],
//     "folders": [{"@rid", "name", "customer", "parent"}],    a folder without parent is a root
//     "files": [{"@rid", "name", "folder", "fileGroup" (default "Shop"),
//                "metadataDefinitions": [...], "values": {<definition name>: <value>},
//                "pathFragment" (default: folder names and file name joined by "/")}],
//     "stacks": {<record id>: [<name>, ...]},     default for a file: its folder names, then its name
//     "hashes": {<record id>: <hash>},            a record without one has no hash
//     "faults": [{"address", "when": {<key>: <value>}, "times": n,
//                 "reply": <reply object or raw body text>, "close": true}]
//   }
//
// A file's link to a media record is its value under the name of a "FileLink" definition. Items
// whose "customer" is absent belong to every customer. A fault replaces the answer of the first
// `times` requests (every request when absent) to its address whose data holds every key of `when`
// with an equal value: with `reply`, that reply as it is (a refusal, a value of the wrong kind, a
// body that is no JSON); with `close`, no reply at all. Faults are tried in their order.
//
// Thread-safe: the HTTP front answers from several connection threads.
class TesselFixture
{
public:
    using Json = nlohmann::ordered_json;

    // The answer to one request: a reply body, or none when the connection is to be closed.
    struct Answer
    {
        std::optional<std::string> body;
        bool isClose() const { return !body.has_value(); }
    };

    // Throws std::runtime_error naming what is wrong when the document is not a fixture.
    explicit TesselFixture(Json document);
    // The document in a JSON file; std::runtime_error when it cannot be read or is no JSON.
    static Json readDocument(const std::string& path);

    // One persister operation: its event-bus address and its decoded parameters.
    Answer answer(const std::string& address, const Json& data);
    // A request under `sessionId` with the raw "data" field ("base64:" and the JSON text).
    Answer answerRest(const std::string& sessionId, const std::string& address, const std::string& data);
    // GET authentication/login/<user>/<password>, already decoded.
    std::string login(const std::string& user, const std::string& password) const;
    // POST authentication/reset/<user>/<e-mail address>/<locale>, already decoded: ok for a known
    // user whose "email" is that address, refused otherwise.
    std::string resetPassword(const std::string& user, const std::string& email) const;
    std::string apiVersion() const;

    // Reply bodies in the back-end's form.
    static std::string ok(const Json& result);
    static std::string refused(const std::string& message);

private:
    std::optional<Answer> injectedFault(const std::string& address, const Json& data);
    Json dispatch(const std::string& address, const Json& data) const;

    struct FolderEntry
    {
        std::string id;
        std::string name;
        std::string parent;
        std::vector<std::size_t> children; // folder entries, in the document's order
        std::vector<std::size_t> files; // file entries, in the document's order
    };
    struct FileEntry
    {
        std::string id;
        std::string name;
        std::string folder;
        std::string fileGroup;
        const Json* item;
    };

    const FolderEntry* folder(const std::string& id) const;
    const FileEntry* file(const std::string& id) const;
    std::vector<std::string> folderChain(const std::string& folderId) const;
    std::vector<std::string> treeIds(const std::string& rootId) const;
    std::vector<const FileEntry*> filesIn(const Json& folderIds, const std::string& fileGroup) const;
    std::vector<const FileEntry*>
    filesNamedIn(const Json& folderIds, const std::string& fileGroup, const std::string& name) const;

    Json m_document;
    // Indexes over the document, so that a large fixture answers as fast as a small one.
    std::vector<FolderEntry> m_folders;
    std::vector<FileEntry> m_files;
    std::map<std::string, std::size_t> m_folderIndex;
    std::map<std::string, std::size_t> m_fileIndex;
    // File entries by file group and name, in the document's order.
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> m_filesByName;
    // The document's definitions by record id (the first of an id), stacks and hashes by record id:
    // an ordered JSON object is searched from its start.
    std::map<std::string, const Json*> m_definitionIndex;
    std::map<std::string, const Json*> m_stackIndex;
    std::map<std::string, const Json*> m_hashIndex;

    std::mutex m_mutex;
    std::vector<long> m_faultsLeft; // per fault; -1: unlimited
};

} // namespace ks::testing
