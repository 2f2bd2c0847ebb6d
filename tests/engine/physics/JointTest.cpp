#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace phys_test;

class JointTest : public PhysicsTest {
 protected:
  // A kinematic root at y = 5 and a dynamic limb hanging one unit below it.
  void SetUp() override {
    PhysicsTest::SetUp();
    root = Make("root", {0, 5, 0});
    Sphere(root, 0.2f);
    rootBody = Body(root, true);
    limb = Make("limb", {0, 4, 0});
    Box(limb, glm::vec3(0.3f));
    Body(limb);
    joint = limb->AddComponent<eng::ConfigurableJoint>();
  }
  float LimbY() const { return limb->transform().position().y; }
  eng::GameObject* root = nullptr;
  eng::GameObject* limb = nullptr;
  eng::Rigidbody* rootBody = nullptr;
  eng::ConfigurableJoint* joint = nullptr;
};

TEST_F(JointTest, ConnectedLimbHangsAndFallsOnceCleared) {
  joint->connectedBody = rootBody;
  Steps(50);
  EXPECT_NEAR(LimbY(), 4.0f, 0.02f);
  joint->connectedBody = nullptr;
  Steps(25);
  EXPECT_NEAR(LimbY(), 4.0f - 0.5f * 9.81f * 0.25f, 0.15f);
}

TEST_F(JointTest, ConnectingAtRunTimeHoldsTheLimbWhereItIsThen) {
  Steps(10);  // falling freely
  float at = LimbY();
  EXPECT_LT(at, 3.9f);
  joint->connectedBody = rootBody;
  Steps(1);
  float held = LimbY();
  Steps(50);
  EXPECT_NEAR(LimbY(), held, 0.05f);
  EXPECT_NEAR(joint->connectedAnchor.y, at - 5.0f, 0.05f);  // measured from the root
}

TEST_F(JointTest, JoinedBodiesFallTogether) {
  // A ragdoll switching on: the root becomes dynamic too and both drop as one.
  Ground(0.0f);
  joint->connectedBody = rootBody;
  Steps(5);
  rootBody->isKinematic = false;
  Steps(150);
  glm::vec3 gap = root->transform().position() - limb->transform().position();
  EXPECT_NEAR(glm::length(gap), 1.0f, 0.05f);
  EXPECT_LT(root->transform().position().y, 1.5f);
}

TEST_F(JointTest, DestroyingTheConnectedBodyFreesTheLimb) {
  joint->connectedBody = rootBody;
  Steps(10);
  eng::Destroy(root);
  world.Frames(1);
  EXPECT_FALSE(joint->connectedBody);
  Steps(25);
  EXPECT_LT(LimbY(), 3.0f);
}

}  // namespace
