// The world looks again only at what changed since it last looked: whatever
// game code did between two steps (moved an object's parent, switched a
// collider or its object back on, changed a collider's measures, made a
// trigger solid) must still reach the next character sweep, the next step's
// trigger reports and the next ray.

#include <cstdint>
#include <functional>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace {

using namespace phys_test;

// A change that turns a collider that is out of the way into one in the way.
// The collider is a 1 x 4 x 4 box on an object "wall" under an object "rig";
// in the way means standing at x = 2, across the path of a runner at the origin
// going +x.
enum class Change {
  ParentMoved,        // the rig stood at z = 20; it moves to z = 0
  ColliderEnabled,    // the collider was switched off
  ObjectActivated,    // the rig was inactive
  Grown,              // the box reached from z = -6 to z = -2; it grows to reach z = 2
  CentreMoved,        // the box's centre was 20 units off along z
  MadeSolid,          // it was a trigger (only for the sweep and the ray)
  ParentTurned,       // the rig was turned 90 degrees about y, the wall at z = -2
  BodyParentMoved,    // the wall is a kinematic body's; the rig stood at z = 20
  BodyPartGrown,      // the wall is a kinematic body's, and grown as in Grown
  BodyPartMoved,      // the wall is a kinematic body's, its centre moved as in CentreMoved
  GrandparentMoved,   // the rig is under an object "base" at z = 20; the base moves to z = 0
  BodyGoneThenMoved,  // the wall is a kinematic body's, the rig at z = 20; the body goes,
                      // then the rig moves
};

struct ChangeCase {
  const char* name;
  Change change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class SeenAfterChange : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // Builds the wall out of the way; `trigger`: the box is a trigger.
  eng::BoxCollider* Wall(bool trigger) {
    rig = Make("rig", {0, 0, 0});
    eng::GameObject* wall = Make("wall", {2, 1, 0}, &rig->transform());
    eng::BoxCollider* box = Box(wall, {1, 4, 4}, trigger);
    switch (GetParam().change) {
      case Change::ParentMoved:
        rig->transform().SetPosition({0, 0, 20});
        break;
      case Change::ColliderEnabled:
        box->SetEnabled(false);
        break;
      case Change::ObjectActivated:
        rig->SetActive(false);
        break;
      case Change::Grown:
        box->center = {0, 0, -4};
        break;
      case Change::CentreMoved:
        box->center = {0, 0, 20};
        break;
      case Change::MadeSolid:
        box->isTrigger = true;
        break;
      case Change::ParentTurned:
        rig->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        break;
      case Change::BodyParentMoved:
        Body(wall, true);
        rig->transform().SetPosition({0, 0, 20});
        break;
      case Change::BodyPartGrown:
        Body(wall, true);
        box->center = {0, 0, -4};
        break;
      case Change::BodyPartMoved:
        Body(wall, true);
        box->center = {0, 0, 20};
        break;
      case Change::GrandparentMoved:
        base = Make("base", {0, 0, 20});
        rig->transform().SetParent(&base->transform(), false);
        break;
      case Change::BodyGoneThenMoved:
        Body(wall, true);
        rig->transform().SetPosition({0, 0, 20});
        break;
    }
    return box;
  }
  void Apply(eng::BoxCollider* box) {
    switch (GetParam().change) {
      case Change::ParentMoved:
        rig->transform().SetPosition({0, 0, 0});
        break;
      case Change::ColliderEnabled:
        box->SetEnabled(true);
        break;
      case Change::ObjectActivated:
        rig->SetActive(true);
        break;
      case Change::Grown:
        box->size = {1, 4, 12};
        break;
      case Change::CentreMoved:
        box->center = {0, 0, 0};
        break;
      case Change::MadeSolid:
        box->isTrigger = false;
        break;
      case Change::ParentTurned:
        rig->transform().SetRotation(glm::quat(1, 0, 0, 0));
        break;
      case Change::BodyParentMoved:
        rig->transform().SetPosition({0, 0, 0});
        break;
      case Change::BodyPartGrown:
        box->size = {1, 4, 12};
        break;
      case Change::BodyPartMoved:
        box->center = {0, 0, 0};
        break;
      case Change::GrandparentMoved:
        base->transform().SetPosition({0, 0, 0});
        break;
      case Change::BodyGoneThenMoved:
        eng::Destroy(box->gameObject().GetComponent<eng::Rigidbody>());
        world.Frames(1);
        rig->transform().SetPosition({0, 0, 0});
        break;
    }
  }
  eng::GameObject* rig = nullptr;
  eng::GameObject* base = nullptr;
};

TEST_P(SeenAfterChange, ByTheNextSweep) {
  eng::GameObject* runner = Make("runner", {0, 0, 0});
  auto* cc = runner->AddComponent<eng::CharacterController>();
  cc->center = {0, 1, 0};
  cc->stepOffset = 0.0f;
  eng::BoxCollider* box = Wall(GetParam().change == Change::MadeSolid);
  Steps(2);
  // Out of the way: the runner passes where the wall will stand, and back.
  cc->Move({3, 0, 0});
  EXPECT_NEAR(runner->transform().position().x, 3.0f, 1e-3f);
  cc->Move({-3, 0, 0});
  Steps(1);
  ASSERT_NEAR(runner->transform().position().x, 0.0f, 1e-3f);

  Apply(box);
  cc->Move({3, 0, 0});
  // Stopped by the wall's near face (x = 1.5) with the capsule's radius and skin.
  EXPECT_LT(runner->transform().position().x, 1.0f);
  EXPECT_TRUE(cc->collisionFlags() & eng::CollisionFlags::Sides);
}

TEST_P(SeenAfterChange, ByTheNextRay) {
  eng::BoxCollider* box = Wall(GetParam().change == Change::MadeSolid);
  Steps(2);
  eng::RaycastHit hit;
  EXPECT_FALSE(eng::Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10.0f, hit, false));
  Steps(1);
  Apply(box);
  ASSERT_TRUE(eng::Physics::Raycast({0, 1, 0}, {1, 0, 0}, 10.0f, hit, false));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_P(SeenAfterChange, ByTheNextStepsTriggers) {
  if (GetParam().change == Change::MadeSolid) GTEST_SKIP() << "a solid wall reports nothing";
  eng::BoxCollider* box = Wall(true);
  auto* log = box->gameObject().AddComponent<TriggerLog>();
  // A kinematic body standing where the zone will be; it never moves.
  eng::GameObject* visitor = Make("visitor", {2, 1, 0});
  Sphere(visitor, 0.5f);
  Body(visitor, true);
  Steps(3);
  EXPECT_TRUE(log->events.empty());
  Apply(box);
  Steps(1);
  EXPECT_EQ(log->events, std::vector<std::string>{"enter visitor"});
}

// The stamp a sync goes by: whatever changes above a transform (a move, a
// turn, a scale, a new parent, a switch) shows in its world revision.
TEST_F(PhysicsTest, AChangeAboveATransformRaisesItsWorldRevision) {
  eng::GameObject* a = Make("a", {0, 0, 0});
  eng::GameObject* b = Make("b", {0, 0, 0}, &a->transform());
  eng::GameObject* c = Make("c", {0, 0, 0}, &b->transform());
  eng::GameObject* x = Make("x", {0, 0, 0});
  const eng::Transform& leaf = c->transform();
  struct Change {
    const char* what;
    std::function<void()> apply;
    const eng::Transform* below;
  };
  const Change changes[] = {
      {"root moved",
       [&] {
         a->transform().SetLocalPosition({1, 0, 0});
       },
       &leaf},
      {"middle turned, then the root moved",
       [&] {
         b->transform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
         a->transform().SetLocalPosition({2, 0, 0});
       },
       &leaf},
      {"root moved again",
       [&] {
         a->transform().SetLocalScale({2, 2, 2});
       },
       &leaf},
      {"put under the leaf", [&] { x->transform().SetParent(&c->transform(), false); },
       &x->transform()},
      {"root moved above the newcomer",
       [&] {
         a->transform().SetLocalPosition({3, 0, 0});
       },
       &x->transform()},
      {"middle switched off", [&] { b->SetActive(false); }, &x->transform()},
      {"component on the root switched", [&] { Box(a)->SetEnabled(false); }, &x->transform()},
  };
  for (const Change& change : changes) {
    const std::uint64_t read = eng::Transform::Clock();
    change.apply();
    EXPECT_GT(change.below->worldRevision(), read) << change.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, SeenAfterChange,
                         ::testing::Values(ChangeCase{"ParentMoved", Change::ParentMoved},
                                           ChangeCase{"ColliderEnabled", Change::ColliderEnabled},
                                           ChangeCase{"ObjectActivated", Change::ObjectActivated},
                                           ChangeCase{"Grown", Change::Grown},
                                           ChangeCase{"CentreMoved", Change::CentreMoved},
                                           ChangeCase{"MadeSolid", Change::MadeSolid},
                                           ChangeCase{"ParentTurned", Change::ParentTurned},
                                           ChangeCase{"BodyParentMoved", Change::BodyParentMoved},
                                           ChangeCase{"BodyPartGrown", Change::BodyPartGrown},
                                           ChangeCase{"BodyPartMoved", Change::BodyPartMoved},
                                           ChangeCase{"GrandparentMoved", Change::GrandparentMoved},
                                           ChangeCase{"BodyGoneThenMoved",
                                                      Change::BodyGoneThenMoved}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
