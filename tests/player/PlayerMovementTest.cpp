// The runner's steering: the step itself (heading, turn, sideways speed,
// forward run), when it runs, and what the finger does to it frame by frame.

#include <gtest/gtest.h>

#include "core/GameC.h"
#include "engine/physics/Collider.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"

namespace {

using Type = eng::PointerEvent::Type;

// Yaw in (-180, 180], so that turns to the left read negative.
float SignedYaw(const eng::Transform& t) {
  float y = t.eulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

class Steering : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    // The event hub, registered but held back from running the level flow.
    game = test::Spawn<GameC>("Game");
    game->SetEnabled(false);

    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->size = {200, 1, 200};

    eng::GameObject* runner = eng::GameObject::Create("Runner");
    body = &runner->transform();
    mover = runner->AddComponent<eng::CharacterController>();
    mover->center = {0, 1, 0};
    input = runner->AddComponent<PlayerInput>();
    movement = runner->AddComponent<PlayerMovement>();
    movement->characterMover = mover;
    world.Frames(1);  // first run: subscribed to StartRun
  }

  void Touch(Type type, float x) {
    world.engine().input.Push({type, {x, 640.0f}, true, 0});
    world.Frames(1);
  }
  /// A finger goes down, then moves `dx` pixels in the next frame (and stays down).
  void Drag(float dx) {
    Touch(Type::Down, 300.0f);
    Touch(Type::Move, 300.0f + dx);
    ASSERT_FLOAT_EQ(input->MouseDelta().x, dx);
  }

  test::TestWorld world;
  GameC* game = nullptr;
  eng::Transform* body = nullptr;
  eng::CharacterController* mover = nullptr;
  PlayerInput* input = nullptr;
  PlayerMovement* movement = nullptr;
};

struct SteerCase {
  float dx;    // drag of the last frame, pixels
  float yaw;   // heading the body settles on, degrees
  float side;  // sideways speed, units per second
};
void PrintTo(const SteerCase& c, std::ostream* os) {
  *os << "drag " << c.dx;
}

class SteeringStep : public Steering, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringStep, HeadingAndSidewaysSpeedFollowTheDrag) {
  const SteerCase c = GetParam();
  Drag(c.dx);
  movement->StartRun();
  const glm::vec3 from = body->position();

  movement->Move();
  const glm::vec3 one = body->position() - from;
  EXPECT_NEAR(one.x, c.side * 0.02f, 1e-4f);
  EXPECT_NEAR(one.z, 3.0f * 0.02f, 1e-4f);  // forward along +z whatever the heading
  EXPECT_NEAR(one.y, 0.0f, 1e-4f);          // pressed down, held by the ground

  for (int i = 1; i < 30; ++i) movement->Move();
  const glm::vec3 all = body->position() - from;
  EXPECT_NEAR(all.x, c.side * 0.02f * 30, 1e-3f);
  EXPECT_NEAR(all.z, 3.0f * 0.02f * 30, 1e-3f);
  EXPECT_NEAR(SignedYaw(*body), c.yaw, 1e-3f);
  // Yaw only: the body never tilts.
  const glm::vec3 e = body->eulerAngles();
  EXPECT_FLOAT_EQ(e.x, 0.0f);
  EXPECT_FLOAT_EQ(e.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Drags, SteeringStep,
                         ::testing::Values(SteerCase{0, 0, 0},  // finger held still
                                           SteerCase{2, 21.80141f, 12},
                                           SteerCase{5, 45, 30},   // heading (1, 0, 1)
                                           SteerCase{20, 45, 30},  // both at their bounds
                                           SteerCase{-2, -21.80141f, -12}, SteerCase{-5, -45, -30},
                                           SteerCase{-20, -45, -30}),
                         test::PrintedName());

TEST_F(Steering, TheFirstStepTurnsByTheCriticallyDampedSmoothing) {
  Drag(5);
  movement->StartRun();
  movement->Move();
  EXPECT_NEAR(SignedYaw(*body), 36.883117f, 1e-3f);
  movement->Move();
  EXPECT_NEAR(SignedYaw(*body), 44.472930f, 1e-3f);  // the angular velocity was carried over
}

TEST_F(Steering, StandsStillBeforeTheRunStartsWhateverTheFingerDoes) {
  Touch(Type::Down, 300);
  for (int i = 1; i <= 40; ++i) Touch(Type::Move, 300.0f + (i % 2 ? 8.0f : -8.0f) * i);
  EXPECT_NE(input->MouseDelta().x, 0.0f);
  EXPECT_EQ(body->position(), glm::vec3(0.0f));
  EXPECT_EQ(body->eulerAngles(), glm::vec3(0.0f));

  game->StartRun.Raise();
  world.Frames(10);
  EXPECT_GT(body->position().z, 0.4f);
}

TEST_F(Steering, RunsStraightAheadAtThreeUnitsPerSecondOnceTheFingerLifts) {
  game->StartRun.Raise();
  Touch(Type::Down, 300);
  for (int i = 1; i <= 6; ++i) Touch(Type::Move, 300.0f + 5.0f * i);
  ASSERT_GT(SignedYaw(*body), 40.0f);
  Touch(Type::Up, 330);  // this frame's steps still used the last drag
  ASSERT_EQ(input->MouseDelta(), glm::vec3(0.0f));

  const glm::vec3 from = body->position();
  const double t0 = world.engine().time.fixedTime;
  world.Frames(60);
  const float seconds = static_cast<float>(world.engine().time.fixedTime - t0);
  const glm::vec3 moved = body->position() - from;
  EXPECT_NEAR(moved.z / seconds, 3.0f, 1e-3f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-3f);  // the mover's own rounding only
  EXPECT_NEAR(SignedYaw(*body), 0.0f, 1e-3f);
}

TEST_F(Steering, AFingerHeldStillStopsTheSidewaysMotionInTheNextFrame) {
  game->StartRun.Raise();
  Touch(Type::Down, 300);
  for (int i = 1; i <= 6; ++i) Touch(Type::Move, 300.0f + 3.0f * i);
  ASSERT_GT(body->position().x, 0.5f);

  world.Frames(1);  // held still: its steps still use the last movement, then the delta is 0
  ASSERT_EQ(input->MouseDelta(), glm::vec3(0.0f));
  const float x = body->position().x;
  const float z = body->position().z;
  world.Frames(10);
  EXPECT_NEAR(body->position().x, x, 1e-4f);  // a step of the drag would be 0.36
  EXPECT_GT(body->position().z, z + 0.4f);    // still running forward
}

TEST_F(Steering, GameOverHaltsTheRunnerAtOnceInTheMiddleOfADragAndATurn) {
  Drag(5);
  movement->StartRun();
  movement->Move();  // half way through the turn toward 45 degrees
  const glm::vec3 pose = body->position();
  const glm::quat turn = body->rotation();

  game->WinLevel();  // the level is over
  movement->Move();
  for (int i = 1; i <= 20; ++i) Touch(Type::Move, 305.0f + 5.0f * i);
  EXPECT_EQ(body->position(), pose);
  EXPECT_EQ(body->rotation(), turn);
}

TEST_F(Steering, StopMoveEndsTheRun) {
  game->StartRun.Raise();
  world.Frames(10);
  movement->StopMove();
  const glm::vec3 pose = body->position();
  world.Frames(10);
  EXPECT_EQ(body->position(), pose);
}

TEST_F(Steering, ADestroyedRunnerNoLongerListensForTheStart) {
  ASSERT_EQ(game->StartRun.Count(), 1u);
  eng::Destroy(&body->gameObject());
  world.Frames(1);
  EXPECT_EQ(game->StartRun.Count(), 0u);
  game->StartRun.Raise();  // nothing left to call
}

struct DampCase {
  const char* name;
  float current, target, velocity, smoothTime;
  float result, velocityAfter;
};
void PrintTo(const DampCase& c, std::ostream* os) {
  *os << c.name;
}

class SmoothDampAngle : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampAngle, MatchesTheHandComputedStep) {
  const DampCase c = GetParam();
  float velocity = c.velocity;
  const float result =
      PlayerMovement::SmoothDampAngle(c.current, c.target, velocity, c.smoothTime, 0.02f);
  EXPECT_NEAR(result, c.result, 1e-3f);
  EXPECT_NEAR(velocity, c.velocityAfter, 1e-2f);
}

// omega = 2 / smooth time, x = omega dt, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
INSTANTIATE_TEST_SUITE_P(
    Steps, SmoothDampAngle,
    ::testing::Values(
        // x = 4, k = 1 / 27.72: 45 + (-45 - 180) k
        DampCase{"from_rest", 0, 45, 0, 0.01f, 36.883117f, 1298.7013f},
        DampCase{"carried_velocity", 36.883117f, 45, 1298.7013f, 0.01f, 44.472930f, 93.70139f},
        // the short way through 0: 350 heads for 405, not back down to 45
        DampCase{"across_zero_upward", 350, 45, 0, 0.01f, 395.07937f, 1587.3016f},
        DampCase{"across_zero_downward", 10, -45, 0, 0.01f, -35.079365f, -1587.3016f},
        DampCase{"across_half_turn", 170, -170, 0, 0.01f, 186.39250f, 577.20058f},
        // momentum that would carry it past the target stops on it
        DampCase{"overshoot_stops_on_target", 40, 45, 3000, 0.01f, 45, 0},
        DampCase{"slow_smoothing", 0, 90, 0, 0.5f, 0.26524265f, 26.588076f},
        // a smooth time of 0 counts as 0.0001
        DampCase{"zero_smooth_time", 0, 90, 0, 0.0f, 89.997613f, 47.627864f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SteeringScene, TheRunnerIsBuiltFromItsSceneFields) {
  test::TestWorld world({R"({"objects": [
    {"name": "Game", "components": [{"type": "GameC", "enabled": false}]},
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Runner", "id": "runner", "components": [
      {"type": "CharacterController", "center": [0, 1, 0]},
      {"type": "PlayerInput"},
      {"type": "PlayerMovement", "SideSpeed": 2, "ForwardSpeed": 10, "TurnMaxAngle": 10,
       "characterMover": {"ref": "runner"}}]}
  ]})"});
  world.Boot();
  world.Frames(1);
  auto* movement = eng::FindObjectOfType<PlayerMovement>();
  ASSERT_NE(movement, nullptr);
  world.engine().input.Push({Type::Down, {300, 640}, true, 0});
  world.Frames(1);
  world.engine().input.Push({Type::Move, {305, 640}, true, 0});
  world.Frames(1);
  movement->StartRun();
  const glm::vec3 from = movement->transform().position();
  for (int i = 0; i < 10; ++i) movement->Move();
  const glm::vec3 moved = movement->transform().position() - from;
  EXPECT_NEAR(moved.x, 5 * 2 * 0.02f * 10, 1e-3f);
  EXPECT_NEAR(moved.z, 10 * 0.02f * 10, 1e-3f);
  EXPECT_NEAR(SignedYaw(movement->transform()), 10, 1e-3f);
}

TEST(SteeringInTheGame, TheRunnerStartsOnStartRunAndStopsWhenTheLevelEnds) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  // Far to the side of the level's own track and runner.
  eng::GameObject* ground = eng::GameObject::Create("Ground");
  ground->transform().SetPosition({500, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->size = {200, 1, 200};
  eng::GameObject* runner = eng::GameObject::Create("Runner");
  runner->transform().SetPosition({500, 0, 0});
  auto* mover = runner->AddComponent<eng::CharacterController>();
  mover->center = {0, 1, 0};
  runner->AddComponent<PlayerInput>();
  runner->AddComponent<PlayerMovement>()->characterMover = mover;

  run.Frames(30);
  EXPECT_EQ(runner->transform().position(), glm::vec3(500, 0, 0));
  GameC::Instance()->StartRun.Raise();
  run.Frames(30);
  const float z = runner->transform().position().z;
  EXPECT_GT(z, 1.0f);

  GameC::Instance()->LevelEnd(false);
  run.Frames(30);
  EXPECT_EQ(runner->transform().position().z, z);
}

}  // namespace
