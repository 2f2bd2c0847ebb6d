// Scene and prefab files: any file content loads or is refused with an error
// naming the file, without a crash, a hang or unbounded memory. The file sits
// beside the game's own prefabs, materials and animators, so references to
// them are followed.

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

const std::string& AssetsDir() {
  static const std::string dir = [] {
    namespace fs = std::filesystem;
    const std::string d = fuzz::ScratchDir() + "/assets";
    fs::create_directories(d + "/scenes");
    for (const char* folder : {"prefabs", "materials", "animators"})
      if (!fs::exists(d + "/" + folder))
        fs::create_directory_symlink(std::string(RUNNER_SOURCE_DIR) + "/assets/" + folder,
                                     d + "/" + folder);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static eng::Engine* engine = [] {
    eng::SetLogQuiet(true);
    eng::EngineConfig cfg;
    cfg.assetsDir = AssetsDir();
    return new eng::Engine(cfg);  // lives for the whole run
  }();
  (void)engine;
  fuzz::WriteFile(AssetsDir() + "/scenes/fuzz.json", fuzz::Text(data, size));
  const std::string error = eng::CheckAssetFile(AssetsDir(), "scenes/fuzz.json");
  if (!error.empty() && error.rfind("scenes/fuzz.json: ", 0) != 0)
    fuzz::Broken("an error that does not name the file: " + error);
  return 0;
}
