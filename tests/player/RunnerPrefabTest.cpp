// The runner as level 1 ships it: its three skins, the run, and a death that
// lets the worn skin's body fall limp and loses the level.

#include <gtest/gtest.h>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "shop/SkinController.h"
#include "tests/support/GameRun.h"

namespace {

TEST(RunnerPrefab, LevelOneRunnerWearsSkinZeroRunsAndFallsLimpWhenItDies) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded());
  run.Frames(2);
  Player* player = run.engine().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  SkinController* skins = SkinController::Instance();
  ASSERT_NE(skins, nullptr);
  ASSERT_EQ(skins->skinItems.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SkinItem* item = skins->skinItems[i].get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject().activeSelf(), i == 0) << i;
    EXPECT_NE(item->Animator(), nullptr);
    EXPECT_NE(item->RagdollHandler(), nullptr);
    for (int e = 0; e < kPowerTypeCount; ++e)
      EXPECT_NE(item->Breath(static_cast<PowerType>(e)), nullptr) << i << " " << e;
  }
  EXPECT_EQ(player->PlayerAnimator(), skins->skinItems[0]->Animator());

  GameC::Instance()->StartRun.Raise();
  const float z0 = player->transform().position().z;
  run.Frames(60);
  EXPECT_GT(player->transform().position().z, z0 + 3.0f);
  EXPECT_TRUE(player->PlayerAnimator()->IsInState("Run"));

  RagdollHandler* ragdoll = skins->CurrentSkinItem()->RagdollHandler();
  ASSERT_GE(ragdoll->colliders.size(), 6u);
  EXPECT_GT(ragdoll->totalMass, 0.0f);
  eng::Transform* hips = ragdoll->GetRoot();
  const float hipsY = hips->position().y;
  player->Die();
  run.Frames(30);
  EXPECT_TRUE(ragdoll->isRagdollEnabled);
  EXPECT_LT(hips->position().y, hipsY - 0.1f);  // the body sinks
  int lost = 0;
  for (auto& e : run.Events()) lost += e == "OnLevelEnd(false)";
  EXPECT_EQ(lost, 0);
  run.Frames(100);
  for (auto& e : run.Events()) lost += e == "OnLevelEnd(false)";
  EXPECT_EQ(lost, 1);
}

}  // namespace
