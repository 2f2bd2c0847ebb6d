// The boot scene's sky rotation, when it lists skies or fog colours, picks them
// for every level by its counter, over the level's own drawing settings. A
// level that brings its own sky must then find that same sky and fog at its
// place in the rotation, or its designed look never shows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunnerApp.h"

namespace {

const std::string kAssets = std::string(RUNNER_SOURCE_DIR) + "/assets";

nlohmann::json Read(const std::string& rel) {
  std::ifstream in(kAssets + "/" + rel);
  return nlohmann::json::parse(in);
}

// The first component of `type` among the scene's root objects, or null.
nlohmann::json Find(const nlohmann::json& scene, const std::string& type) {
  for (const auto& o : scene["objects"])
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == type) return c;
  return nullptr;
}

TEST(LevelSkies, EveryLevelThatBringsItsOwnSkyShowsIt) {
  const std::vector<std::string> scenes = ReadBuildList(kAssets);
  ASSERT_GT(scenes.size(), 1u);
  const nlohmann::json changer = Find(Read(scenes[0]), "SkyboxChanger");
  ASSERT_FALSE(changer.is_null()) << "the boot scene holds the sky rotation";
  const auto& skies = changer["skyboxes"];
  const auto& fogs = changer["color"];
  int checked = 0;
  for (std::size_t level = 1; level < scenes.size(); ++level) {
    const nlohmann::json own = Find(Read(scenes[level]), "RenderSettings");
    if (own.is_null()) continue;  // a level without a sky of its own wears the rotation's
    SCOPED_TRACE(scenes[level]);
    // An empty list leaves that setting as the level has it.
    const std::string sky = own.value("skybox", ""), fog = own.value("fogColor", "");
    const std::string shownSky =
        skies.empty() ? sky : skies[level % skies.size()].get<std::string>();
    const std::string shownFog = fogs.empty() ? fog : fogs[level % fogs.size()].get<std::string>();
    EXPECT_EQ(shownSky, sky) << "the boot scene's SkyboxChanger replaces the level's sky";
    EXPECT_EQ(shownFog, fog) << "the boot scene's SkyboxChanger replaces the level's fog colour";
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no level brings its own sky";
}

}  // namespace
