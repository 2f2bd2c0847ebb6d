#pragma once
// Reading a JSON asset file (scenes, prefabs, controllers, materials).

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

/// The parsed contents of `file` under `assetsDir`. Throws AssetError naming
/// the file when it cannot be opened or is not valid JSON.
nlohmann::json ReadAssetJson(const std::string& assetsDir, const std::string& file);

}  // namespace eng
