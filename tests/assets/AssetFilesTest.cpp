// Every scene and prefab the game ships loads without a fault.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/RunnerApp.h"
#include "engine/SceneFile.h"
#include "tests/support/GameRun.h"

namespace {

// Gathers the .json files found at any depth under the assets folder's scenes and prefabs folders
// and loads them one by one, expecting an empty fault text for each. The build list is checked
// apart from that, by its length and its first entry.
std::vector<std::string> AssetFiles() {
  const std::filesystem::path root = std::string(RUNNER_SOURCE_DIR) + "/assets";
  std::vector<std::string> files;
  for (const char* folder : {"scenes", "prefabs"})
    for (auto& e : std::filesystem::recursive_directory_iterator(root / folder))
      if (e.path().extension() == ".json")
        files.push_back(std::filesystem::relative(e.path(), root).string());
  // Directory iteration has no defined order; sorting keeps the order of loads and failures the
  // same between runs.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(AssetFiles, EverySceneAndPrefabLoads) {
  test::GameRun run;  // material and animator files resolve against the game's assets
  const std::string& assets = run.engine().config().assetsDir;
  for (const std::string& file : AssetFiles())
    EXPECT_EQ(eng::CheckAssetFile(assets, file), "") << file;
}

TEST(AssetFiles, TheBuildListsTheBootSceneAndTenLevels) {
  auto scenes = ReadBuildList(std::string(RUNNER_SOURCE_DIR) + "/assets");
  ASSERT_EQ(scenes.size(), 11u);
  EXPECT_EQ(scenes[0], "scenes/Boot.json");
}

}  // namespace
