#include "engine/AssetFile.h"

#include <fstream>
#include <sstream>

#include "engine/Registry.h"

namespace eng {

nlohmann::json ReadAssetJson(const std::string& assetsDir, const std::string& file) {
  std::ifstream in(assetsDir + "/" + file);
  if (!in) throw AssetError(file, "", "cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw AssetError(file, "", std::string("not valid JSON: ") + e.what());
  }
}

}  // namespace eng
