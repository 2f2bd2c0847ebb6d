// The physics components declared in a scene file and driven by the frame loop.

#include "engine/Registry.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

// Collected by the body tagged "Player"; switches itself off.
class TestPickup : public eng::Component {
 public:
  // Counts reports rather than storing a flag, so a second pickup would show up as 2 in the test
  // below.
  int taken = 0;
  void OnTriggerEnter(eng::Collider& other) override {
    // The tag filter comes first, so a collider with another tag neither counts nor switches the
    // coin off.
    if (!other.CompareTag("Player")) return;
    ++taken;
    gameObject().SetActive(false);
  }
};
ENG_COMPONENT(TestPickup);

// Runs forward on its character mover every physics step.
class TestRunForward : public eng::Component {
 public:
  void FixedUpdate() override {
    float dt = eng::GameTime().deltaTime;
    // Move takes a displacement, so the velocity is scaled by the step time. The steady 4 units
    // per second downwards closes the 0.2 starting gap and then keeps the capsule pressed to the
    // ground, which the isGrounded check relies on.
    GetComponent<eng::CharacterController>()->Move(glm::vec3(0.0f, -4.0f, 3.0f) * dt);
  }
};
ENG_COMPONENT(TestRunForward);

// Heights are chosen to be easy to follow. The ground box is 1 high and centred at -0.5, so its
// top is y = 0. The runner's capsule is 1.8 high with its centre at 0.9, so its lowest point is
// the object's own origin. The limb hangs one unit below the root and names it through the "id"
// that "ref" looks up. Component types are given as strings, so renaming a test class means
// editing this text too.
const char* kScene = R"({"objects": [
  {"name": "ground", "tag": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"name": "coin", "position": [0, 1, 3],
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.3}, {"type": "TestPickup"}]},
  {"name": "runner", "tag": "Player", "position": [0, 0.2, 0],
   "components": [{"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8,
                   "skinWidth": 0.05, "stepOffset": 0.2},
                  {"type": "TestRunForward"}]},
  {"name": "root", "id": "root", "position": [5, 5, 0],
   "components": [{"type": "Rigidbody", "isKinematic": true, "mass": 3, "constraints": "FreezeRotation"},
                  {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2}]},
  {"name": "limb", "position": [5, 4, 0],
   "components": [{"type": "Rigidbody", "drag": 0.5},
                  {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [0.3, 0.3, 0.3]},
                  {"type": "ConfigurableJoint", "connectedBody": {"ref": "root"}, "xMotion": "Limited",
                   "linearLimit": 0.1, "angularXMotion": "Locked"}]}
]})";

TEST(PhysicsSceneTest, SceneFileDeclaresThePhysicsComponents) {
  test::TestWorld w({kScene});
  w.Boot();
  eng::Engine& e = w.engine();
  auto* cc = e.FindObjectOfType<eng::CharacterController>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FLOAT_EQ(cc->radius, 0.4f);
  EXPECT_FLOAT_EQ(cc->height, 1.8f);
  EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
  EXPECT_FLOAT_EQ(cc->stepOffset, 0.2f);
  EXPECT_EQ(cc->center, glm::vec3(0, 0.9f, 0));

  auto* joint = e.FindObjectOfType<eng::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  eng::Rigidbody* root = nullptr;
  // The scene holds two bodies, root and limb, so the root has to be picked out by name.
  for (auto* rb : e.FindObjectsOfType<eng::Rigidbody>())
    if (rb->name() == "root") root = rb;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(joint->connectedBody.get(), root);
  EXPECT_EQ(joint->xMotion, eng::ConfigurableJointMotion::Limited);
  EXPECT_EQ(joint->angularXMotion, eng::ConfigurableJointMotion::Locked);
  // The scene does not mention yMotion; this checks the value a joint has when the file leaves it
  // out.
  EXPECT_EQ(joint->yMotion, eng::ConfigurableJointMotion::Locked);
  EXPECT_FLOAT_EQ(joint->linearLimit, 0.1f);
  EXPECT_TRUE(root->isKinematic);
  EXPECT_FLOAT_EQ(root->mass, 3.0f);
  EXPECT_EQ(root->constraints, eng::RigidbodyConstraints::FreezeRotation);
  auto* capsule = root->GetComponent<eng::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction, 2);
  // Fetched before the frames run, while the coin is still active. The pickup only deactivates its
  // object, so the pointer can still be read afterwards.
  auto* coin = e.FindObjectOfType<TestPickup>();
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->GetComponent<eng::SphereCollider>()->isTrigger);

  w.Frames(120);  // two seconds: the runner passes the coin at z = 3
  EXPECT_EQ(coin->taken, 1);
  EXPECT_FALSE(coin->gameObject().activeSelf());
  // 3 units per second for two seconds gives z = 6, so the trigger at z = 3 did not hold the
  // runner up.
  EXPECT_NEAR(cc->transform().position().z, 6.0f, 0.1f);
  EXPECT_TRUE(cc->isGrounded());
  glm::vec3 limb = joint->transform().position();
  // The joint's y motion is locked, so the limb stays at its starting height although gravity
  // pulls on it.
  EXPECT_NEAR(limb.y, 4.0f, 0.05f);
  EXPECT_NEAR(limb.x, 5.0f, 0.01f);
}

TEST(PhysicsSceneTest, InstantiatedCopiesCollideOnTheirOwn) {
  test::TestWorld w({kScene});
  w.Boot();
  eng::GameObject* original = nullptr;
  for (auto* rb : w.engine().FindObjectsOfType<eng::Rigidbody>())
    if (rb->name() == "limb") original = &rb->gameObject();
  ASSERT_NE(original, nullptr);
  eng::GameObject* copy =
      w.engine().Instantiate(*original, glm::vec3(-5, 2, 0), glm::quat(1, 0, 0, 0));
  auto* joint = copy->GetComponent<eng::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  joint->connectedBody = nullptr;  // a loose copy: it drops onto the ground
  w.Frames(120);
  // The box is 0.3 high and centred 0.1 up, so its underside is at 0.1 - 0.15 = -0.05 and the
  // origin rests at 0.05.
  EXPECT_NEAR(copy->transform().position().y, 0.05f, 0.03f);  // its box sits 0.1 above its origin
  // Clearing the copy's connectedBody must leave the original's joint holding.
  EXPECT_NEAR(original->transform().position().y, 4.0f, 0.05f);
}

}  // namespace
