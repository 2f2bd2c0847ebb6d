// Hazards: the contact rule shared by every kind, and each kind's movement.

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/CaseName.h"
#include "tests/track/TrackRig.h"
#include "track/Obstacle.h"

namespace {

using test::TrackRig;

// Checks how a blade, a pendulum and a saw treat the runner's touch and how their moving parts
// travel over time. HazardAt turns a Kind into a hazard with one-second timings, so both groups of
// tests share the same set-ups. Contact tests let the runner reach the hazard or call
// OnTriggerEnter directly, then read the player, the shake count and the active flag. Movement
// tests put the hazard at z 30, run one frame so its motion starts, and sample the transform of
// its part.
enum class Kind { Blade, Pendulum, Saw };

// A hazard of `kind` at `at`; its trigger sits on the moving part, whose
// contacts reach the hazard through a kinematic body on the hazard's object.
Obstacle* HazardAt(Kind kind, const glm::vec3& at, bool movable = true) {
  eng::GameObject* go = eng::GameObject::Create("Hazard");
  go->transform().SetPosition(at);
  auto* rb = go->AddComponent<eng::Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  eng::GameObject* part = TrackRig::TriggerBox("Part", at, {2, 2, 0.4f});
  part->transform().SetParent(&go->transform(), true);
  // The end point hangs on the hazard and not on the part, 2 units along x, so a full slide
  // measures 2.0 in the movement tests.
  eng::GameObject* end = test::ChildOf(go, "End");
  end->transform().SetLocalPosition({2, 0, 0});
  switch (kind) {
    case Kind::Blade:
      return test::AddSet<Obstacle1>(go, [&](Obstacle1& o) {
        o.movable = movable;
        o.rotationTransform = &part->transform();
        o.rotateTime = 1.0f;
        o.endPoint = &end->transform();
        o.moveTime = 1.0f;
      });
    // The pendulum is given no end point. Its largest angle keeps the default, which the swing
    // test below expects to be 90 degrees.
    case Kind::Pendulum:
      return test::AddSet<Obstacle2>(go, [&](Obstacle2& o) {
        o.movable = movable;
        o.rotationTransform = &part->transform();
        o.animationTime = 1.0f;
      });
    case Kind::Saw:
      return test::AddSet<ObstacleSaw>(go, [&](ObstacleSaw& o) {
        o.movable = movable;
        o.rotateTransform = &part->transform();
        o.rotateTime = 1.0f;
        o.moveTransform = &part->transform();
        o.endPosition = &end->transform();
        o.moveTime = 1.0f;
      });
  }
  return nullptr;
}

struct ContactCase {
  const char* what;
  Kind kind;
  bool raging;
};
void PrintTo(const ContactCase& c, std::ostream* os) {
  *os << c.what;
}

class HazardContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(HazardContact, KillsARunnerNotRagingAndIsSmashedByARagingOne) {
  const ContactCase c = GetParam();
  TrackRig rig;
  // Passing false for movable keeps the hazard on the runner's line at x 0. At 7 units per second,
  // half a second covers 3.5 units, enough to reach z 3.
  Obstacle* hazard = HazardAt(c.kind, {0, 0, 3}, false);
  rig.player->inRage = c.raging;
  rig.Run();
  rig.Seconds(0.5f);  // the runner's body reaches the moving part

  EXPECT_EQ(rig.player->IsDead(), !c.raging);
  EXPECT_EQ(hazard->gameObject().activeSelf(), !c.raging);
  EXPECT_EQ(rig.shakes, c.raging ? 1 : 0);
  EXPECT_EQ(rig.PunchSet(), c.raging);
  if (c.raging) {  // it keeps running
    // A steady run would add 3.5 units in this half second; asking for more than 1 leaves room
    // without letting a stopped runner pass.
    const float z = rig.runner->transform().position().z;
    rig.Seconds(0.5f);
    EXPECT_GT(rig.runner->transform().position().z, z + 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardContact,
                         ::testing::Values(ContactCase{"BladeKills", Kind::Blade, false},
                                           ContactCase{"BladeSmashed", Kind::Blade, true},
                                           ContactCase{"PendulumKills", Kind::Pendulum, false},
                                           ContactCase{"PendulumSmashed", Kind::Pendulum, true},
                                           ContactCase{"SawKills", Kind::Saw, false},
                                           ContactCase{"SawSmashed", Kind::Saw, true}),
                         test::PrintedName());

TEST(Hazard, KillsEveryTimeAndIgnoresOtherBodies) {
  TrackRig rig;
  Obstacle* hazard = HazardAt(Kind::Saw, {0, 0, 30});
  eng::GameObject* demon = eng::GameObject::Create("Demon");
  hazard->OnTriggerEnter(*demon->AddComponent<eng::SphereCollider>());
  EXPECT_FALSE(rig.player->IsDead());
  hazard->OnTriggerEnter(*rig.mover);
  hazard->OnTriggerEnter(*rig.mover);  // a second touch changes nothing
  EXPECT_TRUE(rig.player->IsDead());
  EXPECT_TRUE(hazard->gameObject().activeSelf());
  EXPECT_EQ(rig.shakes, 0);
}

TEST(Hazard, ASmashedHazardStaysGone) {
  TrackRig rig;
  Obstacle* hazard = HazardAt(Kind::Blade, {0, 0, 30});
  rig.player->inRage = true;
  hazard->OnTriggerEnter(*rig.mover);
  // Rage ends between the two calls, so the second one would kill the runner if the smashed hazard
  // still reacted.
  rig.player->inRage = false;
  hazard->OnTriggerEnter(*rig.mover);  // a late report of the same touch
  EXPECT_FALSE(rig.player->IsDead());
  EXPECT_EQ(rig.shakes, 1);
}

float Angle(const eng::Transform& t, const glm::vec3& axis) {
  // The signed turn about `axis` of a rotation that turns about it alone.
  glm::quat q = t.localRotation();
  // A turn of θ about a unit axis stores sin(θ/2) along the axis and cos(θ/2) in w, so twice the
  // arctangent gives θ. For 90 degrees both are 0.707, atan2 gives 45, doubled 90.
  float a = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
  // Doubling can leave the range of ±180, since q and -q are the same rotation: 90 degrees stored
  // negated gives -135, doubled -270, and adding 360 brings back 90.
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

struct MoveCase {
  const char* what;
  Kind kind;
  bool movable;
  glm::vec3 spinAxis;  // (0) for a kind that does not spin
  bool slides;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.what;
}

class HazardMovement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(HazardMovement, SpinsAlwaysAndSlidesOnlyWhenMovable) {
  const MoveCase c = GetParam();
  TrackRig rig;
  Obstacle* hazard = HazardAt(c.kind, {0, 0, 30}, c.movable);
  eng::Transform& part = *hazard->transform().Find("Part");
  rig.world.Frames(1);  // first run
  const glm::vec3 from = part.position();
  std::vector<float> spin;
  std::vector<float> slide;
  for (int q = 0; q < 4; ++q) {  // quarters of a second over one second
    rig.Seconds(0.25f);
    if (glm::length(c.spinAxis) > 0) spin.push_back(Angle(part, c.spinAxis));
    slide.push_back(part.position().x - from.x);
  }
  if (!spin.empty()) {  // one steady turn per second
    EXPECT_NEAR(spin[0], 90.0f, 1.0f);
    // Half a turn may read as 180 or -180, hence the absolute value; three quarters, 270, wraps to
    // -90.
    EXPECT_NEAR(std::abs(spin[1]), 180.0f, 1.0f);
    EXPECT_NEAR(spin[2], -90.0f, 1.0f);
    EXPECT_NEAR(spin[3], 0.0f, 1.0f);
  }
  // Sliders are checked only at the end, because blade and saw get there at different paces; a
  // fixed hazard must read exactly 0 at each quarter.
  if (c.slides) {
    EXPECT_NEAR(slide[3], 2.0f, 0.02f);  // at the end point after moveTime
  } else {
    for (float s : slide) EXPECT_EQ(s, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HazardMovement,
    ::testing::Values(MoveCase{"Blade", Kind::Blade, true, {0, 1, 0}, true},
                      MoveCase{"BladeFixed", Kind::Blade, false, {0, 1, 0}, false},
                      MoveCase{"Saw", Kind::Saw, true, {0, 0, 1}, true},
                      MoveCase{"SawFixed", Kind::Saw, false, {0, 0, 1}, false},
                      MoveCase{"PendulumFixed", Kind::Pendulum, false, {0, 0, 0}, false}),
    test::PrintedName());

TEST(HazardMovement, TheBladeSlidesEvenlyAndTheSawEasesInAndOut) {
  TrackRig rig;
  Obstacle* blade = HazardAt(Kind::Blade, {0, 0, 30});
  Obstacle* saw = HazardAt(Kind::Saw, {10, 0, 30});
  eng::Transform& b = *blade->transform().Find("Part");
  eng::Transform& s = *saw->transform().Find("Part");
  rig.world.Frames(1);
  rig.Seconds(0.25f);
  EXPECT_NEAR(b.position().x, 0.5f, 0.02f);         // linear
  // A quarter of the time gives 4 × 0.25³ = 0.0625 of the way, and 0.0625 of 2 units is 0.125. The
  // linear blade is already at 0.5.
  EXPECT_NEAR(s.position().x - 10, 0.125f, 0.02f);  // in-out cubic: 4 t³ of the way
  rig.Seconds(0.75f);
  EXPECT_NEAR(b.position().x, 2.0f, 0.02f);
  rig.Seconds(1.0f);  // and back
  EXPECT_NEAR(b.position().x, 0.0f, 0.02f);
  EXPECT_NEAR(s.position().x, 10.0f, 0.02f);
}

TEST(HazardMovement, ThePendulumSwingsFromPlusToMinusMaxAngleAndBack) {
  TrackRig rig;
  auto* pendulum = static_cast<Obstacle2*>(HazardAt(Kind::Pendulum, {0, 0, 30}));
  eng::Transform& arm = *pendulum->rotationTransform;
  const glm::vec3 z{0, 0, 1};
  EXPECT_NEAR(Angle(arm, z), 0.0f, 1e-3f);
  rig.world.Frames(1);  // first run: set to +90
  EXPECT_NEAR(Angle(arm, z), 90.0f, 0.5f);
  rig.Seconds(0.5f);
  // A swing over the top would read about 180 here instead of 0. The arm averages 180 degrees per
  // second, so a small timing difference shows as a degree or two, which the wider tolerance
  // absorbs.
  EXPECT_NEAR(Angle(arm, z), 0.0f, 2.0f);  // through the bottom, not over the top
  rig.Seconds(0.5f);
  EXPECT_NEAR(Angle(arm, z), -90.0f, 0.5f);
  rig.Seconds(0.5f);
  EXPECT_NEAR(Angle(arm, z), 0.0f, 2.0f);
  rig.Seconds(0.5f);
  EXPECT_NEAR(Angle(arm, z), 90.0f, 0.5f);
}

}  // namespace
