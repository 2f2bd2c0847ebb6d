// The limp body of a character: what it collects, both switch states, the
// colliders that always stay on, and the pushes.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/RagdollHandler.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds a small character whose numbers are easy to follow: parts of mass 4 and 6, so 10 in
// total, and a joint whose own body must not count as a part. The handler is left out of SetUp,
// because each test chooses the state it wakes in.
class Ragdoll : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    root = eng::GameObject::Create("Character");
    rootBody = root->AddComponent<eng::Rigidbody>();
    root->AddComponent<eng::CapsuleCollider>();  // on the handler's own object: not a body part
    a = Part("Torso", 4.0f, {5, 0, 0});          // apart, so that they never touch
    b = Part("Leg", 6.0f, {-5, 0, 0});
    // The hip joint: a body without a collider, joined to the root when limp.
    eng::GameObject* hip = eng::GameObject::Create("Hip");
    hip->transform().SetParent(&root->transform());
    hip->transform().SetLocalPosition({0, 5, 0});
    hip->AddComponent<eng::Rigidbody>();
    joint = hip->AddComponent<eng::ConfigurableJoint>();
  }

  // Gravity is off for the parts, so any velocity a test reads comes from a push alone.
  eng::Rigidbody* Part(const char* name, float mass, glm::vec3 at) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetParent(&root->transform());
    go->transform().SetLocalPosition(at);
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->mass = mass;
    body->useGravity = false;
    go->AddComponent<eng::BoxCollider>();
    return body;
  }

  /// Adds the handler the way a scene creates it: fields set, then Awake.
  RagdollHandler* AddHandler(bool limp, bool keepTorsoOn) {
    auto h = std::make_unique<RagdollHandler>();
    h->isRagdollEnabled = limp;
    // The list has to be filled before the handler is attached, since waking already switches the
    // colliders.
    if (keepTorsoOn) h->collidersToNotDestroy.emplace_back(a->GetComponent<eng::Collider>());
    // Taken before the move below, which leaves the unique_ptr empty.
    RagdollHandler* raw = h.get();
    root->Attach(std::move(h), true);
    return raw;
  }

  test::TestWorld world;
  eng::GameObject* root = nullptr;
  eng::Rigidbody* rootBody = nullptr;
  eng::Rigidbody* a = nullptr;
  eng::Rigidbody* b = nullptr;
  eng::ConfigurableJoint* joint = nullptr;
};

// The character has four bodies, but only the two below the root that also carry a collider are
// collected. The root's own body and the hip's joint are held separately.
TEST_F(Ragdoll, CollectsTheBodyPartsBelowItsOwnObject) {
  RagdollHandler* h = AddHandler(false, false);
  ASSERT_EQ(h->colliders.size(), 2u);
  EXPECT_EQ(h->colliders[0].get(), a->GetComponent<eng::Collider>());
  EXPECT_EQ(h->colliders[1].get(), b->GetComponent<eng::Collider>());
  ASSERT_EQ(h->rigidbodies.size(), 2u);
  EXPECT_EQ(h->rigidbodies[0].get(), a);
  EXPECT_EQ(h->rigidbodies[1].get(), b);
  EXPECT_FLOAT_EQ(h->totalMass, 10.0f);
  EXPECT_EQ(h->rigid.get(), rootBody);
  EXPECT_EQ(h->configJoint.get(), joint);
  // The root of the limp body is the first part collected, here the torso, and not the character
  // object itself.
  EXPECT_EQ(h->GetRoot(), &a->transform());
}

struct SwitchCase {
  bool createdLimp;  // the state the scene sets
  bool switchTo;     // then EnableRagDoll(switchTo)
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << (c.createdLimp ? "limp" : "animated") << " -> " << (c.switchTo ? "limp" : "animated");
}

// Ragdoll is already a GoogleTest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class RagdollSwitch : public Ragdoll, public ::testing::WithParamInterface<SwitchCase> {};

// Limp means colliders on, bodies not kinematic, gravity on for the character's own body and the
// joint tied to it; animated is the reverse. The torso's collider is the listed exception, while
// its body still switches like the others.
TEST_P(RagdollSwitch, EveryPartFollowsAndTheKeptColliderStaysOn) {
  const SwitchCase c = GetParam();
  RagdollHandler* h = AddHandler(c.createdLimp, true);
  h->EnableRagDoll(c.switchTo);
  const bool e = c.switchTo;
  EXPECT_EQ(h->isRagdollEnabled, e);
  EXPECT_TRUE(a->GetComponent<eng::Collider>()->enabled());  // kept on in both states
  EXPECT_EQ(b->GetComponent<eng::Collider>()->enabled(), e);
  EXPECT_EQ(a->isKinematic, !e);
  EXPECT_EQ(b->isKinematic, !e);
  EXPECT_EQ(rootBody->isKinematic, !e);
  EXPECT_EQ(rootBody->useGravity, e);
  EXPECT_EQ(joint->connectedBody.get(), e ? rootBody : nullptr);
}

// Covers all four pairs of states, including the two where the call asks for the state already set
// and must leave everything consistent.
INSTANTIATE_TEST_SUITE_P(Table, RagdollSwitch,
                         ::testing::Values(SwitchCase{false, false}, SwitchCase{false, true},
                                           SwitchCase{true, false}, SwitchCase{true, true}),
                         test::PrintedName());

// No call to EnableRagDoll is made, so what is seen here comes from waking alone. The torso is not
// on the kept list this time, so its collider goes off too.
TEST_F(Ragdoll, TheSceneStateIsAppliedWhenCreated) {
  AddHandler(false, false);
  EXPECT_FALSE(a->GetComponent<eng::Collider>()->enabled());
  EXPECT_TRUE(a->isKinematic);
  EXPECT_TRUE(rootBody->isKinematic);
  EXPECT_EQ(joint->connectedBody.get(), nullptr);
}

// The given force is multiplied by the mass of the whole body, 10 * 10 = 100, but lands on the
// first part only. The torso therefore gains 100 / 4 = 25 and the leg nothing.
TEST_F(Ragdoll, AddForceIsScaledByTheTotalMass) {
  RagdollHandler* h = AddHandler(true, false);
  h->AddForce({0, 0, 10});  // an impulse of (0, 0, 100) on the torso of mass 4
  eng::Current().physics().Step(0.02f);
  EXPECT_NEAR(a->velocity().z, 25.0f, 1e-3f);
  EXPECT_NEAR(b->velocity().z, 0.0f, 1e-4f);
}

// The force is split by the number of parts and not by their mass, so the lighter torso ends up
// faster: 6 / 4 = 1.5 against 6 / 6 = 1.
TEST_F(Ragdoll, AllBonesShareTheForceEvenly) {
  RagdollHandler* h = AddHandler(true, false);
  h->AllBonesAddforce({0, 0, 12});  // 6 each
  eng::Current().physics().Step(0.02f);
  EXPECT_NEAR(a->velocity().z, 1.5f, 1e-3f);
  EXPECT_NEAR(b->velocity().z, 1.0f, 1e-3f);
  EXPECT_FALSE(h->IsRagdollAsleep());
  // Takes effect at once: the velocity is exactly zero without another physics step.
  h->ForceStop();
  EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(h->IsRagdollAsleep());
}

TEST_F(Ragdoll, AKinematicRagdollTakesNoPush) {
  RagdollHandler* h = AddHandler(false, false);
  // The same push gives the limp torso a speed of 25 in the test of AddForce, so zero here is due
  // to the kinematic state.
  h->AddForce({0, 0, 10});
  eng::Current().physics().Step(0.02f);
  EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
}

// With no parts the count and the total mass are both 0, so sharing a force or taking the first
// part needs a guard. The helpers must return quietly, and a body without parts counts as asleep.
TEST(RagdollWithoutParts, EveryHelperDoesNothing) {
  test::TestWorld world;
  world.Boot();
  eng::GameObject* go = eng::GameObject::Create("Empty");
  eng::Rigidbody* body = go->AddComponent<eng::Rigidbody>();
  body->useGravity = false;
  RagdollHandler* h = go->AddComponent<RagdollHandler>();
  EXPECT_TRUE(h->colliders.empty());
  EXPECT_FLOAT_EQ(h->totalMass, 0.0f);
  h->EnableRagDoll(true);
  h->AddForce({0, 0, 10});
  h->AllBonesAddforce({0, 0, 10});
  h->ForceStop();
  h->StopGradually();
  EXPECT_TRUE(h->IsRagdollAsleep());
  EXPECT_EQ(h->GetRoot(), nullptr);
  eng::Current().physics().Step(0.02f);
  // Going limp turns gravity on for this body even though it was switched off above, so only the z
  // axis can show whether a push got through.
  EXPECT_EQ(body->velocity().z, 0.0f);  // it only falls, now that it is limp
}

}  // namespace
