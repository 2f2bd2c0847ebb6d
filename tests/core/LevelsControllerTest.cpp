/*
 * Checks how a stored level number, which may run past the level scenes in the build, becomes the
 * number of the scene to play. A small provider reports whatever scene count a table row asks for,
 * so counts and offsets can be tried without scene files. The controller finds that provider by
 * itself and works out the scene from the count, its offset and the level. Two more cases cover a
 * build with no level scenes and a controller with no provider, where the count is 0 and the log
 * has to say why.
 */
#include "core/LevelsController.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// A provider with a chosen number of level scenes.
class CountingProvider : public eng::Component, public ILevelProvider {
 public:
  int count = 10;
  std::vector<int> loads;
  int LevelsCount() const override { return count; }
  void LoadLevel(int number) override { loads.push_back(number); }
};

// One row: the number of level scenes, the controller's offset, the stored level and the scene
// expected for it. Scenes count from 1.
struct Mapping {
  int n, offset, level, scene;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Mapping.
void PrintTo(const Mapping& m, std::ostream* os) {
  *os << m.n << " scenes, offset " << m.offset << ", level " << m.level;
}

class AdjustLevelNumber : public ::testing::TestWithParam<Mapping> {};

TEST_P(AdjustLevelNumber, MapsTheStoredLevelToAScene) {
  const Mapping& m = GetParam();
  test::TestWorld w;
  w.Boot();
  eng::GameObject* go = eng::GameObject::Create("Levels");
  go->AddComponent<CountingProvider>()->count = m.n;
  auto* lc = go->AddComponent<LevelsController>();
  lc->levelOffset = m.offset;
  EXPECT_EQ(lc->AdjustLevelNumber(m.level), m.scene)
      << "N=" << m.n << " k=" << m.offset << " L=" << m.level;
}

// With 10 scenes and offset 3 the loop holds the seven scenes 4 to 10. Level 11 is its first step,
// and level 18 is seven steps later, so it is back at scene 4. An offset of 15 is cut to 9, which
// leaves only scene 10 to repeat.
INSTANTIATE_TEST_SUITE_P(Table, AdjustLevelNumber,
                         ::testing::Values(
                             // The first N levels play the scenes in build order.
                             Mapping{10, 3, 1, 1}, Mapping{10, 3, 10, 10},
                             // Then the loop over the scenes after the offset.
                             Mapping{10, 3, 11, 4}, Mapping{10, 3, 12, 5}, Mapping{10, 3, 16, 9},
                             Mapping{10, 3, 17, 10}, Mapping{10, 3, 18, 4},
                             // Without an offset the whole list repeats.
                             Mapping{10, 0, 10, 10}, Mapping{10, 0, 11, 1}, Mapping{10, 0, 20, 10},
                             Mapping{10, 0, 21, 1}, Mapping{10, 0, 0, 10},
                             // An offset outside 0..N-1 is kept inside it.
                             Mapping{10, 15, 11, 10}, Mapping{10, 15, 12, 10},
                             Mapping{10, -2, 11, 1},
                             // One scene only.
                             Mapping{1, 0, 5, 1}, Mapping{1, 3, 5, 1}),
                         test::PrintedName());

TEST(LevelsController, WithoutLevelScenesLoadsNothingAndSaysSo) {
  // A build with the boot scene only.
  test::TestWorld w({R"({"objects": [
      {"name": "Save", "components": [{"type": "SaveLoadSystem"}]},
      {"name": "Game", "components": [{"type": "GameC"}, {"type": "AdController"}]},
      {"name": "Levels", "components": [{"type": "LevelsController", "levelOffset": 3},
                                        {"type": "SceneLevelsProvider"}]}]})"});
  w.Boot();
  // Enough frames for start-up to reach the point where it would load a level.
  w.Frames(10);
  auto* lc = eng::FindObjectOfType<LevelsController>();
  EXPECT_EQ(lc->LevelsCount(), 0);
  // Zero stands for no scene, as level scenes count from 1.
  EXPECT_EQ(lc->AdjustLevelNumber(1), 0);
  EXPECT_EQ(w.engine().scenes.sceneCount(), 1);
  bool said = false;
  // The whole log is searched, because other lines may follow the message.
  for (auto& l : w.TraceOf("log"))
    said |= l["line"] == "There are no level scenes in the build; no level is loaded.";
  EXPECT_TRUE(said);
}

TEST(LevelsController, WithoutAProviderWarns) {
  test::TestWorld w;
  w.Boot();
  auto* lc = test::Spawn<LevelsController>();
  EXPECT_EQ(lc->LevelsCount(), 0);
  // The trace is read after LevelsCount, which has to leave the warning as the last line. Its
  // Russian text says that no provider is chosen and is compared exactly.
  auto logs = w.TraceOf("log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back()["line"], "Провайдер не выбран! Так это не работает");
}

}  // namespace
