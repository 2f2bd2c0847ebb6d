// The runner as level 1 ships it: its three skins, the bars over its head, the
// run, and a death that lets the worn skin's body fall limp and loses the level.

#include <gtest/gtest.h>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "shop/SkinController.h"
#include "tests/support/GameRun.h"

namespace {

// Checks the shipped level rather than a hand-built runner, so a broken reference in the scene
// data shows up here. The fatal assertions guard pointers and sizes that later lines rely on.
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
    // The worn skin is the only active one of the three; the others stay in the scene, switched
    // off.
    EXPECT_EQ(item->gameObject().activeSelf(), i == 0) << i;
    EXPECT_NE(item->Animator(), nullptr);
    EXPECT_NE(item->RagdollHandler(), nullptr);
    // Every skin must offer a breath for each element, since any element can fill its bar
    // whichever skin is worn.
    for (int e = 0; e < kPowerTypeCount; ++e)
      EXPECT_NE(item->Breath(static_cast<PowerType>(e)), nullptr) << i << " " << e;
  }
  EXPECT_EQ(player->PlayerAnimator(), skins->skinItems[0]->Animator());

  GameC::Instance()->StartRun.Raise();
  const float z0 = player->transform().position().z;
  run.Frames(60);
  // Asks only for a clear advance of 3 units and not for an exact distance, so tuning the speed
  // does not break the test.
  EXPECT_GT(player->transform().position().z, z0 + 3.0f);
  EXPECT_TRUE(player->PlayerAnimator()->IsInState("Run"));

  RagdollHandler* ragdoll = skins->CurrentSkinItem()->RagdollHandler();
  ASSERT_GE(ragdoll->colliders.size(), 6u);
  EXPECT_GT(ragdoll->totalMass, 0.0f);
  eng::Transform* hips = ragdoll->GetRoot();
  // Read before the death, while the animation still holds the body up, to have a height to
  // compare the fall with.
  const float hipsY = hips->position().y;
  player->Die();
  run.Frames(30);
  EXPECT_TRUE(ragdoll->isRagdollEnabled);
  EXPECT_LT(hips->position().y, hipsY - 0.1f);  // the body sinks
  // The count runs on over both passes. It must be 0 after the first 30 frames, so a final 1 means
  // exactly one loss. At 60 frames a second the checks stand at 0.5 and about 2.2 seconds, on
  // either side of the 2 second delay.
  int lost = 0;
  for (auto& e : run.Events()) lost += e == "OnLevelEnd(false)";
  EXPECT_EQ(lost, 0);
  run.Frames(100);
  for (auto& e : run.Events()) lost += e == "OnLevelEnd(false)";
  EXPECT_EQ(lost, 1);
}

// Checks the placement and wiring of the bars first, then feeds the runner until one bar is full.
TEST(RunnerPrefab, TheBarsOverTheRunnerShowEachElementInItsOwnColour) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded());
  run.Frames(2);
  Player* player = run.engine().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->progressBarTransform.get(), nullptr);
  auto* panel = player->progressBarTransform->GetComponent<eng::Canvas>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->worldSpace);
  EXPECT_TRUE(panel->onScreen());
  // Above the runner's head on the screen (the runner is 2 units tall).
  const glm::vec3 head =
      eng::Camera::main()->WorldToScreenPoint(player->transform().position() + glm::vec3(0, 2, 0));
  // The panel's rectangle is in canvas units, so it is multiplied by the scale factor before it is
  // compared with screen pixels. The lower edge may dip up to 20 pixels below the projected head.
  EXPECT_GT(panel->rect().min.y * panel->scaleFactor(), head.y - 20.0f);
  EXPECT_NEAR(panel->rect().center().x * panel->scaleFactor(), head.x, 2.0f);
  ASSERT_NE(player->rageBar.get(), nullptr);
  ASSERT_NE(player->rageBarFull.get(), nullptr);
  ASSERT_NE(player->catFace.get(), nullptr);
  ASSERT_NE(player->powerNameText.get(), nullptr);
  EXPECT_FALSE(player->rageBarFull->gameObject().activeSelf());

  ASSERT_EQ(player->progressBarsDictionary.size(), static_cast<std::size_t>(kPowerTypeCount));
  std::vector<glm::vec4> colours;
  for (auto& [power, fill] : player->progressBarsDictionary) {
    ASSERT_NE(fill.get(), nullptr) << PowerTypeName(power);
    EXPECT_TRUE(fill->filled);
    // Compares each colour with all those before it, so by the end each pair of elements has been
    // told apart.
    for (const glm::vec4& c : colours) EXPECT_NE(c, fill->color) << PowerTypeName(power);
    colours.push_back(fill->color);
  }

  // A full Water bar names its technique in the Water bar's colour.
  for (int i = 0; i < 4; ++i) player->Portal(PowerType::Water);
  eng::Image* water = player->progressBarsDictionary[PowerType::Water].get();
  EXPECT_FLOAT_EQ(water->fillAmount, 1.0f);
  EXPECT_EQ(player->powerNameText->text, "WATER BREATHING");
  EXPECT_EQ(player->powerNameText->color, water->color);
  EXPECT_FLOAT_EQ(player->progressBarsDictionary[PowerType::Fire]->fillAmount, 0.0f);
  // The second portal filled the rage meter: the badge spins while it lasts.
  EXPECT_TRUE(player->IsRageMode());
  // No frame runs between the portals and this check, so the rage mode cannot have timed out yet.
  EXPECT_TRUE(player->rageBarFull->gameObject().activeSelf());
}

}  // namespace
