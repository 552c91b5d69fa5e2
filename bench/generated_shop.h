#pragma once

#include <nlohmann/json.hpp>

namespace ks::bench
{

// The folders of a generated shop: the "Shop" folder and nine below it.
inline constexpr int kShopFolders = 10;

// A tessel_stub fixture (user "bench", password "bench", session "s-bench") of a shop in ten folders: `uniqueFiles`
// files with unique names, every tenth lacking a definition, and `duplicateNames` names borne by
// two or three files each, a third of them linking to one record, a quarter differing in content.
// At 1x a shop has 150 files and 24 duplicate names.
nlohmann::ordered_json generatedShop(int uniqueFiles, int duplicateNames);

} // namespace ks::bench
