/*
 * Answers Tessel requests from one JSON fixture document. The constructor checks the document's
 * shape and builds indexes of folders, files, definitions, stacks and hashes, holding positions in
 * its vectors or pointers into the stored document, which the lookups then use instead of
 * scanning. A request enters through answerRest(), which checks the session and decodes the base64
 * JSON data, or straight through answer(). answer() first lets a configured fault take the reply;
 * otherwise it turns the result of dispatch() into an ok body, or into a refusal when dispatch()
 * throws std::invalid_argument. Only the fault counters change after construction, and they are
 * read and counted down under the mutex.
 */
#include "tessel_stub/tessel_fixture.h"

#include "ks_platform/encoding.h"
#include "ks_platform/string_util.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ks::testing
{
namespace
{

using Json = TesselFixture::Json;

// Returns the named top-level section, or a static empty list or map of the asked kind when it is
// absent or null, so callers can loop over any section; a present section of another kind throws
// std::runtime_error naming it.
const Json& section(const Json& document, const char* name, Json::value_t kind)
{
    static const Json emptyList = Json::array();
    static const Json emptyMap = Json::object();
    const auto it = document.find(name);
    if (it == document.end() || it->is_null())
        return kind == Json::value_t::array ? emptyList : emptyMap;
    if (it->type() != kind)
        throw std::runtime_error(std::string("fixture: \"") + name + "\" must be a "
                                 + (kind == Json::value_t::array ? "list" : "map"));
    return *it;
}

// A string member of `item`, or the empty string when the key is absent or holds a non-string, so
// a missing id and an empty id look alike to the lookups.
std::string text(const Json& item, const char* key)
{
    const auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Like text(), but request data that is no map (a list or a number) gives the empty string instead
// of failing.
std::string param(const Json& data, const char* key)
{
    return data.is_object() ? text(data, key) : std::string();
}

// Returns a copy of the list under `key`, or an empty list when the data is no map or the value is
// absent or no list; the file queries then find no folders and answer with empty results.
Json listParam(const Json& data, const char* key)
{
    return data.is_object() && data.contains(key) && data[key].is_array() ? data[key] : Json::array();
}

// Items without a "customer" belong to every customer.
bool ofCustomer(const Json& item, const std::string& customer)
{
    // A request without "customer" passes the empty string, which matches only items without a
    // customer or with an empty one.
    const auto it = item.find("customer");
    return it == item.end() || it->is_null() || (it->is_string() && *it == customer);
}

} // namespace

TesselFixture::TesselFixture(Json document)
    : m_document(std::move(document))
{
    // Validation comes first and throws before any index is built, so a malformed document never
    // yields a fixture.
    if (!m_document.is_object())
        throw std::runtime_error("fixture: the document must be a map");
    for (const char* list : {"users", "customers", "definitions", "folders", "files", "faults"}) {
        for (const Json& item : section(m_document, list, Json::value_t::array))
            if (!item.is_object())
                throw std::runtime_error(std::string("fixture: every item of \"") + list + "\" must be a map");
    }
    for (const auto& [id, names] : section(m_document, "stacks", Json::value_t::object).items()) {
        // Each stack must be a list of strings, because dispatch() later converts it with
        // get<std::vector<std::string>>() without checking.
        if (!names.is_array() || !std::all_of(names.begin(), names.end(), [](const Json& n) { return n.is_string(); }))
            throw std::runtime_error("fixture: the stack of \"" + id + "\" must be a list of names");
    }
    // Called only for its check: throws when "hashes" is present and no map.
    section(m_document, "hashes", Json::value_t::object);

    // The entries hold positions and pointers into m_document, which is not replaced after this
    // constructor, so they stay valid for the fixture's lifetime. emplace keeps the first folder
    // of a repeated id, while m_folders holds every one.
    for (const Json& item : section(m_document, "folders", Json::value_t::array)) {
        m_folderIndex.emplace(text(item, "@rid"), m_folders.size());
        m_folders.push_back({text(item, "@rid"), text(item, "name"), text(item, "parent"), {}, {}});
    }
    // Children are linked in a second pass, so a folder may come before its parent in the list; a
    // parent id that names no folder leaves the folder a root.
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        if (const auto parent = m_folderIndex.find(m_folders[i].parent); parent != m_folderIndex.end())
            m_folders[parent->second].children.push_back(i);
    }
    for (const Json& item : section(m_document, "files", Json::value_t::array)) {
        // The group defaults to "Shop" only when the key is absent; a present non-string
        // "fileGroup" gives the empty group.
        const std::string group = item.contains("fileGroup") ? text(item, "fileGroup") : "Shop";
        m_fileIndex.emplace(text(item, "@rid"), m_files.size());
        // A file whose folder id names no folder is still indexed by id and name but is in no
        // folder's file list, so the folder queries never return it.
        if (const auto folder = m_folderIndex.find(text(item, "folder")); folder != m_folderIndex.end())
            m_folders[folder->second].files.push_back(m_files.size());
        m_filesByName[{group, text(item, "name")}].push_back(m_files.size());
        m_files.push_back({text(item, "@rid"), text(item, "name"), text(item, "folder"), group, &item});
    }
    // emplace keeps the first definition of a repeated id.
    for (const Json& item : section(m_document, "definitions", Json::value_t::array))
        m_definitionIndex.emplace(text(item, "@rid"), &item);
    for (const auto& [id, names] : section(m_document, "stacks", Json::value_t::object).items())
        m_stackIndex.emplace(id, &names);
    for (const auto& [id, hash] : section(m_document, "hashes", Json::value_t::object).items())
        m_hashIndex.emplace(id, &hash);

    // Faults are checked here so that injectedFault() can read "close", "times" and "reply"
    // without further checks; m_faultsLeft gets one counter per fault in the same order, -1 when
    // "times" is absent.
    for (const Json& fault : section(m_document, "faults", Json::value_t::array)) {
        if ((fault.contains("close") && !fault["close"].is_boolean())
            || (fault.contains("times") && !fault["times"].is_number_unsigned()))
            throw std::runtime_error("fixture: the \"close\" of a fault must be true or false, its \"times\" a count");
        if (!fault.contains("reply") && !fault.value("close", false))
            throw std::runtime_error("fixture: a fault needs a \"reply\" or \"close\": true");
        if (fault.contains("when") && !fault["when"].is_object())
            throw std::runtime_error("fixture: the \"when\" of a fault must be a map");
        m_faultsLeft.push_back(fault.contains("times") ? fault["times"].get<long>() : -1);
    }
}

TesselFixture::Json TesselFixture::readDocument(const std::string& path)
{
    // The file is read as binary and parsed whole; a parse failure is rethrown as
    // std::runtime_error so it surfaces like the other fixture errors.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("fixture: cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return Json::parse(buffer.str());
    } catch (const Json::exception& error) {
        throw std::runtime_error("fixture: " + path + " is no JSON: " + error.what());
    }
}

std::string TesselFixture::ok(const Json& result)
{
    // For example ok({"ids": []}) gives {"status":"ok","result":{"ids":[]}}, with the keys in this
    // order because Json is ordered.
    return Json{{"status", "ok"}, {"result", result}}.dump();
}

std::string TesselFixture::refused(const std::string& message)
{
    return Json{{"status", "error"}, {"message", message}}.dump();
}

TesselFixture::Answer
TesselFixture::answerRest(const std::string& sessionId, const std::string& address, const std::string& data)
{
    // An empty or absent "sessionId" in the document accepts every session. The check comes before
    // decoding, so a wrong session is refused even when the data is also bad.
    if (const std::string expected = text(m_document, "sessionId"); !expected.empty() && sessionId != expected)
        return {refused("Invalid session")};
    // The data must start with "base64:" and continue with the base64 text of the JSON parameters;
    // a prefix mismatch, bad base64 or bad JSON each give a refusal rather than an exception.
    static const std::string prefix = "base64:";
    if (data.compare(0, prefix.size(), prefix) != 0)
        return {refused("The data is not base64")};
    const std::optional<std::string> decoded = base64Decode(std::string_view(data).substr(prefix.size()));
    if (!decoded)
        return {refused("The data is not base64")};
    Json parameters;
    try {
        parameters = Json::parse(*decoded);
    } catch (const Json::exception&) {
        return {refused("The data is no JSON")};
    }
    return answer(address, parameters);
}

TesselFixture::Answer TesselFixture::answer(const std::string& address, const Json& data)
{
    // Faults are tried before dispatch, so they can also answer addresses that dispatch() does not
    // know.
    if (std::optional<Answer> fault = injectedFault(address, data))
        return *fault;
    // Only std::invalid_argument becomes a refusal; any other exception from dispatch() leaves
    // this method.
    try {
        return {ok(dispatch(address, data))};
    } catch (const std::invalid_argument& refusal) {
        return {refused(refusal.what())};
    }
}

std::optional<TesselFixture::Answer> TesselFixture::injectedFault(const std::string& address, const Json& data)
{
    const Json& faults = section(m_document, "faults", Json::value_t::array);
    // The lock guards m_faultsLeft, which several connection threads may count down at once.
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        const Json& fault = faults[i];
        // A counter at 0 means the fault is used up; its address must equal the request's exactly.
        if (m_faultsLeft[i] == 0 || text(fault, "address") != address)
            continue;
        bool matches = true;
        // Every key of "when" must be in the data with an equal JSON value; an absent or empty
        // "when" matches any data sent to that address.
        if (const auto when = fault.find("when"); when != fault.end()) {
            for (const auto& [key, value] : when->items())
                matches = matches && data.is_object() && data.contains(key) && data[key] == value;
        }
        if (!matches)
            continue;
        // With "times": 2, for example, the first two matching requests get the fault and the
        // third reaches the next fault or dispatch(); a counter of -1 never counts down.
        if (m_faultsLeft[i] > 0)
            --m_faultsLeft[i];
        if (fault.value("close", false))
            return Answer{};
        const Json& reply = fault["reply"];
        // A string reply is sent as the raw body; any other reply is sent as its JSON text.
        return Answer{reply.is_string() ? reply.get<std::string>() : reply.dump()};
    }
    return std::nullopt;
}

const TesselFixture::FolderEntry* TesselFixture::folder(const std::string& id) const
{
    const auto it = m_folderIndex.find(id);
    return it == m_folderIndex.end() ? nullptr : &m_folders[it->second];
}

const TesselFixture::FileEntry* TesselFixture::file(const std::string& id) const
{
    const auto it = m_fileIndex.find(id);
    return it == m_fileIndex.end() ? nullptr : &m_files[it->second];
}

std::vector<std::string> TesselFixture::folderChain(const std::string& folderId) const
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    // Walks from the folder up through its parents, inserting each name at the front, so folder C
    // in B in A gives ["A", "B", "C"]. The seen set ends the walk at a cycle, and an unknown
    // parent id ends it at a root.
    for (const FolderEntry* at = folder(folderId); at && seen.insert(at->id).second; at = folder(at->parent))
        names.insert(names.begin(), at->name);
    return names;
}

// The folder and every folder below it, depth first, children in the fixture's order.
std::vector<std::string> TesselFixture::treeIds(const std::string& rootId) const
{
    std::vector<std::string> ids;
    std::set<std::size_t> seen;
    std::function<void(std::size_t)> visit = [&](std::size_t index) {
        // The seen set keeps a cycle in the parent links from looping forever or listing a folder
        // twice.
        if (!seen.insert(index).second)
            return;
        ids.push_back(m_folders[index].id);
        for (const std::size_t child : m_folders[index].children)
            visit(child);
    };
    // An unknown root gives an empty list.
    if (const auto root = m_folderIndex.find(rootId); root != m_folderIndex.end())
        visit(root->second);
    return ids;
}

// The files of the given folders in the folders' order, of one file group.
std::vector<const TesselFixture::FileEntry*> TesselFixture::filesIn(const Json& folderIds,
                                                                    const std::string& fileGroup) const
{
    std::vector<const FileEntry*> files;
    for (const Json& folderId : folderIds) {
        // Non-string and unknown folder ids are skipped; a folder listed twice contributes its
        // files twice.
        const FolderEntry* at = folderId.is_string() ? folder(folderId.get<std::string>()) : nullptr;
        if (!at)
            continue;
        for (const std::size_t index : at->files)
            if (m_files[index].fileGroup == fileGroup)
                files.push_back(&m_files[index]);
    }
    return files;
}

// filesIn() of one file name, found through the name instead of by walking every listed folder.
std::vector<const TesselFixture::FileEntry*>
TesselFixture::filesNamedIn(const Json& folderIds, const std::string& fileGroup, const std::string& name) const
{
    std::vector<const FileEntry*> files;
    const auto named = m_filesByName.find({fileGroup, name});
    if (named == m_filesByName.end())
        return files;
    // Where each listed folder stands in the list; a folder listed twice gives its files twice.
    std::map<const FolderEntry*, std::vector<std::size_t>> places;
    for (std::size_t i = 0; i < folderIds.size(); ++i) {
        if (const FolderEntry* at = folderIds[i].is_string() ? folder(folderIds[i].get<std::string>()) : nullptr)
            places[at].push_back(i);
    }
    // By the place of the folder in the list, then by the place of the file in the document.
    std::vector<std::pair<std::size_t, std::size_t>> order;
    // Example: with ids [F2, F1], a matching file at document index 5 in F2 and one at index 3 in
    // F1 give the pairs (0,5) and (1,3), so the F2 file comes first, as filesIn() would list it.
    for (const std::size_t index : named->second) {
        const auto at = places.find(folder(m_files[index].folder));
        if (at != places.end())
            for (const std::size_t place : at->second)
                order.emplace_back(place, index);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [place, index] : order)
        files.push_back(&m_files[index]);
    return files;
}

// The result of one operation; std::invalid_argument for a refusal.
Json TesselFixture::dispatch(const std::string& address, const Json& data) const
{
    // Every operation may read the customer; it is the empty string when the data has none.
    const std::string customer = param(data, "customer");

    if (address == "ks.customer.persister.get.customer.by.name") {
        for (const Json& item : section(m_document, "customers", Json::value_t::array))
            if (text(item, "name") == param(data, "name"))
                return Json{{"@rid", text(item, "@rid")}, {"name", text(item, "name")}};
        // An unknown name answers an empty map rather than a refusal.
        return Json::object();
    }
    if (address == "ks.metadata.definition.persister.get.metadatadefinition.names.by.input.type") {
        Json objects = Json::array();
        for (const Json& item : section(m_document, "definitions", Json::value_t::array))
            if (ofCustomer(item, customer) && text(item, "inputType") == param(data, "inputType"))
                objects.push_back(Json{{"id", text(item, "@rid")}, {"name", text(item, "name")}});
        return Json{{"objects", objects}};
    }
    if (address == "ks.metadata.definition.persister.get.metadatadefinitions") {
        Json objects = Json::array();
        for (const Json& item : section(m_document, "definitions", Json::value_t::array))
            if (ofCustomer(item, customer))
                objects.push_back(Json{{"@rid", text(item, "@rid")}, {"name", text(item, "name")}});
        return Json{{"objects", objects}};
    }
    if (address == "ks.metadata.definition.persister.get.metadatadefinition.by.id") {
        // A missing definition is a refusal, unlike the lookups by name, which answer an empty
        // map.
        if (const auto it = m_definitionIndex.find(param(data, "metadataDefinition")); it != m_definitionIndex.end())
            return Json{{"@rid", text(*it->second, "@rid")}, {"name", text(*it->second, "name")}};
        throw std::invalid_argument("No metadata definition " + param(data, "metadataDefinition"));
    }
    if (address == "ks.folder.persister.get.folder.by.name") {
        for (const Json& item : section(m_document, "folders", Json::value_t::array))
            if (ofCustomer(item, customer) && text(item, "name") == param(data, "name"))
                return Json{{"@rid", text(item, "@rid")}, {"name", text(item, "name")}};
        return Json::object();
    }
    if (address == "ks.folder.persister.get.folder.tree.ids")
        return Json{{"ids", treeIds(param(data, "folder"))}};
    if (address == "ks.file.persister.get.duplicate.names.from.file.group") {
        std::vector<std::string> names;
        std::map<std::string, int> counts;
        // A name is added when its count reaches 2, so it appears once however often it repeats,
        // in the order its second copy is met.
        for (const FileEntry* entry : filesIn(listParam(data, "ids"), param(data, "fileGroup")))
            if (++counts[entry->name] == 2)
                names.push_back(entry->name);
        return Json{{"names", names}};
    }
    if (address == "ks.file.persister.get.duplicate.ids.by.file.name.from.file.group") {
        Json ids = Json::array();
        // Gives the ids of the files with that name in the file group within the listed folders,
        // in folder-list order.
        for (const FileEntry* entry :
             filesNamedIn(listParam(data, "ids"), param(data, "fileGroup"), param(data, "name")))
            ids.push_back(entry->id);
        return Json{{"ids", ids}};
    }
    if (address == "ks.file.persister.get.file.ids.from.folder.id") {
        Json ids = Json::array();
        if (const FolderEntry* at = folder(param(data, "folder")))
            for (const std::size_t index : at->files)
                ids.push_back(m_files[index].id);
        return Json{{"ids", ids}};
    }
    if (address == "ks.file.persister.get.file.by.id") {
        const FileEntry* entry = file(param(data, "file"));
        if (!entry)
            throw std::invalid_argument("No file " + param(data, "file"));
        const Json* item = entry->item;
        Json record{{"@rid", entry->id}, {"name", entry->name}};
        // The file's "values" are copied as top-level keys after "@rid" and "name", so a value
        // under either of those keys replaces it.
        if (item->contains("metadataDefinitions"))
            record["metadataDefinitions"] = (*item)["metadataDefinitions"];
        if (const auto values = item->find("values"); values != item->end() && values->is_object())
            for (const auto& [key, value] : values->items())
                record[key] = value;
        return record;
    }
    if (address == "ks.file.persister.get.physical.path.fragment.by.id") {
        const FileEntry* entry = file(param(data, "file"));
        if (!entry)
            throw std::invalid_argument("No file " + param(data, "file"));
        // An explicit "pathFragment" wins; otherwise the folder chain and the file name are joined
        // with "/", so folders "Shop" and "Spring" with file "a.jpg" give "Shop/Spring/a.jpg".
        if (entry->item->contains("pathFragment"))
            return Json{{"pathFragment", (*entry->item)["pathFragment"]}};
        std::vector<std::string> parts = folderChain(entry->folder);
        parts.push_back(entry->name);
        return Json{{"pathFragment", joined(parts, "/")}};
    }
    if (address == "ks.file.persister.get.file.stack") {
        const std::string id = param(data, "file");
        std::vector<std::string> names;
        // An entry under "stacks" wins, even for an id that is no file; otherwise a known file
        // gives its folder chain and name, and an unknown id gives an empty list.
        if (const auto it = m_stackIndex.find(id); it != m_stackIndex.end()) {
            names = it->second->get<std::vector<std::string>>();
        } else if (const FileEntry* entry = file(id)) {
            names = folderChain(entry->folder);
            names.push_back(entry->name);
        }
        Json objects = Json::array();
        for (const auto& name : names)
            objects.push_back(Json{{"name", name}});
        return Json{{"objects", objects}};
    }
    if (address == "ks.file.persister.get.file.hash.by.id") {
        // A record without a hash gets an empty map, not a refusal.
        if (const auto it = m_hashIndex.find(param(data, "file")); it != m_hashIndex.end())
            return Json{{"hash", *it->second}};
        return Json::object();
    }
    // answer() turns this into a refusal body.
    throw std::invalid_argument("Unknown address " + address);
}

std::string TesselFixture::login(const std::string& user, const std::string& password) const
{
    // The first user with equal name and password wins; the reply carries that item's "userId"
    // under "user".
    for (const Json& item : section(m_document, "users", Json::value_t::array)) {
        if (text(item, "user") == user && text(item, "password") == password)
            return ok(Json{{"sessionId", text(item, "sessionId")},
                           {"customer", text(item, "customer")},
                           {"customerName", text(item, "customerName")},
                           {"user", text(item, "userId")}});
    }
    return refused("Invalid user or password");
}

std::string TesselFixture::resetPassword(const std::string& user, const std::string& email) const
{
    for (const Json& item : section(m_document, "users", Json::value_t::array)) {
        // The e-mail must be non-empty, so a user without an "email" cannot be matched by an empty
        // address.
        if (text(item, "user") == user && !email.empty() && text(item, "email") == email)
            return ok(nullptr);
    }
    return refused("Unknown user or e-mail address");
}

std::string TesselFixture::apiVersion() const
{
    const std::string version = text(m_document, "apiVersion");
    // Without "apiVersion", the version is "3.0".
    return version.empty() ? "3.0" : version;
}

} // namespace ks::testing
