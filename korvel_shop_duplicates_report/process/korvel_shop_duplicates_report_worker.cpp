#include "korvel_shop_duplicates_report/process/korvel_shop_duplicates_report_worker.h"

#include "korvel_shop_duplicates_report/l10n/korvel_shop_duplicates_report_text.h"
#include "korvel_shop_duplicates_report/vo/korvel_shop_duplicates_report_worker_parameters.h"

#include "pkg_core/extensions/file_extension.h"
#include "pkg_simple_runner/extensions/send_port_extension.h"
#include "pkg_tessel_api/api/tessel.h"
#include "pkg_tessel_api/api/unreadable_reply_exception.h"
#include "pkg_tessel_api/interfaces/i_configuration.h"
#include "pkg_tessel_api/io/vertx_event_bus.h"
#include "pkg_tessel_api/models/ks_api_user_model.h"
#include "tessel_desktop/core/util/record_util.h"

#include "ks_platform/exception.h"
#include "ks_platform/http_exception.h"
#include "ks_platform/service_locator.h"
#include "ks_platform/stop_token.h"
#include "ks_platform/string_util.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korvel
{
namespace
{

using ks::JsonObject;

const std::string kCustomerName = "Korvel";
const std::string kRootFolderName = "Shop";
const std::string kFileGroup = "Shop";
const std::string kLinkInputType = "FileLink";
const std::string kOrderButtonInputType = "ShopTrunkOrderButton";
const char* const kCountedPrefixes[] = {"media_", "trunk_", "stock_", "shop_"};
constexpr int kLeastCountedDefinitions = 4;
constexpr std::chrono::milliseconds kPause(10);

// U+2022 and U+2002; the indented form starts with U+2003.
const std::string kBullet = "\xE2\x80\xA2\xE2\x80\x82";
const std::string kIndentedBullet = "\xE2\x80\x83\xE2\x80\xA2\xE2\x80\x82";

// The definitions of a list by one of their keys ("@rid" or "id"), so that a file's entries are
// looked up instead of searched. A definition whose key is no text fails a search of the list that
// reaches it; the index fails exactly where that search would have.
class DefinitionIndex
{
public:
    DefinitionIndex(const std::vector<JsonObject>& definitions, const char* key)
        : m_definitions(definitions)
        , m_key(key)
    { }

    // The first definition whose key is `id`, as a search from the start finds it; nullptr when
    // there is none.
    const JsonObject* first(const std::string& id)
    {
        const std::vector<std::size_t>& found = places(id);
        if (!found.empty() && found.front() < m_firstBad)
            return &m_definitions[found.front()];
        failIfAny();
        return nullptr;
    }

    // Calls `visit` with each definition whose key is `id`, in the list's order, as a walk over the
    // whole list does.
    template <class Visit>
    void forEach(const std::string& id, Visit&& visit)
    {
        for (const std::size_t place : places(id)) {
            if (place > m_firstBad)
                break;
            visit(m_definitions[place]);
        }
        failIfAny();
    }

private:
    const std::vector<std::size_t>& places(const std::string& id)
    {
        static const std::vector<std::size_t> none;
        if (!m_built) {
            for (std::size_t i = 0; i < m_definitions.size(); ++i) {
                const JsonObject::Json value = m_definitions[i][m_key];
                if (value.is_null())
                    m_byKey[std::string()].push_back(i);
                else if (value.is_string())
                    m_byKey[value.get<std::string>()].push_back(i);
                else
                    m_firstBad = std::min(m_firstBad, i);
            }
            m_built = true;
        }
        const auto it = m_byKey.find(id);
        return it == m_byKey.end() ? none : it->second;
    }

    void failIfAny() const
    {
        if (m_firstBad < m_definitions.size())
            m_definitions[m_firstBad].getString(m_key);
    }

    const std::vector<JsonObject>& m_definitions;
    const char* m_key;
    bool m_built = false;
    std::size_t m_firstBad = std::numeric_limits<std::size_t>::max();
    std::unordered_map<std::string, std::vector<std::size_t>> m_byKey;
};

// What the set-up gathers for the two phases of one run.
struct RunState
{
    std::string userId;
    std::string customerId;
    std::vector<JsonObject> linkDefinitions;
    std::vector<JsonObject> orderButtonDefinitions;
    std::vector<JsonObject> allDefinitions;
    std::string rootFolderId;
    std::vector<std::string> treeIds;
    std::vector<std::string> duplicateNames;
};

// A map from text to text that keeps the order in which keys were first entered; entering a key
// again replaces its value in place.
class OrderedTextMap
{
public:
    void enter(const std::string& key, const std::string& value)
    {
        const auto [at, added] = m_index.emplace(key, m_entries.size());
        if (added)
            m_entries.emplace_back(key, value);
        else
            m_entries[at->second].second = value;
    }
    const std::string& at(const std::string& key) const { return m_entries[m_index.at(key)].second; }
    std::size_t size() const { return m_entries.size(); }
    std::set<std::string> distinctValues() const
    {
        std::set<std::string> values;
        for (const auto& entry : m_entries)
            values.insert(entry.second);
        return values;
    }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

// For each item of `list`, the 1-based place where that item first stands: one pass, so that a
// folder of many files or a long list of names costs no more per item than a short one.
std::vector<int> firstPlaces(const std::vector<std::string>& list)
{
    std::unordered_map<std::string_view, int> first;
    first.reserve(list.size());
    std::vector<int> places;
    places.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        places.push_back(first.emplace(list[i], static_cast<int>(i) + 1).first->second);
    return places;
}

int sizeOf(const std::vector<std::string>& list)
{
    return static_cast<int>(list.size());
}

// Called in a handler of the second phase: passes on a failure that must end the run. What the
// back-end answered (a refusal, a value of the wrong kind) is the handler's to absorb. A request
// that got no reply, or a reply the client cannot read, says nothing about the files: taken for
// a finding, it would report duplicates that do not exist, so it fails the run like a failed
// request of the set-up. A stop request is never swallowed either, so that the run ends at once
// instead of hurrying through its remaining requests.
void rethrowUnlessAnswered(const ks::StopToken& stop)
{
    if (stop.stopRequested())
        throw;
    try {
        throw;
    } catch (const ks::HttpException&) {
        throw;
    } catch (const ks::UnreadableReplyException&) {
        throw;
    } catch (...) { }
}

// Waits for `duration` unless a stop is requested first, which ends the run.
void pause(std::chrono::milliseconds duration, const ks::StopToken& stop)
{
    if (ks::waitForStop(stop, duration))
        throw ks::Exception("The report was stopped");
}

// The names of the stack's objects joined by "/".
std::string
stackPath(const ks::Tessel& tessel, const std::string& customerId, const std::string& file, const ks::StopToken& stop)
{
    ks::FilePersisterGetFileStackParameters parameters;
    parameters.setCustomer(customerId);
    parameters.setFile(file);
    std::vector<std::string> names;
    for (const JsonObject& object : tessel.FilePersister().GetFileStack(parameters, stop).objects())
        names.push_back(object.getString("name"));
    return ks::joined(names, "/");
}

// Registers the run's configuration, event-bus shell and user model in this thread's service
// locator, where the back-end client finds the REST address and the session id, and removes them
// in the same order however the run ends.
class RunRegistrations
{
public:
    explicit RunRegistrations(const KorvelShopDuplicatesReportWorkerParameters& parameters)
    {
        auto& locator = ks::ServiceLocator::instance();
        try {
            locator.registerSingleton<ks::IConfiguration>(parameters.configuration());
            m_count = 1;
            locator.registerSingleton<ks::VertxEventBus>(parameters.eventBus());
            m_count = 2;
            locator.registerSingleton<ks::KSApiUserModel>(parameters.userModel());
            m_count = 3;
        } catch (...) {
            release();
            throw;
        }
    }
    ~RunRegistrations() { release(); }
    RunRegistrations(const RunRegistrations&) = delete;
    RunRegistrations& operator=(const RunRegistrations&) = delete;

private:
    void release()
    {
        auto& locator = ks::ServiceLocator::instance();
        if (m_count >= 1)
            locator.unregister<ks::IConfiguration>();
        if (m_count >= 2)
            locator.unregister<ks::VertxEventBus>();
        if (m_count >= 3)
            locator.unregister<ks::KSApiUserModel>();
        m_count = 0;
    }

    int m_count = 0;
};

// One run: the set-up, the metadata check and the duplicate-name validation.
class ReportRun
{
public:
    ReportRun(const KorvelShopDuplicatesReportWorkerParameters& parameters, ks::StopToken stop)
        : m_parameters(parameters)
        , m_port(parameters.sendPort())
        , m_tessel(*parameters.tessel())
        , m_stop(std::move(stop))
    { }

    void run()
    {
        // The frame writes the report beside the output file, as a ".log": the line names that file.
        m_port.send(std::string("File: '" + ks::changeExtension(m_parameters.file(), "log").string() + "'"));
        m_port.send(std::string("."));
        ks::sendBreadCrumb(m_port, "Data");
        setUp();
        ks::sendBreadCrumb(m_port, "Metadata");
        requestDuplicateNames();
        checkMetadata();
        ks::sendProgressMessage(m_port, "");
        ks::sendProgress(m_port, 0, 0);
        ks::sendProgressSecondary(m_port, 0, 0);
        ks::sendBreadCrumb(m_port, m_parameters.reportText().validate().toStdString());
        pause(kPause, m_stop);
        const std::vector<int> namePlaces = firstPlaces(m_state.duplicateNames);
        for (std::size_t at = 0; at < m_state.duplicateNames.size(); ++at)
            validateDuplicateName(m_state.duplicateNames[at], namePlaces[at]);
        ks::sendProgressMessage(m_port, "");
        ks::sendProgress(m_port, 0, 0);
    }

private:
    void setUp()
    {
        m_state.userId = m_parameters.userModel()->userId();

        ks::CustomerPersisterGetCustomerByNameParameters customer;
        customer.setName(kCustomerName);
        m_state.customerId = m_tessel.CustomerPersister().GetCustomerByName(customer, m_stop).json().getString("@rid");

        m_state.linkDefinitions = definitionsOfInputType(kLinkInputType);
        m_state.orderButtonDefinitions = definitionsOfInputType(kOrderButtonInputType);

        ks::MetadataDefinitionPersisterGetMetadataDefinitionsParameters definitions;
        definitions.setCustomer(m_state.customerId);
        m_state.allDefinitions
            = m_tessel.MetadataDefinitionPersister().GetMetadataDefinitions(definitions, m_stop).objects();

        ks::FolderPersisterGetFolderByNameParameters root;
        root.setCustomer(m_state.customerId);
        root.setName(kRootFolderName);
        m_state.rootFolderId
            = m_tessel.FolderPersister().GetFolderByName(root, /*rest=*/true, m_stop).json().getString("@rid");

        ks::FolderPersisterGetFolderTreeIdsParameters tree;
        tree.setCustomer(m_state.customerId);
        tree.setUser(m_state.userId);
        tree.setFolder(m_state.rootFolderId);
        m_state.treeIds = m_tessel.FolderPersister().GetFolderTreeIds(tree, m_stop).ids();
    }

    std::vector<JsonObject> definitionsOfInputType(const std::string& inputType)
    {
        ks::MetadataDefinitionPersisterGetMetadataDefinitionNamesByInputTypeParameters parameters;
        parameters.setCustomer(m_state.customerId);
        parameters.setInputType(inputType);
        return m_tessel.MetadataDefinitionPersister()
            .GetMetadataDefinitionNamesByInputType(parameters, m_stop)
            .objects();
    }

    void requestDuplicateNames()
    {
        ks::FilePersisterGetDuplicateFileNamesFromFileGroupParameters parameters;
        parameters.setCustomer(m_state.customerId);
        parameters.setUser(m_state.userId);
        parameters.setRootFolder(m_state.rootFolderId);
        parameters.setFileGroup(kFileGroup);
        parameters.setIds(m_state.treeIds);
        m_state.duplicateNames
            = m_tessel.FilePersister().GetDuplicateFileNamesFromFileGroup(parameters, m_stop).names();
    }

    // ---- The metadata check ----

    void checkMetadata()
    {
        const std::vector<int> folderPlaces = firstPlaces(m_state.treeIds);
        for (std::size_t folderAt = 0; folderAt < m_state.treeIds.size(); ++folderAt) {
            const std::string& folderId = m_state.treeIds[folderAt];
            ks::FilePersisterGetFileIdsFromFolderIdParameters folder;
            folder.setCustomer(m_state.customerId);
            folder.setFolder(folderId);
            const std::vector<std::string> fileIds
                = ks::textList(m_tessel.FilePersister().GetFileIdsFromFolderId(folder, m_stop).json(), "ids");
            ks::sendProgress(m_port, folderPlaces[folderAt], sizeOf(m_state.treeIds));

            const std::vector<int> filePlaces = firstPlaces(fileIds);
            for (std::size_t fileAt = 0; fileAt < fileIds.size(); ++fileAt) {
                const std::string& fileId = fileIds[fileAt];
                ks::FilePersisterGetFileByIdParameters file;
                file.setFile(fileId);
                const ks::FilePersisterGetFileByIdResult record = m_tessel.FilePersister().GetFileById(file, m_stop);
                ks::sendProgressMessage(m_port, record.json().getString("name"));
                ks::sendProgressSecondary(m_port, filePlaces[fileAt], sizeOf(fileIds));

                const int count = countedDefinitions(record);
                if (count < kLeastCountedDefinitions) {
                    ks::FilePersisterGetPhysicalPathFragmentByIdParameters path;
                    path.setFile(fileId);
                    const std::string fragment = m_tessel.FilePersister()
                                                     .GetPhysicalPathFragmentById(path, m_stop)
                                                     .json()
                                                     .getString("pathFragment");
                    ks::sendError(
                        m_port, kBullet + fragment + ": not enough metadata attached (" + std::to_string(count) + ").");
                }
            }
        }
    }

    // The names of the file's definitions, one per listed entry (an entry listed twice counts
    // twice), that begin with a counted prefix, compared case-sensitively.
    int countedDefinitions(const ks::FilePersisterGetFileByIdResult& record)
    {
        int count = 0;
        for (const JsonObject::Json& entry : record.metadataDefinitions()) {
            if (!entry.is_string())
                continue;
            m_definitionsByRecordId.forEach(entry.get_ref<const std::string&>(), [&](const JsonObject& definition) {
                const std::string name = definition.getString("name");
                for (const char* prefix : kCountedPrefixes) {
                    if (name.starts_with(prefix)) {
                        ++count;
                        break;
                    }
                }
            });
        }
        return count;
    }

    // ---- The duplicate-name validation ----

    // `place`: where the name first stands among the duplicate names, counted from 1.
    void validateDuplicateName(const std::string& name, int place)
    {
        ks::sendProgressMessage(m_port, name);
        ks::sendProgress(m_port, place, sizeOf(m_state.duplicateNames));

        ks::FilePersisterGetDuplicateIdsByFileNameFromFileGroupParameters duplicates;
        duplicates.setCustomer(m_state.customerId);
        duplicates.setUser(m_state.userId);
        duplicates.setRootFolder(m_state.rootFolderId);
        duplicates.setFileGroup(kFileGroup);
        duplicates.setName(name);
        duplicates.setIds(m_state.treeIds);
        const std::vector<std::string> ids = ks::textList(
            m_tessel.FilePersister().GetDuplicateIdsByFileNameFromFileGroup(duplicates, m_stop).json(), "ids");

        OrderedTextMap targets;
        for (const std::string& id : ids)
            resolve(id, targets);

        if (targets.size() != ids.size()) {
            ks::sendError(m_port,
                          name + " : resolved id count does not match (" + std::to_string(targets.size()) + " vs "
                              + std::to_string(ids.size()) + ")",
                          true);
        } else {
            const std::set<std::string> distinct = targets.distinctValues();
            // One target that is a record: all files lead to the same media. Files that all failed
            // to resolve share only the empty target, which proves nothing; they are compared below
            // and reported there.
            if (distinct.size() != 1 || distinct.begin()->empty())
                compareContent(name, targets);
        }
        pause(kPause, m_stop);
    }

    // Enters the file's link target under its key, or nothing for a file with several links.
    void resolve(const std::string& id, OrderedTextMap& targets)
    {
        ks::FilePersisterGetFileByIdResult record;
        std::vector<std::string> links;
        bool hasOrderButton = false;
        std::string recordId;
        try {
            ks::FilePersisterGetFileByIdParameters file;
            file.setFile(id);
            file.setWithFingerprint(false);
            record = m_tessel.FilePersister().GetFileById(file, m_stop);

            std::vector<std::string> definitionIds;
            std::unordered_set<std::string> seen;
            for (const JsonObject::Json& entry : record.metadataDefinitions()) {
                if (entry.is_string() && seen.insert(entry.get<std::string>()).second)
                    definitionIds.push_back(entry.get<std::string>());
            }
            for (const std::string& definitionId : definitionIds) {
                if (m_linksById.first(definitionId))
                    links.push_back(definitionId);
                if (m_orderButtonsById.first(definitionId))
                    hasOrderButton = true;
            }
            if (links.size() == 1)
                recordId = record.recordId();
        } catch (...) {
            rethrowUnlessAnswered(m_stop);
            targets.enter(id, "");
            return;
        }

        // An order button makes the file its own media, whatever it links to.
        if (links.empty() || hasOrderButton) {
            targets.enter(id, id);
        } else if (links.size() == 1) {
            std::string target;
            try {
                ks::MetadataDefinitionPersisterGetMetadataDefinitionByIdParameters definition;
                definition.setMetadataDefinition(links.front());
                const std::string definitionName
                    = m_tessel.MetadataDefinitionPersister().GetMetadataDefinitionById(definition, m_stop).name();
                const std::string value = record.json().getString(definitionName);
                target = ks::isRecordId(value) ? value : recordId;
            } catch (...) {
                rethrowUnlessAnswered(m_stop);
                target.clear();
            }
            targets.enter(recordId, target);
        } else {
            reportMultipleLinks(id, record, links);
        }
    }

    void reportMultipleLinks(const std::string& id,
                             const ks::FilePersisterGetFileByIdResult& record,
                             const std::vector<std::string>& links)
    {
        std::string line;
        try {
            std::vector<std::string> linkNames;
            for (const std::string& link : links)
                linkNames.push_back(m_linksById.first(link)->getString("name"));
            line = kBullet + stackPath(m_tessel, m_state.customerId, id, m_stop) + record.json().getString("name")
                + ": Contains multiple file links (not allowed): " + ks::joined(linkNames, ", ") + ".";
        } catch (...) {
            rethrowUnlessAnswered(m_stop);
            return;
        }
        ks::sendError(m_port, line);
    }

    void compareContent(const std::string& name, const OrderedTextMap& targets)
    {
        OrderedTextMap hashes;
        for (const auto& [key, target] : targets) {
            std::string hash;
            try {
                ks::FilePersisterGetFileHashByIdParameters parameters;
                parameters.setFile(target);
                hash = m_tessel.FilePersister().GetFileHashById(parameters, m_stop).hash();
            } catch (...) {
                rethrowUnlessAnswered(m_stop);
                hash.clear();
            }
            hashes.enter(target, hash);
        }

        const std::set<std::string> distinct = hashes.distinctValues();
        if (distinct.empty() || (distinct.size() == 1 && !distinct.begin()->empty()))
            return;
        if (distinct.size() == 1) {
            ks::sendError(m_port, kBullet + name + ": error: files link to nothing.");
            for (const auto& [key, target] : targets)
                sendStackLine(key, {});
            return;
        }
        ks::sendError(m_port, kBullet + name + ": error: not all files link to the same media.");
        for (const auto& [key, target] : targets) {
            const std::string& hash = hashes.at(target);
            sendStackLine(key, " -> " + (hash.empty() ? std::string("nothing") : hash));
        }
        ks::sendError(m_port, name + " : error: not all files link to the same media", true);
    }

    // An indented line naming where the file lies; nothing when its stack cannot be had.
    void sendStackLine(const std::string& key, const std::string& suffix)
    {
        std::string line;
        try {
            line = kIndentedBullet + stackPath(m_tessel, m_state.customerId, key, m_stop) + suffix;
        } catch (...) {
            rethrowUnlessAnswered(m_stop);
            return;
        }
        ks::sendError(m_port, line);
    }

    const KorvelShopDuplicatesReportWorkerParameters& m_parameters;
    const ks::SendPort& m_port;
    const ks::Tessel& m_tessel;
    ks::StopToken m_stop;
    RunState m_state;
    DefinitionIndex m_definitionsByRecordId{m_state.allDefinitions, "@rid"};
    DefinitionIndex m_linksById{m_state.linkDefinitions, "id"};
    DefinitionIndex m_orderButtonsById{m_state.orderButtonDefinitions, "id"};
};

} // namespace

KorvelShopDuplicatesReportWorker::KorvelShopDuplicatesReportWorker(
    const KorvelShopDuplicatesReportWorkerParameters& parameters)
    : m_parameters(parameters)
{ }

void KorvelShopDuplicatesReportWorker::run(ks::StopToken stop)
{
    const RunRegistrations registrations(m_parameters);
    ReportRun(m_parameters, std::move(stop)).run();
}

} // namespace korvel
