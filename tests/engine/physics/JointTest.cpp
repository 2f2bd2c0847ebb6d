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

TEST_F(JointTest, AKinematicPairJoinedWhileTheRootWalksHoldsOnceTheLimbGoesLimp) {
  // Both animated and joined: nothing is solved while neither is dynamic, yet
  // the joint still holds the limb where it hangs now once it drops.
  eng::Rigidbody* limbBody = limb->GetComponent<eng::Rigidbody>();
  limbBody->isKinematic = true;
  joint->connectedBody = rootBody;
  for (int i = 1; i <= 20; ++i) {
    root->transform().SetPosition({0, 5, 0.25f * static_cast<float>(i)});
    limb->transform().SetPosition({0, 4, 0.25f * static_cast<float>(i)});
    Steps(1);
  }
  limbBody->isKinematic = false;
  Steps(50);
  EXPECT_NEAR(limb->transform().position().z, 5.0f, 0.05f);
  EXPECT_NEAR(LimbY(), 4.0f, 0.05f);
  // And the root, walking on, drags it along.
  for (int i = 1; i <= 20; ++i) {
    root->transform().SetPosition({0, 5, 5.0f + 0.05f * static_cast<float>(i)});
    Steps(1);
  }
  Steps(50);
  EXPECT_NEAR(limb->transform().position().z, 6.0f, 0.05f);
}

TEST(RagdollJointTest, LimbsBelowTheRootGoLimpWithIt) {
  // The usual ragdoll: limbs are child objects of the character's root, kinematic
  // and without colliders while animated, then all dynamic and joined.
  test::TestWorld w;
  w.Boot();
  Ground(0.0f);
  eng::GameObject* root = Make("root", {0, 3, 0});
  eng::Rigidbody* rootBody = Body(root, true, false);
  Box(root, glm::vec3(0.5f));
  std::vector<eng::GameObject*> limbs;
  std::vector<eng::Collider*> limbColliders;
  for (float x : {-0.6f, 0.6f}) {
    eng::GameObject* limb = Make("limb", {x, -0.6f, 0}, &root->transform());
    limbColliders.push_back(Box(limb, glm::vec3(0.3f)));
    limbColliders.back()->SetEnabled(false);
    Body(limb, true);
    limb->AddComponent<eng::ConfigurableJoint>();
    limbs.push_back(limb);
  }
  for (int i = 0; i < 10; ++i) w.engine().physics().Step(0.02f);
  root->transform().SetPosition({0, 3, 5});  // the animated character walks on
  for (int i = 0; i < 10; ++i) w.engine().physics().Step(0.02f);
  EXPECT_NEAR(glm::length(limbs[0]->transform().position() - glm::vec3(-0.6f, 2.4f, 5)), 0.0f,
              1e-4f);

  for (std::size_t i = 0; i < limbs.size(); ++i) {
    limbColliders[i]->SetEnabled(true);
    limbs[i]->GetComponent<eng::Rigidbody>()->isKinematic = false;
    limbs[i]->GetComponent<eng::ConfigurableJoint>()->connectedBody = rootBody;
  }
  rootBody->isKinematic = false;
  rootBody->useGravity = true;
  for (int i = 0; i < 150; ++i) w.engine().physics().Step(0.02f);
  for (auto* limb : limbs) {
    glm::vec3 gap = limb->transform().position() - root->transform().position();
    EXPECT_NEAR(glm::length(gap), glm::length(glm::vec3(0.6f, 0.6f, 0)), 0.05f);
    EXPECT_GT(limb->transform().position().y, 0.1f);  // lying on the ground, not through it
    EXPECT_LT(limb->transform().position().y, 1.2f);
  }
  EXPECT_NEAR(root->transform().position().z, 5.0f, 1.0f);  // it may tip over
}

}  // namespace
