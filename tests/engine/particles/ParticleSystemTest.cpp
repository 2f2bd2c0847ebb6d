/*
 * Drives particle effects and checks what comes out: how many particles live, where they are, how
 * they age and whether the effect plays, emits or is alive. Effects come either from MakeEffect,
 * which hands one over configured but silent, or from scene text loaded by a TestWorld. A test
 * sets the fields, calls Play and then advances time by one of two routes: Step calls Simulate
 * directly on one effect, while Frames runs the whole engine loop. Tables of cases cover emission
 * counts, emitter shapes and the error paths of bad scene fields.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/SceneFile.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::ParticleSystem;
using eng::ParticleSystemStopBehavior;

constexpr float kStep = 1.0f / 64.0f;  // a binary fraction: times add up exactly

// An effect made in code, not yet playing: fields are set before it starts.
ParticleSystem* MakeEffect(const std::string& name = "fx") {
  auto* go = eng::GameObject::Create(name);
  // The object is inactive while the component is added, so playOnAwake is already false when
  // activation comes and the effect waits for Play.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // With no rate, a test gets only the emission it asks for. The 10 s lifetime outlasts the runs
  // of the tests that keep it, so their counts equal what was emitted and not cleared.
  ps->rateOverTime = 0;
  ps->startLifetime = 10;
  ps->startSpeed = 1;
  go->SetActive(true);
  return ps;
}

// Advances one effect by whole steps of 1/64 s, without the frame loop. Adding 0.5 before the cast
// rounds to the nearest step: 0.5 s gives 32 steps, and anything under half a step gives none.
void Step(ParticleSystem* ps, float seconds) {
  for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) ps->Simulate(kStep);
}

// One emission setup, the time to run it and the number of particles that must be live at the end.
// Bursts are written as {time, count}.
struct EmissionCase {
  const char* name;
  bool looping;
  float duration;
  float rate;
  std::vector<eng::ParticleBurst> bursts;
  int maxParticles;
  float seconds;
  int expected;
};

class ParticleEmissionTest : public ::testing::TestWithParam<EmissionCase> {};

// No particle reaches its 10 s lifetime here, so the count is the total emitted, unless
// maxParticles holds it down.
TEST_P(ParticleEmissionTest, EmitsBurstsAndRateWithinLimits) {
  const EmissionCase& c = GetParam();
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->looping = c.looping;
  ps->duration = c.duration;
  ps->rateOverTime = c.rate;
  ps->bursts = c.bursts;
  ps->maxParticles = c.maxParticles;
  ps->Play();
  Step(ps, c.seconds);
  EXPECT_EQ(ps->particleCount(), c.expected);
}

// The two cases around 0.5 s run 31 and 33 steps, one step to either side of the burst. Looping
// for 2.5 s with a duration of 1 starts cycles at 0, 1 and 2 s, so a burst of 10 at time 0 gives
// 30. A burst of 4 placed at the cycle's very end fires at 1 and 2 s and gives 8. The non-looping
// rate of 10 per second emits for 0.5 s only, hence 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"BurstAtStart", false, 1, 0, {{0, 30}}, 100, kStep, 30},
                      EmissionCase{"BurstNotYet", false, 1, 0, {{0.5f, 30}}, 100, 0.5f - kStep, 0},
                      EmissionCase{"BurstOnTime", false, 1, 0, {{0.5f, 30}}, 100, 0.5f + kStep, 30},
                      EmissionCase{"TwoBursts", false, 1, 0, {{0, 10}, {0.25f, 5}}, 100, 0.5f, 15},
                      EmissionCase{"CappedByMaxParticles", false, 1, 0, {{0, 30}}, 20, 0.25f, 20},
                      EmissionCase{"NonLoopingBurstsOnce", false, 1, 0, {{0, 10}}, 100, 2.5f, 10},
                      EmissionCase{"LoopingBurstsEachCycle", true, 1, 0, {{0, 10}}, 100, 2.5f, 30},
                      EmissionCase{"LoopingBurstAtCycleEnd", true, 1, 0, {{1, 4}}, 100, 2.5f, 8},
                      EmissionCase{"RateOverTime", true, 5, 10, {}, 100, 1, 10},
                      EmissionCase{"RateStopsAtDuration", false, 0.5f, 10, {}, 100, 2, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystemTest, ClearAndStopWithClearLeaveNoLiveParticles) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->bursts = {{0, 20}};
  ps->rateOverTime = 8;
  ps->Play();
  Step(ps, 0.5f);
  // The burst of 20 plus 8 per second for 0.5 s, which is 4 more.
  ASSERT_EQ(ps->particleCount(), 24);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());  // it goes on emitting
  Step(ps, 0.5f);
  // Only the rate adds particles now: Clear does not rewind the effect, so the burst at time 0
  // does not fire again.
  EXPECT_EQ(ps->particleCount(), 4);

  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->IsAlive());
  // More time must bring nothing back, neither from the rate of 8 nor from the burst.
  Step(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, StopEmittingLetsLiveParticlesDieByTheirLifetime) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->startLifetime = 1;
  ps->rateOverTime = 20;
  ps->Play();
  Step(ps, 0.5f);
  // 20 per second for 0.5 s; none has reached its 1 s yet.
  ASSERT_EQ(ps->particleCount(), 10);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  Step(ps, 0.25f);  // the oldest is 0.75 s old: all live on, none are added
  EXPECT_EQ(ps->particleCount(), 10);
  // The clock is now 1.125 s after Play. Particles born in roughly the first 0.125 s are past
  // their lifetime, while one born just before Stop is about 0.625 s old.
  Step(ps, 0.375f);  // the oldest have passed their 1 s, the youngest not
  EXPECT_LT(ps->particleCount(), 10);
  EXPECT_GT(ps->particleCount(), 0);
  // At 1.625 s even a particle born at the moment of Stop, 0.5 s, would be 1.125 s old, so none
  // can be left.
  Step(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  // Play again starts emitting from the beginning.
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
  // Checked before any step, so it shows that Play itself resets the clock of a stopped effect.
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

// Through the frame loop: an effect that stopped emitting goes on moving and
// ageing the particles it has, and one with none left rests.
TEST(ParticleSystemTest, FramesMoveTheParticlesOfAStoppedEffectUntilTheyDie) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->startLifetime = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 4}};
  ps->Play();
  w.Frames(2);
  ASSERT_EQ(ps->particleCount(), 4);
  ps->Stop();
  // Age and position are copied by value, because the next frame updates the particles and a
  // reference would not keep the old state to compare with.
  const float age = ps->particles()[0].age;
  const glm::vec3 at = ps->particles()[0].position;
  w.Frames(1);
  ASSERT_EQ(ps->particleCount(), 4);
  EXPECT_GT(ps->particles()[0].age, age);
  EXPECT_NE(ps->particles()[0].position, at);
  // 60 frames are one second of game time, twice the 0.5 s lifetime.
  w.Frames(60);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

// Stop is not called here: the effect ends by itself. After its duration it no longer emits but
// still counts as playing while particles live, unlike after Stop, where isPlaying turns false at
// once.
TEST(ParticleSystemTest, ANonLoopingEffectStopsPlayingWhenItsLastParticleDies) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->looping = false;
  ps->duration = 0.5f;
  ps->startLifetime = 1;
  ps->bursts = {{0, 5}};
  ps->Play();
  // 0.75 s lies between the end of emission at 0.5 s and the death of the burst's particles at 1
  // s.
  Step(ps, 0.75f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  Step(ps, 0.5f);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
}

// Three nested effects and one apart. Both root objects are inactive, so nothing plays at boot. Of
// the nested ones only Sparks, in the middle, has playOnAwake off, which lets a test tell an
// effect's own setting from its parent's.
const char* kFamily = R"({"objects": [
  {"name": "Confetti", "active": false, "components": [
     {"type": "ParticleSystem", "bursts": [{"time": 0, "count": 5}], "rateOverTime": 0}],
   "children": [
     {"name": "Sparks", "components": [{"type": "ParticleSystem", "rateOverTime": 30, "playOnAwake": false}],
      "children": [{"name": "Glow", "components": [{"type": "ParticleSystem", "rateOverTime": 30}]}]}]},
  {"name": "Idle", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";

struct Family {
  ParticleSystem *confetti, *sparks, *glow, *idle;
};

// The pointers are assigned by position, so this relies on the search returning scene order with
// parents before children: Confetti, Sparks, Glow, Idle. The argument true takes in inactive
// objects, which at boot all four are. Reordering or adding effects in kFamily means changing this
// too.
Family FindFamily(test::TestWorld& w) {
  auto all = w.engine().FindObjectsOfType<ParticleSystem>(true);
  EXPECT_EQ(all.size(), 4u);
  return {all[0], all[1], all[2], all[3]};
}

TEST(ParticleSystemTest, PlayOnAwakeStartsTheEffectEachTimeItsObjectIsActivated) {
  test::TestWorld w({kFamily});
  w.Boot();
  Family f = FindFamily(w);
  EXPECT_FALSE(f.confetti->isPlaying());
  f.confetti->gameObject().SetActive(true);
  f.idle->gameObject().SetActive(true);
  EXPECT_TRUE(f.confetti->isPlaying());
  // Glow starts although Sparks, its parent, does not: on activation each effect goes by its own
  // playOnAwake.
  EXPECT_TRUE(f.glow->isPlaying());
  EXPECT_FALSE(f.sparks->isPlaying());
  EXPECT_FALSE(f.idle->isPlaying());
  w.Frames(2);
  EXPECT_EQ(f.confetti->particleCount(), 5);
  EXPECT_EQ(f.idle->particleCount(), 0);

  // Put away, the effect stops and its particles vanish; taken out, it starts over.
  f.confetti->gameObject().SetActive(false);
  EXPECT_FALSE(f.confetti->isPlaying());
  EXPECT_EQ(f.confetti->particleCount(), 0);
  EXPECT_EQ(f.glow->particleCount(), 0);
  f.confetti->gameObject().SetActive(true);
  w.Frames(1);
  // Five and not ten: the old particles are gone, and the burst at time 0 fires again because the
  // effect restarted.
  EXPECT_EQ(f.confetti->particleCount(), 5);
}

TEST(ParticleSystemTest, PlayStopAndClearReachTheChildEffectsWhenAsked) {
  test::TestWorld w({kFamily});
  w.Boot();
  Family f = FindFamily(w);
  f.confetti->gameObject().SetActive(true);
  w.Frames(3);
  f.confetti->Play();  // with children: Sparks too; Confetti plays on, not from the start
  EXPECT_TRUE(f.sparks->isPlaying());
  w.Frames(6);
  // At 30 per second, six frames (0.1 s) are enough time for about three particles.
  ASSERT_GT(f.sparks->particleCount(), 0);
  EXPECT_EQ(f.confetti->particleCount(), 5);
  // Three frames before the second Play and six after it. A restart would have left the clock at
  // 6/60 and fired the burst again.
  EXPECT_NEAR(f.confetti->time(), 9.0f / 60.0f, 1e-4f);

  // The argument false limits the call to Confetti itself; the same holds for Stop(false) below.
  f.confetti->Clear(false);
  EXPECT_EQ(f.confetti->particleCount(), 0);
  EXPECT_GT(f.sparks->particleCount(), 0);

  f.confetti->Stop(false);
  EXPECT_FALSE(f.confetti->isPlaying());
  EXPECT_TRUE(f.sparks->isEmitting());

  // Confetti has already stopped, yet the call must still pass down to Sparks and Glow, which are
  // emitting.
  f.confetti->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  for (ParticleSystem* ps : {f.confetti, f.sparks, f.glow}) {
    EXPECT_FALSE(ps->isEmitting()) << ps->name();
    EXPECT_EQ(ps->particleCount(), 0) << ps->name();
  }
  EXPECT_FALSE(f.confetti->IsAlive());

  f.confetti->Play();
  w.Frames(6);
  f.confetti->Stop();  // with children, particles stay to die out
  EXPECT_FALSE(f.glow->isEmitting());
  EXPECT_GT(f.glow->particleCount(), 0);
  EXPECT_TRUE(f.confetti->IsAlive());
  f.confetti->Clear();
  // Counts are not negative, so a sum of zero means both children were emptied.
  EXPECT_EQ(f.sparks->particleCount() + f.glow->particleCount(), 0);
}

TEST(ParticleSystemTest, SimulationSpeedScalesHowFastParticlesAge) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* normal = MakeEffect("normal");
  ParticleSystem* fast = MakeEffect("fast");
  ParticleSystem* frozen = MakeEffect("frozen");
  // The three effects differ only in simulationSpeed, so any difference in the results comes from
  // it.
  for (ParticleSystem* ps : {normal, fast, frozen}) {
    ps->startLifetime = 1;
    ps->bursts = {{0, 3}};
  }
  fast->simulationSpeed = 2;
  frozen->simulationSpeed = 0;
  for (ParticleSystem* ps : {normal, fast, frozen}) ps->Play();
  w.Frames(15);  // 0.25 s of game time
  ASSERT_EQ(normal->particleCount(), 3);
  ASSERT_EQ(fast->particleCount(), 3);
  EXPECT_NEAR(normal->particles()[0].age, 0.25f, 1e-4f);
  // Twice the speed turns 0.25 s of game time into 0.5 s of age, still under the 1 s lifetime.
  EXPECT_NEAR(fast->particles()[0].age, 0.5f, 1e-4f);
  EXPECT_EQ(frozen->particleCount(), 0);  // frozen before its first burst
  EXPECT_FLOAT_EQ(frozen->time(), 0.0f);
  // 33 frames in all: the normal particles are 0.55 s old, the fast ones 1.1 s and so past their
  // lifetime.
  w.Frames(18);  // 0.55 s
  EXPECT_EQ(normal->particleCount(), 3);
  EXPECT_EQ(fast->particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesGrowFadeAndFallOverTheirLife) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->startLifetime = 1;
  ps->startSize = 2;
  // With no start speed and no radius the particle begins at rest at the effect's origin, so
  // gravity alone moves it.
  ps->startSpeed = 0;
  ps->shape.radius = 0;
  ps->startColor = {1, 0.5f, 1, 1};
  ps->sizeOverLifetime = {1, 0};
  ps->colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {0, 1, 1, 0}}};
  ps->gravityModifier = 1;
  ps->bursts = {{0, 1}};
  ps->Play();
  Step(ps, 0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  // The reference points into the effect's own storage; it is good here because nothing is
  // simulated after it is taken.
  const eng::Particle& p = ps->particles()[0];
  // Half way through its life each curve gives its midpoint, multiplied by the start value: size 2
  // x 0.5 = 1, red 1 x 0.5, alpha 1 x 0.5. Green stays at its start value of 0.5, as its curve is
  // 1 throughout.
  EXPECT_NEAR(p.size, 1.0f, 1e-5f);
  EXPECT_NEAR(p.color.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.y, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.w, 0.5f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  // Free fall for 0.5 s covers about 1.23 units; the loose bound leaves room for the error of
  // stepping.
  EXPECT_LT(p.position.y, -1.0f);
}

// An emitter shape, written in the cases below as type, radius, angle in degrees and box size.
struct ShapeCase {
  const char* name;
  eng::ParticleShape shape;
};

class ParticleShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Start points and directions vary, so 200 particles are checked against the bounds of the shape
// rather than against exact values.
TEST_P(ParticleShapeTest, ParticlesStartInsideTheShapeHeadingTheRightWay) {
  const ShapeCase& c = GetParam();
  test::TestWorld w;
  w.Boot();
  ParticleSystem* ps = MakeEffect();
  ps->shape = c.shape;
  ps->startSpeed = 1;
  ps->bursts = {{0, 200}};
  ps->Play();
  // Simulate is called directly because Step would round so short a time to no steps at all. At
  // speed 1 the particles move a millionth of a unit, far below the tolerances.
  ps->Simulate(1e-6f);  // emitted, barely moved
  ASSERT_EQ(ps->particleCount(), 200);
  const float r = c.shape.radius + 1e-3f;
  // For a unit direction, z is the cosine of its angle to the +z axis, so staying within the angle
  // means z is at least this. For 30 degrees that is about 0.866, less the tolerance.
  const float cosMax = std::cos(glm::radians(c.shape.angle)) - 1e-3f;
  for (const eng::Particle& p : ps->particles()) {
    const glm::vec3 dir = glm::normalize(p.velocity);
    switch (c.shape.type) {
      case eng::ParticleShapeType::Sphere:
      case eng::ParticleShapeType::Hemisphere:
        ASSERT_LE(glm::length(p.position), r);
        // Very near the centre a position has no dependable direction, and at zero length it
        // cannot be normalized.
        if (glm::length(p.position) > 1e-3f) {
          ASSERT_GT(glm::dot(dir, glm::normalize(p.position)), 0.999f);  // outwards
        }
        if (c.shape.type == eng::ParticleShapeType::Hemisphere) {
          ASSERT_GE(dir.z, 0.0f);
        }
        break;
      case eng::ParticleShapeType::Cone:
        ASSERT_LE(glm::length(glm::vec2(p.position.x, p.position.y)), r);
        ASSERT_NEAR(p.position.z, 0.0f, 1e-4f);
        ASSERT_GE(dir.z, cosMax);  // within the opening angle
        break;
      case eng::ParticleShapeType::Box:
        // The box field holds full side lengths centred on the effect, so a side of 4 allows
        // positions from -2 to 2.
        for (int i = 0; i < 3; ++i) ASSERT_LE(std::fabs(p.position[i]), c.shape.box[i] / 2 + 1e-3f);
        ASSERT_NEAR(dir.z, 1.0f, 1e-5f);
        break;
    }
  }
}

// ConeFromAPoint has radius 0, so all its particles must start at the origin and only their
// directions spread.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleShapeTest,
    ::testing::Values(ShapeCase{"Sphere", {eng::ParticleShapeType::Sphere, 2, 0, {1, 1, 1}}},
                      ShapeCase{"Hemisphere",
                                {eng::ParticleShapeType::Hemisphere, 0.5f, 0, {1, 1, 1}}},
                      ShapeCase{"Cone", {eng::ParticleShapeType::Cone, 1, 30, {1, 1, 1}}},
                      ShapeCase{"ConeFromAPoint", {eng::ParticleShapeType::Cone, 0, 10, {1, 1, 1}}},
                      ShapeCase{"Box", {eng::ParticleShapeType::Box, 0, 0, {2, 4, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleSystemTest, LocalParticlesFollowTheEffectWorldParticlesStayBehind) {
  test::TestWorld w;
  w.Boot();
  ParticleSystem* local = MakeEffect("local");
  ParticleSystem* world = MakeEffect("world");
  world->simulationSpace = eng::ParticleSimulationSpace::World;
  for (ParticleSystem* ps : {local, world}) {
    ps->transform().SetEulerAngles({0, 90, 0});  // +z of the effect is world +x
    // A cone with no radius and no angle sends the particle straight along the effect's +z, which
    // makes its path exact.
    ps->shape = {eng::ParticleShapeType::Cone, 0, 0, {1, 1, 1}};
    ps->startSpeed = 4;
    ps->bursts = {{0, 1}};
    ps->Play();
    Step(ps, 0.25f);
    // The effect moves only after the particle has travelled 4 x 0.25 = 1 unit. A local particle
    // is carried up to (1, 10, 0); a world one stays at (1, 0, 0).
    ps->transform().SetPosition({0, 10, 0});
  }
  EXPECT_NEAR(glm::distance(local->WorldPosition(local->particles()[0]), glm::vec3(1, 10, 0)), 0,
              1e-4f);
  EXPECT_NEAR(glm::distance(world->WorldPosition(world->particles()[0]), glm::vec3(1, 0, 0)), 0,
              1e-4f);
  EXPECT_NEAR(glm::distance(world->particles()[0].velocity, glm::vec3(4, 0, 0)), 0, 1e-4f);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndSteadyRunsDoNotReallocate) {
  // Each run gets a fresh world and the same setup, so equal results mean the random values
  // repeat. The storage address is compared while that world still exists.
  auto runOnce = [](std::vector<eng::Particle>& out, const eng::Particle*& storage, bool& moved) {
    test::TestWorld w;
    w.Boot();
    ParticleSystem* ps = MakeEffect();
    ps->maxParticles = 50;
    ps->rateOverTime = 100;
    ps->startLifetime = eng::MinMax(0.2f, 0.6f);
    ps->startSpeed = eng::MinMax(1, 3);
    ps->shape.type = eng::ParticleShapeType::Sphere;
    ps->Play();
    // The warm-up lets the particle storage reach its working size. The 2 s after it keep
    // particles dying and being born, up to the limit of 50, and must not move the storage.
    Step(ps, 0.5f);
    storage = ps->particles().data();
    Step(ps, 2.0f);
    moved = storage != ps->particles().data();
    out = ps->particles();
  };
  std::vector<eng::Particle> a, b;
  const eng::Particle* storage = nullptr;
  // Starts as true so that the check below passes only if the run really set it to false.
  bool moved = true;
  runOnce(a, storage, moved);
  EXPECT_FALSE(moved);
  runOnce(b, storage, moved);
  ASSERT_EQ(a.size(), b.size());
  // Without this, two empty results would compare as equal and prove nothing.
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact equality is meant: the same values taken through the same steps give the same floats.
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
  }
}

TEST(ParticleSystemTest, SceneFieldsAreRead) {
  test::TestWorld w({R"({"objects": [{"name": "Poof", "components": [{"type": "ParticleSystem",
      "duration": 2, "looping": false, "playOnAwake": false, "startLifetime": [0.5, 1.5], "startSpeed": 3,
      "startSize": 0.25, "startColor": "#ff000080", "gravityModifier": 0.5, "rateOverTime": 4,
      "bursts": [{"time": 0.1, "count": 7}], "shape": {"type": "box", "box": [1, 2, 3]},
      "sizeOverLifetime": {"start": 2, "end": 0.5}, "colorOverLifetime": {"keys": [{"t": 0, "color": "#ffffff"}]},
      "simulationSpace": "world", "maxParticles": 12, "simulationSpeed": 1.5}]}]})"});
  w.Boot();
  auto* ps = w.engine().FindObjectOfType<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->looping);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->startLifetime.min, 0.5f);
  EXPECT_EQ(ps->startLifetime.max, 1.5f);
  // The last two hex digits are alpha: 80 is 128, so 128/255.
  EXPECT_EQ(ps->startColor, glm::vec4(1, 0, 0, 128.0f / 255.0f));
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 7);
  EXPECT_EQ(ps->shape.type, eng::ParticleShapeType::Box);
  EXPECT_EQ(ps->shape.box, glm::vec3(1, 2, 3));
  EXPECT_EQ(ps->sizeOverLifetime.end, 0.5f);
  EXPECT_EQ(ps->simulationSpace, eng::ParticleSimulationSpace::World);
  EXPECT_EQ(ps->maxParticles, 12);
  EXPECT_EQ(ps->simulationSpeed, 1.5f);
}

// A faulty field and the path, below the component, that the error must name.
struct BadField {
  const char* name;
  const char* field;  // "key": value
  const char* path;
};

class ParticleFieldErrorTest : public ::testing::TestWithParam<BadField> {};

TEST_P(ParticleFieldErrorTest, NamesTheFileAndThePath) {
  const BadField& c = GetParam();
  test::TestWorld w;
  // The field's text is pasted in after the type, so it must be a complete "key": value pair
  // without a trailing comma.
  w.WriteAsset(
      "scenes/fx.json",
      std::string(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", )") +
          c.field + "}]}]}");
  std::string error = eng::CheckAssetFile(w.assetsDir(), "scenes/fx.json");
  // rfind with position 0 matches only at the start, so this is a prefix test. For UnknownShape
  // the error must begin with "scenes/fx.json: /objects/0/components/0/shape/type: "; the wording
  // after that is left free.
  EXPECT_EQ(error.rfind(std::string("scenes/fx.json: /objects/0/components/0/") + c.path + ": ", 0),
            0u)
      << error;
}

// A missing key is reported at the object that lacks it (bursts/0), a bad value at its own key
// (bursts/0/count), and an unknown key at that key (shape/angel).
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleFieldErrorTest,
    ::testing::Values(
        BadField{"RangeBackwards", R"("startLifetime": [2, 1])", "startLifetime"},
        BadField{"RangeOfThree", R"("startSize": [1, 2, 3])", "startSize"},
        BadField{"UnknownShape", R"("shape": {"type": "donut"})", "shape/type"},
        BadField{"ShapeTypo", R"("shape": {"radius": 1, "angel": 20})", "shape/angel"},
        BadField{"BurstWithoutCount", R"("bursts": [{"time": 0}])", "bursts/0"},
        BadField{"NegativeBurst", R"("bursts": [{"time": 0, "count": -3}])", "bursts/0/count"},
        BadField{"UnknownSpace", R"("simulationSpace": "galaxy")", "simulationSpace"},
        BadField{"SizeCurveTypo", R"("sizeOverLifetime": {"begin": 1})", "sizeOverLifetime/begin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
