/*
 * Moves a character capsule through small physics scenes and checks where it ends up and which
 * contacts it reports. Most tests build a scene, make a Runner and drive it with Run, which pairs
 * each Move with one physics step of 0.02 s. Expected positions follow from speed x 0.02 x steps,
 * less the capsule's radius and skin where something blocks the way.
 */
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace phys_test;

class CharacterControllerTest : public PhysicsTest {
 protected:
  // A runner-sized capsule whose feet are at the object's position.
  eng::CharacterController* Runner(const glm::vec3& at) {
    eng::GameObject* g = Make("runner", at);
    auto* cc = g->AddComponent<eng::CharacterController>();
    cc->center = {0, 1, 0};
    return cc;
  }
  // One physics step of the run: `side` and forward speeds, pressed down at 4 per second.
  void Run(eng::CharacterController* cc, int steps, float side, float forward) {
    // Each pass asks for 0.08 units downwards, which keeps the runner pressed on the ground so
    // that isGrounded holds while it runs. A forward speed of 3 gives 0.06 units per pass.
    for (int i = 0; i < steps; ++i) {
      cc->Move(glm::vec3(side, -4.0f, forward) * 0.02f);
      Steps(1);
    }
  }
};

TEST_F(CharacterControllerTest, StandsOnTheGroundWithoutSinking) {
  Ground(0.0f);
  eng::CharacterController* cc = Runner({0, 0.5f, 0});
  // 30 steps ask for 2.4 units of descent, more than enough for the 0.5 unit drop.
  Run(cc, 30, 0, 0);
  float settled = cc->transform().position().y;
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_TRUE(cc->collisionFlags() & eng::CollisionFlags::Below);
  EXPECT_GE(settled, 0.0f);
  EXPECT_LT(settled, cc->skinWidth + 0.01f);
  // Pressing down for 200 more steps must not change the height at all; a tiny sink per step would
  // add up here.
  Run(cc, 200, 0, 0);
  EXPECT_FLOAT_EQ(cc->transform().position().y, settled);
}

TEST_F(CharacterControllerTest, RunsForwardAlongTheGround) {
  Ground(0.0f);
  eng::CharacterController* cc = Runner({0, 0, 0});
  // The first ten steps let the runner settle, so that only steady running is measured: 50 x 0.06
  // = 3 units.
  Run(cc, 10, 0, 3);
  float y = cc->transform().position().y;
  float z = cc->transform().position().z;
  Run(cc, 50, 0, 3);
  EXPECT_NEAR(cc->transform().position().z - z, 3.0f, 1e-3f);  // 3 units per second, undisturbed
  EXPECT_NEAR(cc->transform().position().y, y, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, FallsOnlyByWhatItIsMoved) {
  eng::CharacterController* cc = Runner({0, 5, 0});
  // Physics steps alone do not pull the controller down: without a Move it stays in the air.
  Steps(20);
  EXPECT_FLOAT_EQ(cc->transform().position().y, 5.0f);
  EXPECT_EQ(cc->Move({0, -1, 0}), eng::CollisionFlags::None);
  EXPECT_FLOAT_EQ(cc->transform().position().y, 4.0f);
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, WallStopsItWhileItSlidesAlong) {
  Ground(0.0f);
  Box(Make("wall", {2.5f, 1, 0}), {1, 4, 100});  // its face at x = 2
  eng::CharacterController* cc = Runner({0, 0, 0});
  // Asks for 20 units sideways and 6 forward in all; the wall may take only the sideways part.
  Run(cc, 100, 10, 3);  // steering hard right into the wall
  glm::vec3 p = cc->transform().position();
  EXPECT_LE(p.x, 2.0f - cc->radius);
  // The gap to the wall may be no more than the skin and a small margin, so stopping far too early
  // fails as well.
  EXPECT_GT(p.x, 2.0f - cc->radius - cc->skinWidth - 0.02f);
  EXPECT_NEAR(p.z, 6.0f, 0.05f);  // the forward run goes on along the wall
  EXPECT_TRUE(cc->collisionFlags() & eng::CollisionFlags::Sides);
  EXPECT_TRUE(cc->isGrounded());
}

struct LedgeCase {
  const char* name;
  float height;
  bool climbs;
};
void PrintTo(const LedgeCase& c, std::ostream* os) {
  *os << c.name;
}

class Ledges : public CharacterControllerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledges, ClimbsOnlyWhatTheStepOffsetAllows) {
  Ground(0.0f);
  const LedgeCase& c = GetParam();
  // Centred at half its height, the box rests on the ground with its top at c.height.
  Box(Make("ledge", {0, c.height / 2, 5}), {10, c.height, 4});  // from z = 3 to 7
  eng::CharacterController* cc = Runner({0, 0, 0});
  // An unhindered run covers 6 units, which ends on top of the ledge; a blocked one stops a radius
  // short of its face at z = 3.
  Run(cc, 100, 0, 3);
  glm::vec3 p = cc->transform().position();
  if (c.climbs) {
    EXPECT_GT(p.z, 5.5f);
    EXPECT_NEAR(p.y, c.height, cc->skinWidth + 0.01f);
  } else {
    EXPECT_LT(p.z, 3.0f - cc->radius + 0.01f);
    EXPECT_LT(p.y, cc->skinWidth + 0.01f);
  }
}

// The runner keeps its default step offset, and the cases at 0.28 and 0.33 close in on it from
// both sides.
INSTANTIATE_TEST_SUITE_P(Cases, Ledges,
                         ::testing::Values(LedgeCase{"Kerb", 0.2f, true},
                                           LedgeCase{"JustUnderTheStep", 0.28f, true},
                                           LedgeCase{"JustAboveTheStep", 0.33f, false},
                                           LedgeCase{"Crate", 0.6f, false},
                                           LedgeCase{"Wall", 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, ItsOwnLimbsDoNotBlockIt) {
  Ground(0.0f);
  eng::CharacterController* cc = Runner({0, 0, 0});
  // The arm is a child of the runner with its own collider and kinematic body, right in the
  // running direction. If it counted as an obstacle, the run would fall short of 3 units.
  eng::GameObject* arm = Make("arm", {0, 1, 0.8f}, &cc->transform());
  Box(arm, glm::vec3(0.4f));
  Body(arm, true);
  Run(cc, 50, 0, 3);
  EXPECT_NEAR(cc->transform().position().z, 3.0f, 0.01f);
}

TEST_F(CharacterControllerTest, SwitchedOffItDoesNotMove) {
  eng::CharacterController* cc = Runner({0, 5, 0});
  cc->SetEnabled(false);
  // The move is ignored, not saved up: the position must be exactly the starting one.
  cc->Move({0, 0, 1});
  EXPECT_EQ(cc->transform().position(), glm::vec3(0, 5, 0));
}

TEST_F(CharacterControllerTest, DynamicBodyInItsWayBlocksIt) {
  Ground(0.0f);
  eng::GameObject* ball = Make("ball", {0, 1, 1.5f});
  Sphere(ball, 0.4f);
  Body(ball, false, false);
  eng::CharacterController* cc = Runner({0, 0, 0});
  // Asks for 1.2 units, enough to take the runner's centre past the ball's near side at z = 1.1 if
  // nothing held it.
  Run(cc, 20, 0, 3);
  EXPECT_LT(cc->transform().position().z, 1.5f - 0.4f - cc->radius);
  EXPECT_GT(cc->transform().position().z, 1.5f - 0.4f - cc->radius - cc->skinWidth - 0.02f);
}

}  // namespace
