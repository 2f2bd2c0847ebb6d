/*
 * Casts rays into a small booted world and checks which collider is reported, at what distance,
 * and with which point and normal. The fixture places two unit boxes on the z axis, and the tests
 * add to them, move them or switch them off. Some tests cast right after a change without stepping
 * physics, so they also require queries to see the current state of the scene. Plain geometric
 * cases run from a table; those needing their own objects are separate tests.
 */
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace phys_test;

class RaycastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    // The world must be booted before objects are created in it, so the base set-up comes first.
    PhysicsTest::SetUp();
    // With the default size of 1, this box spans z = 4.5 to 5.5 and the next one 9.5 to 10.5. The
    // distances expected below come from those faces.
    near_ = Box(Make("near", {0, 0, 5}));
    far_ = Box(Make("far", {0, 0, 10}));
  }
  eng::BoxCollider* near_ = nullptr;
  eng::BoxCollider* far_ = nullptr;
};

struct RayCase {
  const char* name;
  glm::vec3 origin, direction;
  float maxDistance;
  const char* hit;  // "" for none
  // Distance and normal are read only when a hit is expected; rows that miss leave them zero.
  float distance;
  glm::vec3 normal;
};
// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of the struct's bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
  *os << c.name;
}

class Rays : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestCollider) {
  const RayCase& c = GetParam();
  eng::RaycastHit hit;
  bool got = eng::Physics::Raycast(c.origin, c.direction, c.maxDistance, hit);
  // Wrapped in std::string so that the text is compared, not the pointers.
  ASSERT_EQ(got, std::string(c.hit) != "");
  if (!got) return;
  EXPECT_EQ(hit.gameObject()->name, c.hit);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // Distance is measured along the unit direction. The row with direction (0, 0, 7) must therefore
  // still report 4.5, not 4.5 / 7.
  glm::vec3 point = c.origin + glm::normalize(c.direction) * c.distance;
  EXPECT_NEAR(glm::length(hit.point - point), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
}

// Each distance runs from the origin to the facing side: backwards from z = 20 to 10.5 is 9.5, and
// from z = 7 to 9.5 is 2.5. TooShort stops at 4.4, just before the face at 4.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rays,
    ::testing::Values(
        RayCase{"Forward", {0, 0, 0}, {0, 0, 1}, 50, "near", 4.5f, {0, 0, -1}},
        RayCase{"Backward", {0, 0, 20}, {0, 0, -1}, 50, "far", 9.5f, {0, 0, 1}},
        RayCase{"UnnormalisedDirection", {0, 0, 0}, {0, 0, 7}, 50, "near", 4.5f, {0, 0, -1}},
        RayCase{"BetweenThem", {0, 0, 7}, {0, 0, 1}, 50, "far", 2.5f, {0, 0, -1}},
        RayCase{"FromAbove", {0, 10, 5}, {0, -1, 0}, 50, "near", 9.5f, {0, 1, 0}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 4.4f, "", 0, {}},
        RayCase{"Past", {0, 0, 0}, {1, 0, 0}, 50, "", 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, TriggersAreSkippedUnlessAsked) {
  // The gate spans z = 1.5 to 2.5, in front of near, so it wins as soon as triggers are included.
  Box(Make("gate", {0, 0, 2}), glm::vec3(1.0f), true);
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
  EXPECT_EQ(hit.gameObject()->name, "near");
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, true));
  EXPECT_EQ(hit.gameObject()->name, "gate");
}

TEST_F(RaycastTest, SwitchedOffCollidersAreNotHitAtOnce) {
  eng::RaycastHit hit;
  // No step runs anywhere in this test: each change must count for the very next ray. Both ways of
  // switching off are covered, the component alone and the whole object.
  near_->SetEnabled(false);
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, far_);
  far_->gameObject().SetActive(false);
  EXPECT_FALSE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  near_->SetEnabled(true);
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, near_);
}

TEST_F(RaycastTest, StaticColliderMovedByGameCodeIsHitWhereItNowIs) {
  // The step lets the world take in the box at its first place; the later moves are followed by no
  // step.
  Steps(1);
  near_->transform().SetPosition({0, 0, 2});
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  // Scaling z by 3 makes the half depth 1.5, so the face moves from z = 1.5 to z = 0.5.
  near_->transform().SetLocalScale({1, 1, 3});  // the box grows towards the ray
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
}

TEST_F(RaycastTest, ChildColliderOfABodyIsTheOneHit) {
  eng::GameObject* boss = Make("boss", {3, 0, 0});
  eng::Rigidbody* rb = Body(boss, true);
  // The head sits two units up with radius 0.5, clear of the ray along y = 0, so only the chest
  // can be hit.
  Sphere(Make("head", {0, 2, 0}, &boss->transform()));
  auto* chest = Box(Make("chest", {0, 0, 0}, &boss->transform()));
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, chest);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, ARayFromInsideATurnedCapsuleLeavesItAndFindsWhatIsBeyond) {
  // A big figure's own body round the ray's origin, turned as a look-at leaves it.
  for (float yaw : {0.0f, 45.0f, 92.0f, 180.0f, 271.0f}) {
    eng::GameObject* figure = Make("figure", {0, 0, 20});
    figure->transform().SetEulerAngles({0, yaw, 0});
    auto* body = figure->AddComponent<eng::CapsuleCollider>();
    // Centred at y = 2 and 4 high, the capsule covers y = 0 to 4, so the ray starting at y = 1
    // begins inside it.
    body->center = {0, 2, 0};
    body->radius = 1.3f;
    body->height = 4.0f;
    eng::GameObject* target = Make("target", {0, 0, 20});
    target->transform().SetPosition(figure->transform().position() +
                                    figure->transform().forward() * 6.0f + glm::vec3(0, 1, 0));
    target->transform().SetRotation(figure->transform().rotation());  // square to the ray
    Box(target);
    Steps(1);
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(figure->transform().position() + glm::vec3(0, 1, 0),
                                      figure->transform().forward(), 50, hit))
        << "yaw " << yaw;
    EXPECT_EQ(hit.gameObject()->name, "target") << "yaw " << yaw;
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f) << "yaw " << yaw;
    eng::Destroy(figure);
    eng::Destroy(target);
    Steps(1);
  }
}

TEST_F(RaycastTest, CharacterIsHitByItsTag) {
  eng::GameObject* runner = Make("runner", {0, 0, 3});
  runner->tag = "Player";
  runner->AddComponent<eng::CharacterController>();
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_TRUE(hit.collider->CompareTag("Player"));
  // The character stands at z = 3, so 2.5 means its default radius is 0.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

}  // namespace
