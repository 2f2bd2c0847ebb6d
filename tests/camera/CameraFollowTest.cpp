// The camera rig: the follow step, its clamp and rotate mode, the controller's
// hand-offs, the scene-derived offset and the reset on every level load.

#include <string>

#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraFollow.h"
#include "core/GameC.h"
#include "engine/tween/Tween.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

// A rig at (1, 2, 3) turned 30 degrees, its camera pitched down 20 degrees,
// and a runner at (0, 0, 20) turned 90 degrees. `follow` adds fields to the
// CameraFollow entry.
std::string RigScene(const std::string& follow = "") {
  // The extra text is pasted straight after the parentObject field, so it has to begin with a
  // comma. The camera has no position of its own here; whatever local position a test sees was set
  // by the follow component.
  return R"({"objects": [
    {"name": "Game", "components": [{"type": "GameC", "enabled": false}]},
    {"name": "Runner", "id": "runner", "position": [0, 0, 20], "rotation": [0, 90, 0]},
    {"name": "Rig", "id": "rig", "position": [1, 2, 3], "rotation": [0, 30, 0], "children": [
      {"name": "Main Camera", "id": "cam", "tag": "MainCamera", "rotation": [20, 0, 0],
       "components": [{"type": "CameraFollow", "target": {"ref": "runner"},
                       "parentObject": {"ref": "rig"})" +
         follow + R"(}]}]},
    {"name": "Camera", "components": [{"type": "CameraController", "cameraFollow": {"ref": "cam"}}]}
  ]})";
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, tol)
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
      << ")";
}
// A quaternion and its negative stand for the same rotation, so the sign of the dot product is
// dropped.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// Boots the scene but runs no frame, so a test first sees the state left by creation, before the
// components' first run. Tests then either call FixedUpdate by hand for exactly one step or run
// frames through the world. The raw pointers belong to the world's objects and dangle once a test
// has destroyed those and run a frame.
class Rig {
 public:
  explicit Rig(const std::string& follow = "") : world({RigScene(follow)}) {
    world.Boot();
    controller = CameraController::InstanceOrNull();
    follow_ = controller->cameraFollow.get();
    camera = &follow_->transform();
    rig = camera->parent();
    runner = &follow_->target->gameObject().transform();
  }
  test::TestWorld world;
  CameraController* controller = nullptr;
  CameraFollow* follow_ = nullptr;
  eng::Transform* camera = nullptr;
  eng::Transform* rig = nullptr;
  eng::Transform* runner = nullptr;
};

TEST(CameraFollow, SitsAtItsOffsetInsideTheRigFromCreation) {
  {
    Rig r;
    // The default offset, since the scene names none.
    EXPECT_EQ(r.camera->localPosition(), glm::vec3(0, 12, -10));
  }
  Rig moved(R"(, "offset": [0, 5, -9])");
  EXPECT_EQ(moved.camera->localPosition(), glm::vec3(0, 5, -9));
  EXPECT_EQ(moved.follow_->GetOffset(), glm::vec3(0, 5, -9));
}

// The share is smoothSpeed times the 0.02 s step, capped at 1: 0.125 gives 0.0025, while 400 would
// give 8 and is cut to 1, so the rig cannot overshoot its target.
struct StepCase {
  float smoothSpeed;
  float share;  // of the remaining way covered by one 0.02 s step
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "smoothSpeed " << c.smoothSpeed;
}
class FollowStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(FollowStep, CoversAShareOfTheRemainingWay) {
  const StepCase c = GetParam();
  Rig r(R"(, "smoothSpeed": )" + std::to_string(c.smoothSpeed));
  const glm::vec3 from = r.rig->position();
  const glm::vec3 to = r.runner->position();
  const glm::quat turn = r.rig->rotation();
  // Called directly, so that one step runs however frames and physics steps line up.
  r.follow_->FixedUpdate();
  ExpectNear(r.rig->position(), from + (to - from) * c.share, 1e-5f);
  EXPECT_EQ(r.rig->rotation(), turn);  // rotate is off
  r.follow_->FixedUpdate();
  // What is left shrinks by the same factor again: at smoothSpeed 10 the rig has 0.8 of the way
  // left after one step and 0.64 after two.
  ExpectNear(r.rig->position(), to + (from - to) * (1 - c.share) * (1 - c.share), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FollowStep,
                         ::testing::Values(StepCase{0.125f, 0.0025f},  // 0.25 % per step
                                           StepCase{0.0f, 0.0f}, StepCase{10.0f, 0.2f},
                                           StepCase{25.0f, 0.5f},
                                           StepCase{50.0f, 1.0f},  // snaps every step
                                           StepCase{400.0f, 1.0f}),
                         test::PrintedName());

TEST(CameraFollow, FollowsOnThePhysicsStep) {
  Rig r;
  const glm::vec3 from = r.rig->position();
  const glm::vec3 to = r.runner->position();
  const double t0 = r.world.engine().time.fixedTime;
  r.world.Frames(60);
  // The fixed clock is a sum of floating-point steps, so the quotient is rounded rather than cut
  // off. 60 frames make one second, hence 50 steps.
  const int steps = static_cast<int>(std::lround((r.world.engine().time.fixedTime - t0) / 0.02));
  ASSERT_EQ(steps, 50);
  ExpectNear(r.rig->position(), to + (from - to) * 0.88235879f, 1e-4f);  // 0.9975^50 left
  // Zero tolerance: following moves the rig and must leave the camera's place inside it alone.
  ExpectNear(r.camera->localPosition(), glm::vec3(0, 12, -10), 0.0f);
}

// A positive component limits its axis to plus or minus that value; zero or less leaves it free.
// With clamp (0, 2, -1) the runner's y of -7 becomes -2, while x and z pass through.
struct ClampCase {
  glm::vec3 clamp;
  glm::vec3 reached;
};
void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << "clamp (" << c.clamp.x << ", " << c.clamp.y << ", " << c.clamp.z << ")";
}
class FollowClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(FollowClamp, OnlyPositiveComponentsBoundTheirAxis) {
  const ClampCase c = GetParam();
  // At 50 a step covers the whole way, so the rig lands on the clamped target at once and the
  // result shows the clamp alone.
  Rig r(R"(, "smoothSpeed": 50)");
  r.follow_->SetClamp(c.clamp);
  EXPECT_EQ(r.follow_->GetClamp(), c.clamp);
  r.runner->SetPosition({5, -7, 30});
  r.follow_->FixedUpdate();
  ExpectNear(r.rig->position(), c.reached);
}

INSTANTIATE_TEST_SUITE_P(Bounds, FollowClamp,
                         ::testing::Values(ClampCase{{-1, -1, -1}, {5, -7, 30}},  // default: free
                                           ClampCase{{0, 2, -1}, {5, -2, 30}},    // 0 is free
                                           ClampCase{{3, 0, 10}, {3, -7, 10}},
                                           ClampCase{{0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}}),
                         test::PrintedName());

// The rig starts at yaw 30. Towards -90 the short way is -120 degrees, half of which ends at -30;
// the long way round would have ended at 150.
struct TurnCase {
  float targetYaw;
  float rigYaw;  // after one step half way
};
void PrintTo(const TurnCase& c, std::ostream* os) {
  *os << "to yaw " << c.targetYaw;
}
class FollowRotate : public ::testing::TestWithParam<TurnCase> {};

TEST_P(FollowRotate, TurnsTheRigTheShortWayAndTheOffsetTurnsWithIt) {
  const TurnCase c = GetParam();
  Rig r(R"(, "smoothSpeed": 25, "rotate": true)");  // half way per step
  r.runner->SetEulerAngles({0, c.targetYaw, 0});
  r.follow_->FixedUpdate();
  ExpectSameRotation(r.rig->rotation(), eng::Transform::FromEuler({0, c.rigYaw, 0}));
  // The camera is a child of the rig, so turning the rig swings it around the target without any
  // change to its local position.
  ExpectNear(r.camera->position(), r.rig->position() + r.rig->rotation() * glm::vec3(0, 12, -10));
}

INSTANTIATE_TEST_SUITE_P(Yaws, FollowRotate,
                         ::testing::Values(TurnCase{90, 60}, TurnCase{-90, -30},  // not via 180
                                           TurnCase{30, 30}),
                         test::PrintedName());

TEST(CameraFollow, WithoutATargetTheRigHoldsStillButTweensOnTheCameraPlayOn) {
  Rig r;
  r.world.Frames(10);
  r.controller->SetCameraTarget(nullptr);
  const glm::vec3 held = r.rig->position();
  const glm::vec3 goal{4, 5, 6};
  // The tween drives the camera's world position. It reaches its goal only if the follow does not
  // write the camera's position back while there is no target.
  eng::Tween::Move(r.camera, goal, 0.5f).SetEase(eng::Ease::Linear);
  r.world.Frames(60);
  EXPECT_EQ(r.rig->position(), held);
  ExpectNear(r.camera->position(), goal);

  // A target whose object is gone holds the rig as well.
  r.controller->SetCameraTarget(r.runner);
  eng::Destroy(&r.runner->gameObject());
  // The destruction needs a frame to take effect and the rig may still step during it, so the
  // position to hold is read afterwards.
  r.world.Frames(1);
  const glm::vec3 last = r.rig->position();
  r.world.Frames(20);
  EXPECT_EQ(r.rig->position(), last);
}

TEST(CameraFollow, TheControllerRetargetsJumpsTheOffsetAndSwitchesRotate) {
  // Speed 50 makes a single FixedUpdate reach the new target fully, in position and, once rotate
  // is on, in rotation.
  Rig r(R"(, "smoothSpeed": 50)");
  eng::GameObject* boss = eng::GameObject::Create("Boss");
  boss->transform().SetPosition({0, 0, 80});
  boss->transform().SetEulerAngles({0, 180, 0});

  r.controller->SetCameraTarget(&boss->transform());
  r.controller->SetCameraOffset({0, 5, -9});
  EXPECT_EQ(r.camera->localPosition(), glm::vec3(0, 5, -9));  // at once, no smoothing
  EXPECT_EQ(r.follow_->GetOffset(), glm::vec3(0, 5, -9));
  r.follow_->FixedUpdate();
  ExpectNear(r.rig->position(), {0, 0, 80});
  ExpectSameRotation(r.rig->rotation(), eng::Transform::FromEuler({0, 30, 0}));

  r.controller->SetRotate(true);
  r.follow_->FixedUpdate();
  ExpectSameRotation(r.rig->rotation(), boss->transform().rotation());
  EXPECT_EQ(r.camera->localPosition(), glm::vec3(0, 5, -9));
  r.controller->SetRotate(false);
  EXPECT_FALSE(r.follow_->rotate);
}

TEST(CameraFollow, CameraShakeRaisesShake) {
  Rig r;
  int shakes = 0;
  r.controller->CameraShake();  // no listener: nothing happens
  // The earlier request is not kept for late listeners: three calls, two counted.
  r.controller->Shake.Add([&] { ++shakes; });
  r.controller->CameraShake();
  r.controller->CameraShake();
  EXPECT_EQ(shakes, 2);
}

TEST(CameraFollow, SceneSettingsStoreTheCameraPositionSeenFromTheTarget) {
  // The camera stands at (-4, 14, -5.66) in the world, which is (-4, 14, -25.66) from the runner.
  // Undoing the runner's 90 degree turn makes the sideways part 25.66 and the forward part -4. The
  // result is stored as the offset but not applied to the camera.
  Rig r(R"(, "useSceneSettings": true)");
  const glm::vec3 camera = r.camera->position();
  r.world.Frames(1);  // first run
  // The camera at rig + R(30)(0, 12, -10), seen from the runner turned 90 degrees.
  ExpectNear(r.follow_->GetOffset(), {25.660254f, 14.0f, -4.0f});
  EXPECT_EQ(r.camera->localPosition(), glm::vec3(0, 12, -10));  // the camera stays
  ExpectNear(r.camera->position(), camera, 0.2f);               // (the rig has started to follow)
}

TEST(CameraFollow, ALevelLoadRestoresTheCreationPoseAndSettings) {
  Rig r(R"(, "offset": [0, 8, -6], "smoothSpeed": 2)");
  const glm::quat cameraTurn = r.camera->rotation();
  r.world.Frames(1);

  // Everything the game changes during a level.
  r.controller->SetRotate(true);
  r.world.Frames(30);
  r.controller->SetCameraOffset({0, 5, -9});
  r.follow_->SetSmoothSpeed(7);
  eng::Tween::Move(r.camera, {9, 9, 9}, 0.2f);
  eng::Tween::Rotate(r.camera, {25, 0, 0}, 0.2f);
  // 20 frames are a third of a second, so both 0.2 s tweens have finished and cannot move the
  // camera after the reset.
  r.world.Frames(20);
  r.follow_->SetEnabled(false);
  // Without a real displacement the checks below would pass even if nothing were restored.
  ASSERT_GT(glm::distance(r.rig->position(), glm::vec3(1, 2, 3)), 0.5f);

  // Called by hand on a disabled component, with no frame run afterwards: the call itself has to
  // switch it back on and put everything back. The positions are compared exactly.
  r.follow_->OnLevelLoaded(2);
  EXPECT_TRUE(r.follow_->enabled());
  EXPECT_EQ(r.rig->position(), glm::vec3(1, 2, 3));
  ExpectSameRotation(r.rig->rotation(), eng::Transform::FromEuler({0, 30, 0}));
  ExpectSameRotation(r.camera->rotation(), cameraTurn);
  EXPECT_EQ(r.camera->localPosition(), glm::vec3(0, 8, -6));
  EXPECT_EQ(r.follow_->GetOffset(), glm::vec3(0, 8, -6));
  EXPECT_EQ(r.follow_->smoothSpeed, 2.0f);
  EXPECT_FALSE(r.follow_->rotate);
  EXPECT_EQ(r.follow_->target.get(), r.runner);  // the target is not touched
}

TEST(CameraFollow, TheFirstRigIsTheInstanceUntilItIsDestroyed) {
  Rig r;
  CameraFollow* first = r.follow_;
  EXPECT_EQ(CameraFollow::instance(), first);
  GameC* game = GameC::InstanceOrNull();
  // The follow subscribes on its first run, not at creation, so the count stays 0 until a frame
  // has passed.
  EXPECT_EQ(game->OnLevelLoaded.Count(), 0u);
  r.world.Frames(1);
  EXPECT_EQ(game->OnLevelLoaded.Count(), 1u);

  eng::GameObject* other = eng::GameObject::Create("Other Camera");
  // Kept inactive until parentObject is set, so the component goes live with its rig known.
  other->SetActive(false);
  auto* second = other->AddComponent<CameraFollow>();
  second->parentObject = &other->transform();
  other->SetActive(true);
  r.world.Frames(1);
  EXPECT_EQ(CameraFollow::instance(), first);
  // The second rig also listens for level loads, although it does not take over as the instance.
  EXPECT_EQ(game->OnLevelLoaded.Count(), 2u);

  // Destroying a rig that is not the instance must leave the instance in place and remove just its
  // own listener.
  eng::Destroy(other);
  r.world.Frames(1);
  EXPECT_EQ(CameraFollow::instance(), first);
  EXPECT_EQ(game->OnLevelLoaded.Count(), 1u);
  eng::Destroy(&first->gameObject());
  r.world.Frames(1);
  EXPECT_EQ(CameraFollow::instance(), nullptr);
  EXPECT_EQ(game->OnLevelLoaded.Count(), 0u);
}

TEST(CameraFollowInTheGame, ReloadingTheLevelPutsTheRigBack) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  eng::GameObject* rig = eng::GameObject::Create("Rig");
  rig->transform().SetPosition({0, 3, -2});
  // The rig has to outlive the restart for its reset to be seen; the runner is left in the level
  // scene so that it goes with the level.
  eng::Current().DontDestroyOnLoad(rig);
  eng::GameObject* cam = eng::GameObject::Create("Main Camera");
  cam->SetActive(false);
  cam->transform().SetParent(&rig->transform(), false);
  auto* follow = cam->AddComponent<CameraFollow>();
  follow->parentObject = &rig->transform();
  cam->SetActive(true);
  const glm::quat turn = cam->transform().rotation();

  eng::GameObject* runner = eng::GameObject::Create("Runner");  // in the level scene
  runner->transform().SetPosition({2, 0, 40});
  runner->transform().SetEulerAngles({0, 45, 0});
  follow->SetTarget(&runner->transform());
  follow->SetRotate(true);
  follow->SetSmoothSpeed(5);
  run.Frames(60);
  // Half a second of turning ends within the 40 frames that follow, leaving the camera at a pose
  // the reload has to undo.
  eng::Tween::Rotate(&cam->transform(), {20, -90, 0}, 0.5f);
  run.Frames(40);
  ASSERT_GT(rig->transform().position().z, 10.0f);

  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(rig->transform().position(), glm::vec3(0, 3, -2));
  ExpectSameRotation(rig->transform().rotation(), glm::quat(1, 0, 0, 0));
  ExpectSameRotation(cam->transform().rotation(), turn);
  EXPECT_EQ(cam->transform().localPosition(), glm::vec3(0, 12, -10));
  // These are the component's defaults, since nothing but parentObject was set before it went
  // live. The speed of 5 and the rotate mode came later and must not survive.
  EXPECT_EQ(follow->smoothSpeed, 0.125f);
  EXPECT_FALSE(follow->rotate);
  EXPECT_EQ(follow->target.get(), nullptr);  // the old runner went with its level
}

}  // namespace
