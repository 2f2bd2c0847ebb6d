// The finish gate: once per level, for the runner's body only, and not for a
// dead runner.

#include <gtest/gtest.h>

#include "tests/player/RunnerRig.h"

namespace {

TEST(FinishGate, TheRunnerRunningThroughStartsTheFightOnce) {
  test::RunnerRig rig;
  rig.runner->transform().SetPosition({0, 0, 47});
  rig.game->StartRun.Raise();
  rig.Seconds(1.0f);  // 7 units per second: through the gate at z 50
  EXPECT_EQ(rig.startFights, 1);
  EXPECT_TRUE(rig.finish->triggered);
  EXPECT_FALSE(rig.movement->runStarted);
  rig.Seconds(0.5f);
  EXPECT_NEAR(glm::distance(rig.runner->transform().position(), glm::vec3(0, 0, 55)), 0.0f, 1e-2f);

  // A second contact (the runner walked back through it) does nothing.
  rig.finish->OnTriggerEnter(*rig.mover);
  EXPECT_EQ(rig.startFights, 1);
}

TEST(FinishGate, OnlyTheRunnersBodyOpensIt) {
  test::RunnerRig rig;
  eng::GameObject* stranger = eng::GameObject::Create("Demon");
  rig.finish->OnTriggerEnter(*stranger->AddComponent<eng::SphereCollider>());
  EXPECT_EQ(rig.startFights, 0);
  EXPECT_FALSE(rig.finish->triggered);
}

TEST(FinishGate, ADeadRunnerDoesNotOpenIt) {
  test::RunnerRig rig;
  rig.player->Die();
  rig.finish->OnTriggerEnter(*rig.mover);
  EXPECT_EQ(rig.startFights, 0);
  EXPECT_FALSE(rig.finish->triggered);
}

TEST(FinishGate, ThePointsAreWorldPositions) {
  test::RunnerRig rig;
  EXPECT_EQ(rig.finish->ToFightPosition(), glm::vec3(0, 0, 55));
  EXPECT_EQ(rig.finish->CameraFinishPos1(), glm::vec3(6, 3, 55));
  EXPECT_EQ(rig.finish->CameraFinishPos2(), glm::vec3(0, 0, 50));  // not set: the gate itself
}

}  // namespace
