// The bosses as the levels place them: each one's heavy strike must reach a
// runner standing in front of it and pass a runner who leapt aside, and its
// clips must raise the strike at the blow and win the level when the stun is
// over, once each.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "fight/Boss.h"
#include "fight/BossFight.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"

namespace {

const std::string kAssets = std::string(RUNNER_SOURCE_DIR) + "/assets";

struct BossCase {
  const char* what;
  const char* prefab;
};
void PrintTo(const BossCase& c, std::ostream* os) {
  *os << c.what;
}

const BossCase kBosses[] = {
    {"the iron warlord of level 5", "prefabs/characters/Boss.json"},
    {"the storm titan of level 10", "prefabs/characters/StormTitan.json"},
};

constexpr float kCircle = 4.5f;  // how far out the runner fights, in both boss levels

class BossPrefab : public ::testing::TestWithParam<BossCase> {
 protected:
  void SetUp() override {
    world.Boot();
    core = test::SpawnGameCore();
    // The clips are read from the run's own assets folder.
    std::filesystem::copy(kAssets + "/animators", world.assetsDir() + "/animators",
                          std::filesystem::copy_options::recursive);
    ASSERT_EQ(eng::CheckAssetFile(kAssets, GetParam().prefab), "");
    boss =
        eng::InstantiatePrefab(kAssets, GetParam().prefab, *world.engine().scenes.GetActiveScene());
    ASSERT_NE(boss, nullptr);
    boss->transform().SetEulerAngles({0, 180, 0});  // facing the way in, as in the levels
    runner = eng::GameObject::Create("Runner");
    runner->tag = "Player";
    auto* body = runner->AddComponent<eng::CapsuleCollider>();
    body->center = {0, 0.9f, 0};
    body->radius = 0.4f;
    body->height = 1.8f;
    world.Frames(2);
  }

  void StandAt(float degrees) {
    const float a = glm::radians(degrees);
    runner->transform().SetPosition({kCircle * std::sin(a), 0, -kCircle * std::cos(a)});
    world.Frames(2);
  }

  // The heavy strike's ray, as the fight casts it.
  bool StrikeFindsTheRunner() {
    eng::RaycastHit hit;
    const eng::Transform& t = boss->transform();
    if (!eng::Physics::Raycast(t.position() + glm::vec3(0, 1, 0), t.forward(),
                               BossFight::HeavyRayLength, hit))
      return false;
    return hit.gameObject() == runner;
  }

  test::TestWorld world;
  test::GameCore core;
  eng::GameObject* boss = nullptr;
  eng::GameObject* runner = nullptr;
};

TEST_P(BossPrefab, IsTheOneBossOfItsLevelTaggedForTheWalls) {
  ASSERT_NE(boss->GetComponent<Boss>(), nullptr);
  EXPECT_EQ(boss->tag, "Boss");
  EXPECT_NE(boss->GetComponent<eng::Animator>(), nullptr);
}

TEST_P(BossPrefab, ItsHeavyStrikeHitsARunnerInFrontAndMissesOneWhoLeapt) {
  StandAt(0);
  EXPECT_TRUE(StrikeFindsTheRunner()) << "nothing of the boss may stand in its own strike";
  for (float leap : {45.0f, -45.0f}) {
    StandAt(leap);
    EXPECT_FALSE(StrikeFindsTheRunner()) << leap << " degrees around";
  }
}

TEST_P(BossPrefab, ItsClipsStrikeAtTheBlowAndWinTheLevelOnceTheStunIsOver) {
  int heavies = 0, wins = 0;
  core.game->OnBossHeavy.Add([&] { ++heavies; });
  core.game->OnLevelEnd.Add([&](bool won) { wins += won ? 1 : 0; });
  eng::Animator* anim = boss->GetComponent<eng::Animator>();
  ASSERT_NE(anim, nullptr);

  anim->SetTrigger("Heavy");
  world.Frames(150);  // the slam and back to standing
  EXPECT_EQ(heavies, 1);
  EXPECT_EQ(wins, 0);

  anim->SetBool("Confused", true);
  world.Frames(60);
  anim->SetTrigger("Hit");
  world.Frames(60);
  anim->SetBool("Confused", false);
  anim->SetTrigger("Stun");
  world.Frames(60);
  EXPECT_EQ(wins, 0) << "the level is won when the stun is over, not when it starts";
  world.Frames(240);
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(heavies, 1);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossPrefab, ::testing::ValuesIn(kBosses), test::PrintedName());

}  // namespace
