// The boot scene's sky rotation picks the sky and fog of every level by its
// counter, over the level's own drawing settings. A level that brings its own
// sky must therefore find that same sky and fog at its place in the rotation,
// or its designed look never shows.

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

TEST(LevelSkies, EveryLevelThatBringsItsOwnSkyFindsItInTheRotation) {
  const std::vector<std::string> scenes = ReadBuildList(kAssets);
  ASSERT_GT(scenes.size(), 1u);
  const nlohmann::json changer = Find(Read(scenes[0]), "SkyboxChanger");
  ASSERT_FALSE(changer.is_null()) << "the boot scene holds the sky rotation";
  const auto& skies = changer["skyboxes"];
  const auto& fogs = changer["color"];
  ASSERT_FALSE(skies.empty());
  ASSERT_FALSE(fogs.empty());
  int checked = 0;
  for (std::size_t level = 1; level < scenes.size(); ++level) {
    const nlohmann::json own = Find(Read(scenes[level]), "RenderSettings");
    if (own.is_null()) continue;  // a level without a sky of its own wears the rotation's
    SCOPED_TRACE(scenes[level]);
    const std::size_t s = level % skies.size(), f = level % fogs.size();
    EXPECT_EQ(own.value("skybox", ""), skies[s].get<std::string>())
        << "put the level's sky at position " << s << " of the boot scene's SkyboxChanger";
    EXPECT_EQ(own.value("fogColor", ""), fogs[f].get<std::string>())
        << "put the level's fog colour at position " << f << " of the boot scene's SkyboxChanger";
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no level brings its own sky";
}

}  // namespace
