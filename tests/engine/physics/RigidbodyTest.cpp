/*
 * Drives bodies through fixed steps of 0.02 seconds and compares their motion with values worked
 * out by hand. The tests cover gravity and constraints, the force modes, explosions, resting
 * contact, transform writes, drag and kinematic pushing. Most of them switch gravity off so that a
 * single effect shows in the velocity or position. A step often runs before the push, so that the
 * body is already in the world when it comes. The last test repeats a whole simulation and
 * compares the results byte for byte.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace phys_test;

class RigidbodyTest : public PhysicsTest {};

struct FallCase {
  const char* name;
  bool kinematic, gravity;
  eng::RigidbodyConstraints constraints;
  // The expected outcome: true for the fall of a free body, false for staying exactly in place.
  bool falls;
};
void PrintTo(const FallCase& c, std::ostream* os) {
  *os << c.name;
}

class Falling : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, OnlyDynamicBodiesWithGravityFall) {
  const FallCase& c = GetParam();
  eng::GameObject* g = Make("body", {0, 10, 0});
  Sphere(g);
  eng::Rigidbody* rb = Body(g, c.kinematic, c.gravity);
  rb->constraints = c.constraints;
  Steps(25);  // half a second: a free fall covers about 1.2 units
  float y = g->transform().position().y;
  if (c.falls) {
    // Distance fallen is half of gravity times time squared, and 0.25 is 0.5 seconds squared. The
    // simulation adds up discrete steps and so lands slightly off the formula, which the tolerance
    // allows for.
    EXPECT_NEAR(y, 10.0f + 0.5f * physics().gravity().y * 0.25f, 0.15f);
    EXPECT_LT(rb->velocity().y, -4.0f);
  } else {
    // Compared without a loose tolerance: a body that must not fall may not drift either.
    EXPECT_FLOAT_EQ(y, 10.0f);
    EXPECT_FLOAT_EQ(rb->velocity().y, 0.0f);
  }
}

// The last two rows belong together: freezing y stops the fall, while freezing x must leave it
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Falling,
    ::testing::Values(
        FallCase{"Dynamic", false, true, eng::RigidbodyConstraints::None, true},
        FallCase{"Kinematic", true, true, eng::RigidbodyConstraints::None, false},
        FallCase{"GravityOff", false, false, eng::RigidbodyConstraints::None, false},
        FallCase{"HeightFrozen", false, true, eng::RigidbodyConstraints::FreezePositionY, false},
        FallCase{"SidewaysFrozen", false, true, eng::RigidbodyConstraints::FreezePositionX, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
  const char* name;
  eng::ForceMode mode;
  float mass;
  float speed;  // after one step of a push of 10 along x
};
void PrintTo(const ForceCase& c, std::ostream* os) {
  *os << c.name;
}

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// For a push of 10 and a step of 0.02, Force gives 10 / mass * 0.02, so mass 4 reaches 0.05.
// Acceleration drops the mass and gives 0.2. Impulse drops the time and gives 10 / 4 = 2.5.
// VelocityChange drops both and gives 10.
TEST_P(Forces, ModesScaleByMassAndStepAsTheyShould) {
  const ForceCase& c = GetParam();
  eng::GameObject* g = Make("body", {0, 0, 0});
  Sphere(g);
  eng::Rigidbody* rb = Body(g, false, false, c.mass);
  Steps(1);
  rb->AddForce({10, 0, 0}, c.mode);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, c.speed, 1e-4f);
  // The step moves the body with the speed it has just gained, so the push already shows in the
  // position: 0.2 * 0.02 = 0.004 for the first row.
  EXPECT_NEAR(g->transform().position().x, c.speed * 0.02f, 1e-5f);
  Steps(1);  // a force lasts one step only
  EXPECT_NEAR(rb->velocity().x, c.speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Forces,
    ::testing::Values(ForceCase{"ForceLight", eng::ForceMode::Force, 1, 0.2f},
                      ForceCase{"ForceHeavy", eng::ForceMode::Force, 4, 0.05f},
                      ForceCase{"AccelerationLight", eng::ForceMode::Acceleration, 1, 0.2f},
                      ForceCase{"AccelerationHeavy", eng::ForceMode::Acceleration, 4, 0.2f},
                      ForceCase{"ImpulseLight", eng::ForceMode::Impulse, 1, 10},
                      ForceCase{"ImpulseHeavy", eng::ForceMode::Impulse, 4, 2.5f},
                      ForceCase{"VelocityChangeHeavy", eng::ForceMode::VelocityChange, 4, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ForcesOnKinematicBodiesAreDropped) {
  eng::GameObject* g = Make("body", {0, 0, 0});
  Sphere(g);
  eng::Rigidbody* rb = Body(g, true);
  // The impulse must be discarded, not kept for later. If it were stored, it would show once the
  // body turns dynamic below.
  rb->AddForce({0, 0, 10}, eng::ForceMode::Impulse);
  Steps(1);
  rb->isKinematic = false;
  // Gravity goes off along with the kinematic flag, otherwise the fall would hide whether the old
  // impulse came back.
  rb->useGravity = false;
  Steps(5);
  EXPECT_EQ(g->transform().position(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, BodyMadeDynamicAndPushedInOneCallIsPushed) {
  eng::GameObject* g = Make("brick", {0, 0, 0});
  Box(g);
  eng::Rigidbody* rb = Body(g, true, false);
  Steps(2);
  // The flag has to change before the push, since forces on kinematic bodies are dropped. No step
  // runs in between, so the change must take effect at once for AddForce. With mass 1 the impulse
  // of 20 becomes a speed of 20.
  rb->isKinematic = false;
  rb->AddForce({0, 0, 20}, eng::ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 20.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionFallsOffWithDistanceAndStopsAtTheRadius) {
  const glm::vec3 centre(0, 0, 0);
  std::vector<eng::Rigidbody*> bodies;
  // Two bodies inside the explosion radius of 5 and one beyond it.
  for (float x : {1.0f, 3.0f, 6.0f}) {
    eng::GameObject* g = Make("brick", {x, 0, 0});
    Box(g, glm::vec3(0.2f));
    bodies.push_back(Body(g, false, false));
  }
  Steps(1);
  for (auto* rb : bodies) rb->AddExplosionForce(10, centre, 5, 0, eng::ForceMode::Impulse);
  Steps(1);
  // The impulse shrinks linearly as 1 - distance / radius: 10 * 0.8 = 8 at distance 1 and 10 * 0.4
  // = 4 at distance 3. Distance is taken to the body's position, not to the near face of its box.
  EXPECT_NEAR(bodies[0]->velocity().x, 10 * (1 - 1 / 5.0f), 1e-3f);
  EXPECT_NEAR(bodies[1]->velocity().x, 10 * (1 - 3 / 5.0f), 1e-3f);
  EXPECT_EQ(bodies[2]->velocity(), glm::vec3(0.0f));
  // With an upwards modifier of 0 the push stays level.
  EXPECT_NEAR(bodies[0]->velocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLifts) {
  eng::GameObject* g = Make("brick", {2, 0, 0});
  Box(g, glm::vec3(0.2f));
  eng::Rigidbody* rb = Body(g, false, false);
  Steps(1);
  rb->AddExplosionForce(10, {0, 0, 0}, 0, 2, eng::ForceMode::Impulse);
  Steps(1);
  // Radius 0: no fall-off. The direction comes from two units below the centre.
  glm::vec3 expected = glm::normalize(glm::vec3(2, 2, 0)) * 10.0f;
  // The direction (2, 2, 0) is at 45 degrees, so x and y each get 10 / sqrt(2), about 7.07.
  EXPECT_NEAR(rb->velocity().x, expected.x, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, expected.y, 1e-3f);
}

TEST_F(RigidbodyTest, BodyLandsOnTheGroundAndRestsThere) {
  Ground(0.0f);
  eng::GameObject* g = Make("crate", {0, 3, 0});
  Box(g);
  eng::Rigidbody* rb = Body(g);
  // Three seconds, enough to fall the 2.5 units to contact and come to rest.
  Steps(150);
  // Half the crate's height above the ground's top at 0.
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(RigidbodyTest, ChildCollidersShapeTheBody) {
  // The only collider hangs one unit below the body's object: it rests on it.
  Ground(0.0f);
  eng::GameObject* root = Make("root", {0, 4, 0});
  // Without rotation the foot stays straight below the root, so the resting height can be read
  // from y alone.
  Body(root)->constraints = eng::RigidbodyConstraints::FreezeRotation;
  Box(Make("foot", {0, -1, 0}, &root->transform()));
  Steps(150);
  // One unit down to the foot's centre plus half its height: 1 + 0.5.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, WritingTheTransformTeleportsADynamicBody) {
  eng::GameObject* g = Make("body", {0, 0, 0});
  Sphere(g);
  eng::Rigidbody* rb = Body(g, false, false);
  rb->SetVelocity({1, 0, 0});
  Steps(10);
  EXPECT_NEAR(g->transform().position().x, 0.2f, 1e-4f);
  // The write must move the simulated body as well; otherwise the next step would carry on from x
  // = 0.2.
  g->transform().SetPosition({50, 0, 0});
  Steps(10);
  // Ten more steps at speed 1 add 0.2 to the new place, so the teleport keeps the velocity.
  EXPECT_NEAR(g->transform().position().x, 50.2f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, ChildBodyKeepsItsOwnMotionWhenItsParentBodyMoves) {
  eng::GameObject* parent = Make("parent", {0, 0, 0});
  Sphere(parent, 0.2f);
  eng::Rigidbody* p = Body(parent, false, false);
  eng::GameObject* child = Make("child", {0, 0, 3}, &parent->transform());
  Sphere(child, 0.2f);
  Body(child, false, false);
  p->SetVelocity({1, 0, 0});
  Steps(50);
  EXPECT_NEAR(parent->transform().position().x, 1.0f, 1e-3f);
  // The child's transform hangs under the parent, yet its world position must not follow the
  // parent's one unit of travel.
  EXPECT_NEAR(glm::length(child->transform().position() - glm::vec3(0, 0, 3)), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SpinningBodyTurnsItsTransform) {
  eng::GameObject* g = Make("wheel", {0, 0, 0});
  Sphere(g);
  eng::Rigidbody* rb = Body(g, false, false);
  // Angular drag is cleared so that the rate holds at 1 and the angle is simply rate times time.
  rb->angularDrag = 0;
  rb->SetAngularVelocity({0, 1, 0});
  Steps(25);  // half a second at one radian per second
  // 0.5 radians is about 28.65 degrees.
  EXPECT_NEAR(g->transform().eulerAngles().y, glm::degrees(0.5f), 0.1f);
  EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByOneOverOnePlusDragPerStep) {
  std::vector<eng::Rigidbody*> bodies;
  for (float drag : {0.0f, 1.0f, 5.0f}) {
    eng::GameObject* g = Make("puck", {0, 0, 0});
    Sphere(g);
    eng::Rigidbody* rb = Body(g, false, false);
    rb->drag = drag;
    rb->SetVelocity({10, 0, 0});
    bodies.push_back(rb);
  }
  Steps(50);
  EXPECT_NEAR(bodies[0]->velocity().x, 10.0f, 1e-4f);
  // The factor per step is 1 / (1 + drag * 0.02): 1 / 1.02 for drag 1 and 1 / 1.1 for drag 5.
  // After 50 steps that leaves about 3.72 and 0.085 of the starting 10.
  EXPECT_NEAR(bodies[1]->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-2f);
  EXPECT_NEAR(bodies[2]->velocity().x, 10.0f * std::pow(1.0f / 1.1f, 50.0f), 1e-2f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByPositionPushesADynamicOne) {
  eng::GameObject* pusher = Make("pusher", {-2, 0, 0});
  Box(pusher);
  eng::Rigidbody* kin = Body(pusher, true);
  eng::GameObject* crate = Make("crate", {0, 0, 0});
  Box(crate);
  Body(crate, false, false);
  for (int i = 1; i <= 50; ++i) {
    // One target per step, 0.05 further each time. The unit boxes touch when the pusher reaches x
    // = -1, at i = 20, and from there on the crate has to give way.
    kin->MovePosition({-2.0f + 0.05f * i, 0, 0});
    Steps(1);
  }
  EXPECT_FLOAT_EQ(pusher->transform().position().x, 0.5f);
  // The pusher's front face ends at x = 1, which puts the crate's centre near 1.5; the bound
  // leaves room for slight overlap.
  EXPECT_GT(crate->transform().position().x, 1.4f);  // kept in front of the pusher
}

// Positions after a heap of tumbling boxes settles, as raw bytes.
std::vector<unsigned char> TumbleBytes() {
  // Each call builds its own world, so nothing carries over from one run to the next.
  test::TestWorld w;
  w.Boot();
  Ground(0.0f);
  std::vector<eng::GameObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    // Offsets, angles and masses vary with the index so that the stack topples and many contacts
    // arise, yet they are computed and so identical in every run.
    eng::GameObject* g = Make("box", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
    g->transform().SetEulerAngles({10.0f * i, 7.0f * i, 0});
    Box(g);
    Body(g, false, true, 1.0f + i % 3);
    boxes.push_back(g);
  }
  for (int i = 0; i < 200; ++i) w.engine().physics().Step(0.02f);
  std::vector<unsigned char> out;
  for (auto* g : boxes) {
    glm::vec3 p = g->transform().position();
    glm::quat q = g->transform().rotation();
    // Raw bytes show a difference in the last bit, which a tolerance would hide. Position and
    // rotation both go in, box by box in creation order.
    const auto* bp = reinterpret_cast<const unsigned char*>(&p);
    const auto* bq = reinterpret_cast<const unsigned char*>(&q);
    out.insert(out.end(), bp, bp + sizeof p);
    out.insert(out.end(), bq, bq + sizeof q);
  }
  return out;
}

// A plain TEST, because TumbleBytes brings its own world; the PhysicsTest fixture would keep a
// second one alive beside it.
TEST(RigidbodyDeterminism, SameSceneGivesTheSameBytes) {
  std::vector<unsigned char> first = TumbleBytes();
  std::vector<unsigned char> second = TumbleBytes();
  EXPECT_EQ(first, second);
}

}  // namespace
