// The per-level sky and fog: chosen in rotation by the level counter with an
// index that is never negative, empty lists left alone, and chosen again on
// the drawing settings a freshly loaded level brings.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "camera/SkyboxChanger.h"
#include "core/GameC.h"
#include "engine/render/RenderSettings.h"
#include "persistence/SLS.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "tests/support/GameCore.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

eng::MaterialPtr Sky(const std::string& name) {
  auto m = std::make_shared<eng::Material>(eng::Material::Shader::Sky);
  m->name = name;
  return m;
}

class Skies : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    game = test::SpawnGameCore().game;
    settings = test::Spawn<eng::RenderSettings>("Render Settings");
    settings->skybox = sceneSky;
    settings->fogColor = sceneFog;
    changer = test::Spawn<SkyboxChanger>("Sky");
    changer->skyboxes = {Sky("A"), Sky("B"), Sky("C")};
    changer->color = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    world.Frames(1);  // first run: it subscribes
  }

  test::TestWorld world;
  GameC* game = nullptr;
  eng::RenderSettings* settings = nullptr;
  SkyboxChanger* changer = nullptr;
  eng::MaterialPtr sceneSky = Sky("Scene");
  eng::Color sceneFog{0.5f, 0.5f, 0.5f, 1.0f};
};

struct Pick {
  int level;
  const char* sky;  ///< of three: A, B, C
  int fog;          ///< of four
};

TEST_F(Skies, SkyAndFogRotateIndependentlyWithTheLevelCounter) {
  const Pick picks[] = {{0, "A", 0},
                        {1, "B", 1},
                        {2, "C", 2},
                        {3, "A", 3},
                        {4, "B", 0},
                        {12, "A", 0},
                        {13, "B", 1},
                        {2147483647, "B", 3},
                        {-1, "C", 3},
                        {-4, "C", 0},
                        {-2147483647 - 1, "B", 0}};
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.level);
    changer->Instance_OnLevelStartLoading(p.level);
    ASSERT_TRUE(settings->skybox);
    EXPECT_EQ(settings->skybox->name, p.sky);
    EXPECT_EQ(settings->fogColor, changer->color[static_cast<std::size_t>(p.fog)]);
  }
}

TEST_F(Skies, ALevelStartingToLoadGetsTheChoiceOfTheStoredCounter) {
  SLS::Data().Game.Level.value = 5;
  game->LoadLevel();
  EXPECT_EQ(settings->skybox->name, "C");
  EXPECT_EQ(settings->fogColor, changer->color[1]);
}

TEST_F(Skies, AnEmptyListLeavesThatSettingAsTheSceneHasIt) {
  changer->color.clear();
  changer->Instance_OnLevelStartLoading(1);
  EXPECT_EQ(settings->skybox->name, "B");
  EXPECT_EQ(settings->fogColor, sceneFog);

  changer->skyboxes.clear();
  changer->color = {{0, 1, 1, 1}};
  changer->Instance_OnLevelStartLoading(2);
  EXPECT_EQ(settings->skybox->name, "B");
  EXPECT_EQ(settings->fogColor, eng::Color(0, 1, 1, 1));

  changer->color.clear();
  changer->Instance_OnLevelStartLoading(3);  // nothing to choose from, nothing changes
  changer->OnLevelLoaded(3);
  EXPECT_EQ(settings->skybox->name, "B");
}

TEST_F(Skies, TheSettingsOfTheNewLevelGetTheChoiceOnceItHasLoaded) {
  changer->Instance_OnLevelStartLoading(2);
  eng::Destroy(&settings->gameObject());  // the old level goes, the new one brings its own
  world.Frames(1);
  auto* fresh = test::Spawn<eng::RenderSettings>("New Render Settings");
  fresh->skybox = sceneSky;
  ASSERT_EQ(eng::RenderSettings::Active(), fresh);
  changer->OnLevelLoaded(2);
  EXPECT_EQ(fresh->skybox->name, "C");
  EXPECT_EQ(fresh->fogColor, changer->color[2]);
}

TEST_F(Skies, WithoutDrawingSettingsNothingHappens) {
  eng::Destroy(&settings->gameObject());
  world.Frames(1);
  changer->Instance_OnLevelStartLoading(1);
  changer->OnLevelLoaded(1);
  EXPECT_EQ(eng::RenderSettings::Active(), nullptr);
}

// The real game: every level is designed with its own sky and fog, so the boot
// scene's changer has empty lists and leaves each level's drawing settings as
// its scene has them, also where the loop after level 10 comes back to a scene.
TEST(SkiesInTheGame, EveryLevelWearsTheSkyAndFogOfItsOwnScene) {
  struct Case {
    int stored;         // the level counter
    std::string scene;  // the scene it plays
  };
  for (const Case& c : std::vector<Case>{{1, "Level01"}, {4, "Level04"}, {11, "Level03"}}) {
    SCOPED_TRACE(c.stored);
    test::GameRun run;
    SLS::Data().Game.Level.SetValue(c.stored);
    ASSERT_TRUE(run.RunUntilLevelLoaded(1));
    auto changers = run.engine().FindObjectsOfType<SkyboxChanger>();
    ASSERT_EQ(changers.size(), 1u);
    EXPECT_TRUE(changers[0]->skyboxes.empty());
    EXPECT_TRUE(changers[0]->color.empty());

    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/assets/scenes/" + c.scene + ".json");
    const auto scene = nlohmann::json::parse(in);
    nlohmann::json wanted;
    for (const auto& o : scene["objects"])
      for (const auto& comp : o.value("components", nlohmann::json::array()))
        if (comp["type"] == "RenderSettings") wanted = comp;
    ASSERT_TRUE(wanted.is_object());
    eng::RenderSettings* s = eng::RenderSettings::Active();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->skybox);
    EXPECT_EQ(s->skybox->name, wanted["skybox"].get<std::string>());
    eng::LoadContext ctx(c.scene);
    eng::Color fog;
    eng::Codec<eng::Color>::Read(wanted["fogColor"], fog, ctx, "/fogColor");
    EXPECT_EQ(s->fogColor, fog);
  }
}

}  // namespace
