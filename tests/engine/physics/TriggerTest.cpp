#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestUtil.h"
#include "tests/support/CaseName.h"

namespace {

using namespace phys_test;
using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, EnteringReportsOnceWhileInsideAndAgainAfterLeaving) {
  eng::GameObject* gate = Make("gate", {0, 0, 0});
  Box(gate, glm::vec3(2.0f), true);
  auto* gateLog = gate->AddComponent<TriggerLog>();
  eng::GameObject* runner = Make("runner", {-5, 0, 0});
  Sphere(runner);
  Body(runner, true);
  auto* runnerLog = runner->AddComponent<TriggerLog>();

  Steps(3);
  EXPECT_TRUE(gateLog->events.empty());
  runner->transform().SetPosition({0.5f, 0, 0});
  Steps(6);
  EXPECT_EQ(gateLog->events, Events{"enter runner"});
  EXPECT_EQ(runnerLog->events, Events{"enter gate"});

  runner->transform().SetPosition({5, 0, 0});
  Steps(3);
  runner->transform().SetPosition({0, 0, 0});
  Steps(3);
  EXPECT_EQ(gateLog->events, (Events{"enter runner", "exit runner", "enter runner"}));
  EXPECT_EQ(runnerLog->events, (Events{"enter gate", "exit gate", "enter gate"}));
}

// Which pairs report: a pair needs one side that the physics world moves.
struct PairCase {
  const char* name;
  enum Mover { StaticCollider, KinematicBody, DynamicBody, ChildOfKinematicBody, Character } mover;
  bool triggerOnKinematicBody;
  bool reports;
};
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairs, ReportOnlyWhenOneSideMoves) {
  const PairCase& p = GetParam();
  eng::GameObject* zone = Make("zone", {0, 0, 0});
  Box(zone, glm::vec3(2.0f), true);
  if (p.triggerOnKinematicBody) Body(zone, true);
  auto* log = zone->AddComponent<TriggerLog>();

  eng::GameObject* thing = Make("thing", {0.5f, 0, 0});
  switch (p.mover) {
    case PairCase::StaticCollider:
      Sphere(thing);
      break;
    case PairCase::KinematicBody:
      Sphere(thing);
      Body(thing, true);
      break;
    case PairCase::DynamicBody:
      Sphere(thing);
      Body(thing, false, false);
      break;
    case PairCase::ChildOfKinematicBody: {
      Body(thing, true);
      Sphere(Make("part", {0, 0, 0}, &thing->transform()));
      break;
    }
    case PairCase::Character:
      thing->AddComponent<eng::CharacterController>();
      break;
  }
  Steps(2);
  std::string expected = p.mover == PairCase::ChildOfKinematicBody ? "enter part" : "enter thing";
  EXPECT_EQ(log->events, p.reports ? Events{expected} : Events{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairs,
    ::testing::Values(PairCase{"StaticInStaticTrigger", PairCase::StaticCollider, false, false},
                      PairCase{"KinematicInStaticTrigger", PairCase::KinematicBody, false, true},
                      PairCase{"DynamicInStaticTrigger", PairCase::DynamicBody, false, true},
                      PairCase{"BodyPartInStaticTrigger", PairCase::ChildOfKinematicBody, false,
                               true},
                      PairCase{"CharacterInStaticTrigger", PairCase::Character, false, true},
                      PairCase{"StaticInMovingTrigger", PairCase::StaticCollider, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ChildColliderOfABodyReportsItselfToBothObjectsAndTheBody) {
  eng::GameObject* wall = Make("wall", {0, 0, 10});
  Box(wall, {4, 4, 1}, true);
  auto* wallLog = wall->AddComponent<TriggerLog>();
  std::string tagSeen;
  struct TagProbe : eng::Component {
    std::string* seen = nullptr;
    void OnTriggerEnter(eng::Collider& other) override { *seen = other.tag(); }
  };
  wall->AddComponent<TagProbe>()->seen = &tagSeen;

  eng::GameObject* boss = Make("boss", {0, 0, 0});
  Body(boss, true);
  auto* bossLog = boss->AddComponent<TriggerLog>();
  eng::GameObject* body = Make("bossBody", {0, 1, 0}, &boss->transform());
  body->tag = "Boss";
  Box(body);
  auto* bodyLog = body->AddComponent<TriggerLog>();

  Steps(1);
  boss->transform().SetPosition({0, 0, 10});  // a tween carries the boss into the wall
  Steps(1);
  EXPECT_EQ(wallLog->events, Events{"enter bossBody"});
  EXPECT_EQ(tagSeen, "Boss");
  EXPECT_EQ(bodyLog->events, Events{"enter wall"});
  EXPECT_EQ(bossLog->events, Events{"enter wall"});
}

TEST_F(TriggerTest, TriggerOnAFallingBodyReportsTheGround) {
  Ground(0.0f);
  eng::GameObject* limb = Make("limb", {0, 1, 0});
  Body(limb);
  Box(limb, glm::vec3(0.5f));
  Box(limb, glm::vec3(0.6f), true);
  auto* log = limb->AddComponent<TriggerLog>();
  Steps(50);
  EXPECT_EQ(log->events, Events{"enter ground"});
}

TEST_F(TriggerTest, SwitchedOffColliderLeavesSilentlyAndEntersAgainWhenSwitchedOn) {
  eng::GameObject* zone = Make("zone", {0, 0, 0});
  Box(zone, glm::vec3(2.0f), true);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::GameObject* thing = Make("thing", {0, 0, 0});
  auto* col = Sphere(thing);
  Body(thing, true);

  Steps(1);
  col->SetEnabled(false);
  Steps(2);
  col->SetEnabled(true);
  Steps(2);
  thing->SetActive(false);
  Steps(2);
  thing->SetActive(true);
  Steps(2);
  EXPECT_EQ(log->events, (Events{"enter thing", "enter thing", "enter thing"}));
}

TEST_F(TriggerTest, SwitchedOffColliderEntersNothing) {
  eng::GameObject* zone = Make("zone", {0, 0, 0});
  auto* trigger = Box(zone, glm::vec3(2.0f), true);
  auto* log = zone->AddComponent<TriggerLog>();
  eng::GameObject* thing = Make("thing", {0, 0, 0});
  Sphere(thing);
  Body(thing, true);
  trigger->SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(TriggerTest, ContactsOfOneStepComeInCreationOrder) {
  std::vector<std::string> order;
  struct Named : eng::Component {
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(eng::Collider&) override { out->push_back(name()); }
  };
  for (const char* n : {"portalA", "portalB", "portalC"}) {
    eng::GameObject* p = Make(n, {0, 0, 0});
    Box(p, glm::vec3(2.0f), true);
    p->AddComponent<Named>()->out = &order;
  }
  eng::GameObject* runner = Make("runner", {0, 0, 0});
  Sphere(runner);
  Body(runner, true);
  Steps(1);
  EXPECT_EQ(order, (std::vector<std::string>{"portalA", "portalB", "portalC"}));
}

// A reaction that destroys things, or switches off the next trigger, while the
// step is still reporting.
struct Smasher : eng::Component {
  eng::GameObject* alsoOff = nullptr;
  void OnTriggerEnter(eng::Collider& other) override {
    eng::Destroy(&other.gameObject());
    eng::Destroy(&gameObject());
    if (alsoOff) alsoOff->SetActive(false);
  }
};

struct Heard : eng::Component {
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(eng::Collider& other) override { out->push_back("enter " + other.name()); }
  void OnTriggerExit(eng::Collider& other) override { out->push_back("exit " + other.name()); }
};

TEST_F(TriggerTest, DestroyingAndSwitchingOffInsideAReportIsSafe) {
  eng::GameObject* first = Make("first", {0, 0, 0});
  Box(first, glm::vec3(2.0f), true);
  eng::GameObject* second = Make("second", {0, 0, 0});
  Box(second, glm::vec3(2.0f), true);
  auto* secondLog = second->AddComponent<TriggerLog>();
  first->AddComponent<Smasher>()->alsoOff = second;

  eng::GameObject* runner = Make("runner", {0, 0, 0});
  Sphere(runner);
  Body(runner, true);
  Events heard;
  runner->AddComponent<Heard>()->out = &heard;
  eng::Ref<eng::GameObject> runnerRef(runner), firstRef(first);

  world.Frames(3);  // physics steps run inside the frames; destruction at a frame's end
  EXPECT_FALSE(runnerRef);
  EXPECT_FALSE(firstRef);
  // The runner still hears the first trigger; the second was off before its turn.
  EXPECT_EQ(heard, Events{"enter first"});
  EXPECT_TRUE(secondLog->events.empty());
  second->SetActive(true);
  world.Frames(3);
  EXPECT_TRUE(secondLog->events.empty());  // nothing is left inside it
}

TEST_F(TriggerTest, CharacterMovedIntoATriggerEntersIt) {
  Ground(0.0f);
  eng::GameObject* pickup = Make("pickup", {0, 1, 3});
  Box(pickup, glm::vec3(1.0f), true);
  auto* log = pickup->AddComponent<TriggerLog>();
  eng::GameObject* runner = Make("runner", {0, 0.1f, 0});
  auto* cc = runner->AddComponent<eng::CharacterController>();
  cc->center = {0, 1, 0};
  for (int i = 0; i < 100; ++i) {
    cc->Move({0, -0.08f, 0.06f});
    physics().Step(0.02f);
  }
  EXPECT_GT(runner->transform().position().z, 5.0f);  // the trigger did not stop it
  EXPECT_EQ(log->events, (Events{"enter runner", "exit runner"}));
}

// A trigger on a kinematic body standing on a crate, then stepped off it and
// back, by a hair (their bounds, padded for contacts, still overlap and the
// broadphase keeps the pair) or by a stride: it leaves and enters in the very
// step it is moved, every time.
class TriggerStepsOff : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(TriggerStepsOff, LeavesAndEntersInTheStepItMoves) {
  const float gap = GetParam();
  eng::GameObject* crate = Make("crate", {0, 0, 0});
  Box(crate, glm::vec3(2.0f));
  eng::GameObject* hazard = Make("hazard", {0, 0, 1.5f});  // reaching 0.5 into the crate
  Box(hazard, glm::vec3(2.0f), true);
  Body(hazard, true);
  auto* log = hazard->AddComponent<TriggerLog>();
  Events expected;
  auto place = [&](float z, const char* event) {
    hazard->transform().SetPosition({0, 0, z});
    Steps(1);
    if (event) expected.push_back(event);
    EXPECT_EQ(log->events, expected) << "placed at " << z;
    Steps(5);  // standing: nothing more
    EXPECT_EQ(log->events, expected) << "standing at " << z;
  };
  place(1.5f, "enter crate");
  place(2.0f + gap, "exit crate");
  place(1.9f, "enter crate");
  place(1.8f, nullptr);
  place(2.0f + gap, "exit crate");
}

INSTANTIATE_TEST_SUITE_P(Gaps, TriggerStepsOff, ::testing::Values(0.01f, 0.03f, 3.0f),
                         [](const auto& info) {
                           char gap[32];
                           std::snprintf(gap, sizeof gap, "By%g", static_cast<double>(info.param));
                           return test::CaseName(gap);
                         });

// A runner capsule running along +z at 7 units per second meets a trigger that
// game code moves by writing its transform every step (a tween, a mover on the
// track), whichever way it goes. Every step the reports must agree with where
// the two shapes stand: inside while they overlap, outside once they part.
struct ChaseCase {
  const char* name;
  glm::vec3 start;
  glm::vec3 velocity;  // of the trigger, units per second
  bool sphere;         // the trigger's shape: a sphere of radius 0.7, else a 1.4 box
  float yaw = 0.0f;    // the box turned about y, degrees
  bool onKinematicBody = false;
};
void PrintTo(const ChaseCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerChase : public PhysicsTest, public ::testing::WithParamInterface<ChaseCase> {};

// Gap between a vertical capsule (segment from `lo` to `hi`, radius `r`) and a
// box of half size `h` turned by `yaw` about y at `c`; negative when they overlap.
float CapsuleBoxGap(glm::vec3 lo, glm::vec3 hi, float r, glm::vec3 c, float yaw, glm::vec3 h) {
  glm::quat inv = glm::inverse(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  glm::vec3 p = inv * (lo - c);  // the segment stays vertical in the box's frame
  float height = hi.y - lo.y;
  glm::vec2 out = glm::max(glm::abs(glm::vec2(p.x, p.z)) - glm::vec2(h.x, h.z), glm::vec2(0.0f));
  float dy = std::max({0.0f, p.y - h.y, -h.y - (p.y + height)});
  float outside = std::sqrt(glm::dot(out, out) + dy * dy);
  if (outside > 0.0f) return outside - r;
  // Inside the box's footprint and height: how deep, by the shallowest face.
  glm::vec2 in = glm::vec2(h.x, h.z) - glm::abs(glm::vec2(p.x, p.z));
  return -std::min({in.x, in.y, h.y - p.y, p.y + height + h.y}) - r;
}

float CapsuleSphereGap(glm::vec3 lo, glm::vec3 hi, float r, glm::vec3 c, float radius) {
  float y = std::clamp(c.y, lo.y, hi.y);
  return glm::distance(glm::vec3(lo.x, y, lo.z), c) - r - radius;
}

TEST_P(TriggerChase, ReportsFollowTheOverlapOfEveryStep) {
  const ChaseCase& p = GetParam();
  constexpr float kDt = 1.0f / 60.0f;
  constexpr float kRunnerSpeed = 7.0f;
  constexpr float kRadius = 0.4f;
  const glm::vec3 half(0.7f);
  eng::GameObject* thing = Make("thing", p.start);
  thing->transform().SetEulerAngles({0, p.yaw, 0});
  if (p.sphere)
    Sphere(thing, half.x, true);
  else
    Box(thing, half * 2.0f, true);
  if (p.onKinematicBody) Body(thing, true);
  auto* log = thing->AddComponent<TriggerLog>();

  eng::GameObject* runner = Make("runner", {0, 0, 0});
  runner->tag = "Player";
  auto* cc = runner->AddComponent<eng::CharacterController>();
  cc->center = {0, 1, 0};
  cc->radius = kRadius;
  auto* runnerLog = runner->AddComponent<TriggerLog>();

  bool overlapped = false;
  for (int i = 0; i < 240; ++i) {
    cc->Move({0, 0, kRunnerSpeed * kDt});
    glm::vec3 at = p.start + p.velocity * (kDt * static_cast<float>(i + 1));
    thing->transform().SetPosition(at);
    physics().Step(kDt);

    glm::vec3 centre = runner->transform().position() + cc->center;
    glm::vec3 lo = centre - glm::vec3(0, 1 - kRadius, 0),
              hi = centre + glm::vec3(0, 1 - kRadius, 0);
    float gap = p.sphere ? CapsuleSphereGap(lo, hi, kRadius, at, half.x)
                         : CapsuleBoxGap(lo, hi, kRadius, at, p.yaw, half);
    bool inside = !log->events.empty() && log->events.back() == "enter runner";
    // Bullet rounds box edges by its collision margin; near the surface either answer is fair.
    if (std::abs(gap) < 0.05f) continue;
    overlapped |= gap < 0;
    ASSERT_EQ(inside, gap < 0) << "step " << i << ", gap " << gap;
  }
  EXPECT_TRUE(overlapped);
  EXPECT_EQ(log->events, (Events{"enter runner", "exit runner"}));
  EXPECT_EQ(runnerLog->events, (Events{"enter thing", "exit thing"}));
}

const ChaseCase kChases[] = {
    {"Standing", {0, 1, 6}, {0, 0, 0}, false},
    {"Sideways", {-3, 1, 7}, {3, 0, 0}, false},
    {"AwayAlongZ", {0, 1, 4}, {0, 0, 2}, false},
    {"SlowlyAwayAlongZ", {0, 1, 4}, {0, 0, 0.3f}, false},
    {"FastAwayAlongZ", {0, 1, 2}, {0, 0, 5.5f}, false},
    {"TowardsAlongZ", {0, 1, 16}, {0, 0, -2}, false},
    {"AwayAndSideways", {-1, 1, 4}, {0.3f, 0, 2}, false},
    {"AwayAndBobbing", {0, 0.6f, 4}, {0, 0.4f, 2}, false},
    {"TurnedBoxStanding", {0.5f, 1, 6}, {0, 0, 0}, false, 45},
    {"TurnedBoxAwayAlongZ", {0.5f, 1, 4}, {0, 0, 2}, false, 45},
    {"TurnedBoxFastAway", {0.5f, 1, 2}, {0, 0, 5.5f}, false, 45},
    {"SphereStanding", {0, 1, 6}, {0, 0, 0}, true},
    {"SphereAwayAlongZ", {0, 1, 4}, {0, 0, 2}, true},
    {"SphereFastAway", {0.6f, 1, 2}, {0, 0, 5.5f}, true},
    {"SphereTowardsAlongZ", {0, 1, 16}, {0, 0, -2}, true},
    {"OnBodyAwayAlongZ", {0, 1, 4}, {0, 0, 2}, false, 0, true},
    {"OnBodyTurnedFastAway", {0.5f, 1, 2}, {0, 0, 5.5f}, false, 45, true},
};

INSTANTIATE_TEST_SUITE_P(Motions, TriggerChase, ::testing::ValuesIn(kChases),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball (a sphere on a kinematic body), or a rod (a capsule on one, lying
// along x or standing), moved in a straight line past a trigger standing
// still: a box turned about two axes, or a sphere. The reports follow the
// overlap of every step, at the faces, past the edges and round the corners,
// where bounds overlap long before the shapes do.
struct PassCase {
  const char* name;
  glm::vec3 from, to;  // the mover's centre over the 120 steps
  bool sphere;         // the trigger: a sphere of radius 0.8, else a box 2 x 1 x 1.6
  glm::vec3 euler{0.0f};
  int rod = -1;  // the mover: a capsule 1.6 long along this axis, or a ball
};
void PrintTo(const PassCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPass, ReportsFollowTheOverlapOfEveryStep) {
  const PassCase& p = GetParam();
  constexpr float kRadius = 0.3f, kRodHalf = 0.8f;
  const glm::vec3 at(1.0f, 2.0f, 40.0f), half(1.0f, 0.5f, 0.8f);
  eng::GameObject* thing = Make("thing", at);
  thing->transform().SetEulerAngles(p.euler);
  if (p.sphere)
    Sphere(thing, 0.8f, true);
  else
    Box(thing, half * 2.0f, true);
  auto* log = thing->AddComponent<TriggerLog>();
  const glm::quat inv = glm::inverse(thing->transform().rotation());

  eng::GameObject* mover = Make("mover", at + p.from);
  glm::vec3 axis(0.0f);  // half the rod's straight part
  if (p.rod < 0) {
    Sphere(mover, kRadius);
  } else {
    auto* rod = mover->AddComponent<eng::CapsuleCollider>();
    rod->radius = kRadius;
    rod->height = 2.0f * (kRodHalf + kRadius);
    rod->direction = p.rod;
    axis[p.rod] = kRodHalf;
  }
  Body(mover, true);
  // Gap between the trigger and a point, less the mover's radius.
  auto gapTo = [&](const glm::vec3& point) {
    if (p.sphere) return glm::distance(point, at) - 0.8f - kRadius;
    const glm::vec3 local = inv * (point - at);
    return glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f))) - kRadius;
  };
  bool overlapped = false;
  for (int i = 0; i <= 120; ++i) {
    const glm::vec3 centre = at + glm::mix(p.from, p.to, static_cast<float>(i) / 120.0f);
    mover->transform().SetPosition(centre);
    Steps(1);
    float gap = gapTo(centre);
    for (int k = -200; k <= 200; ++k)  // along the rod, finely enough for the margin below
      gap = std::min(gap, gapTo(centre + axis * (static_cast<float>(k) / 200.0f)));
    const bool inside = !log->events.empty() && log->events.back() == "enter mover";
    // Bullet rounds box edges by its collision margin; near the surface either answer is fair.
    if (std::abs(gap) < 0.05f) continue;
    overlapped |= gap < 0;
    ASSERT_EQ(inside, gap < 0) << "step " << i << ", gap " << gap;
  }
  EXPECT_EQ(overlapped, !log->events.empty());
}

const PassCase kPasses[] = {
    {"ThroughTheMiddle", {0, 0, -3}, {0, 0, 3}, false},
    {"ThroughATurnedBox", {-3, 0.2f, -2}, {3, -0.2f, 2}, false, {20, 35, 0}},
    {"PastTheCorner", {-3, 0.65f, -2.2f}, {3, 0.65f, 0.3f}, false},
    {"PastACornerOfATurnedBox", {-2.5f, 1.2f, -2.5f}, {2.5f, 0.3f, 2.5f}, false, {0, 45, 30}},
    {"OverTheTopEdge", {0, 1.5f, -2}, {0, 0.2f, 2}, false, {0, 0, 10}},
    {"JustMissingTheCorner", {-3, 0.9f, -1.2f}, {3, 0.9f, -1.2f}, false},
    {"ThroughASphere", {-2, 0.3f, -2}, {2, -0.3f, 2}, true},
    {"PastASphere", {-2, 1.0f, -2}, {2, 1.0f, 2}, true},
    {"RodThroughATurnedBox", {0, 0.3f, -3}, {0, -0.2f, 3}, false, {20, 35, 0}, 0},
    {"RodPastACornerOfATurnedBox", {-2, 1.1f, -2.5f}, {2, 0.6f, 2.5f}, false, {0, 45, 30}, 0},
    {"StandingRodOverTheTopEdge", {0.3f, 2.2f, -2}, {0.3f, 0.9f, 2}, false, {0, 30, 10}, 1},
    {"StandingRodPastTheSide", {-3, 0, 1.3f}, {3, 0, 1.0f}, false, {0, 60, 0}, 1},
    {"RodPastASphere", {-0.5f, 1.0f, -2}, {0.5f, 1.0f, 2}, true, {0, 0, 0}, 0},
};

INSTANTIATE_TEST_SUITE_P(Paths, TriggerPass, ::testing::ValuesIn(kPasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
