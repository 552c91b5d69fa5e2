/*
 * Builds a JSON fixture of one shop for tessel_stub: a session, one customer, one user, six
 * metadata definitions, kShopFolders folders, and the files with a map of content hashes keyed by
 * file id. The addFile lambda gives each file the next sequential "#41:" id and its folder, so the
 * unique files take ids 0 to uniqueFiles-1 and the duplicates follow. Identical arguments give an
 * identical document.
 */
#include "generated_shop.h"

#include <string>

namespace ks::bench
{

using Json = nlohmann::ordered_json;

nlohmann::ordered_json generatedShop(int uniqueFiles, int duplicateNames)
{
    // The ids of the four Text definitions built below, which every file carries.
    const Json counted = {"#21:0", "#21:1", "#21:2", "#21:3"};
    Json document{{"sessionId", "s-bench"}, {"customers", {{{"@rid", "#11:0"}, {"name", "Korvel"}}}}};
    document["users"] = Json::array({{{"user", "bench"},
                                      {"password", "bench"},
                                      {"sessionId", "s-bench"},
                                      {"userId", "#5:1"},
                                      {"customer", "#11:0"},
                                      {"customerName", "Korvel"}}});
    Json definitions = Json::array();
    const char* names[] = {"media_type", "trunk_size", "stock_code", "shop_price"};
    for (int i = 0; i < 4; ++i)
        definitions.push_back({{"@rid", "#21:" + std::to_string(i)}, {"name", names[i]}, {"inputType", "Text"}});
    definitions.push_back({{"@rid", "#21:7"}, {"name", "shop_link"}, {"inputType", "FileLink"}});
    definitions.push_back({{"@rid", "#21:9"}, {"name", "shop_order"}, {"inputType", "ShopTrunkOrderButton"}});
    document["definitions"] = definitions;

    // Folders 3, 6 and 9 sit below folders 2, 5 and 8; the others sit directly below "Shop".
    Json folders = Json::array({{{"@rid", "#31:0"}, {"name", "Shop"}}});
    for (int i = 1; i < kShopFolders; ++i)
        folders.push_back({{"@rid", "#31:" + std::to_string(i)},
                           {"name", "Folder " + std::to_string(i)},
                           {"parent", i % 3 == 0 ? "#31:" + std::to_string(i - 1) : std::string("#31:0")}});
    document["folders"] = folders;

    Json files = Json::array();
    Json hashes = Json::object();
    int next = 0;
    const auto addFile = [&](const std::string& name, Json definitions, Json values) {
        const std::string id = "#41:" + std::to_string(next);
        // Every tenth file, in id order, goes into one of folders 1 to 9 and the rest stay in
        // "Shop": next 9 gives folder 1, 19 gives 2, 89 gives 9 and 99 wraps to 1.
        const int folder = next % 10 == 9 ? 1 + next / 10 % (kShopFolders - 1) : 0;
        Json file{{"@rid", id}, {"name", name}, {"folder", "#31:" + std::to_string(folder)}};
        file["metadataDefinitions"] = std::move(definitions);
        file["values"] = std::move(values);
        files.push_back(file);
        ++next;
        return id;
    };
    for (int i = 0; i < uniqueFiles; ++i) {
        Json definitions = counted;
        // Unique files 0, 10, 20 and so on lack "#21:0".
        if (i % 10 == 0)
            definitions.erase(definitions.begin());
        addFile("file-" + std::to_string(i) + ".jpg", definitions, Json::object());
    }
    for (int d = 0; d < duplicateNames; ++d) {
        const std::string name = "dup-" + std::to_string(d) + ".jpg";
        // Even d gives two files with this name, odd d gives three.
        const int copies = d % 2 == 0 ? 2 : 3;
        for (int c = 0; c < copies; ++c) {
            // Every copy of a name with d divisible by 3 links to the same record "#51:d" and gets
            // no hash.
            if (d % 3 == 0) {
                Json definitions = counted;
                definitions.push_back("#21:7");
                addFile(name, definitions, {{"shop_link", "#51:" + std::to_string(d)}});
            } else {
                const std::string id = addFile(name, counted, Json::object());
                // Hash "other" on the first copy of d = 1, 5, 9 and so on makes its content differ
                // from its namesakes; all other copies share "h"+d.
                hashes[id] = d % 4 == 1 && c == 0 ? "other" : "h" + std::to_string(d);
            }
        }
    }
    document["files"] = files;
    document["hashes"] = hashes;
    return document;
}

} // namespace ks::bench
