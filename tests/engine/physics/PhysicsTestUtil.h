#pragma once
// Building blocks for the physics tests: objects with colliders and bodies,
// a trigger recorder, and stepping the physics world by hand.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace phys_test {

/// Writes "enter <other>" / "exit <other>" for every trigger report its object gets.
class TriggerLog : public eng::Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(eng::Collider& other) override { events.push_back("enter " + other.name()); }
  void OnTriggerExit(eng::Collider& other) override { events.push_back("exit " + other.name()); }
};

inline eng::GameObject* Make(const std::string& name, const glm::vec3& pos,
                             eng::Transform* parent = nullptr) {
  eng::GameObject* g = eng::GameObject::Create(name);
  if (parent) g->transform().SetParent(parent, false);
  g->transform().SetLocalPosition(pos);
  return g;
}

inline eng::BoxCollider* Box(eng::GameObject* g, const glm::vec3& size = glm::vec3(1.0f),
                             bool trigger = false) {
  auto* b = g->AddComponent<eng::BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return b;
}

inline eng::SphereCollider* Sphere(eng::GameObject* g, float radius = 0.5f, bool trigger = false) {
  auto* s = g->AddComponent<eng::SphereCollider>();
  s->radius = radius;
  s->isTrigger = trigger;
  return s;
}

inline eng::Rigidbody* Body(eng::GameObject* g, bool kinematic = false, bool gravity = true,
                            float mass = 1.0f) {
  auto* rb = g->AddComponent<eng::Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = gravity;
  rb->mass = mass;
  return rb;
}

/// A static ground slab whose top is at y = `top`.
inline eng::GameObject* Ground(float top = 0.0f, const std::string& name = "ground") {
  eng::GameObject* g = Make(name, {0.0f, top - 0.5f, 0.0f});
  g->tag = "Ground";
  Box(g, {100.0f, 1.0f, 100.0f});
  return g;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.Boot(); }
  eng::PhysicsWorld& physics() { return world.engine().physics(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) physics().Step(0.02f);
  }
  test::TestWorld world;
};

}  // namespace phys_test
