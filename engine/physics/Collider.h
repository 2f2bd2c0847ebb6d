#pragma once
// Colliders: the shapes the physics world knows.
//
// A collider belongs to the nearest Rigidbody on its own object or above it in
// the hierarchy (several colliders of one body make one compound shape); a
// collider without one is static. Static and kinematic colliders follow their
// transforms: whatever game code did to them (tweens, direct writes) is taken
// over before every physics step and before every query.
//
// A trigger collider blocks nothing. When another collider starts to overlap
// it, OnTriggerEnter(other) runs once on the active components of both objects
// (and of the objects carrying their Rigidbodies, where those differ); when
// they part, OnTriggerExit(other). Reports come after the physics step, sorted
// by the two colliders' instance ids, leaves before enters. A pair reports only
// when one side is moved by the physics world or the game through it (a
// Rigidbody, kinematic or not, or a CharacterController): two static colliders
// never report. A collider that is switched off or destroyed while inside a
// trigger leaves it silently (no OnTriggerExit); switched on again inside, it
// enters again.
//
// Switching a collider off (SetEnabled(false), or deactivating its object)
// takes it out of the world: rays and movers ignore it at once.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;

  /// The body this collider is part of: the nearest Rigidbody on its object or
  /// an ancestor; null for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
};

/// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

/// A sphere; its radius is scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

/// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z); `height`
/// includes both round ends.
class CapsuleCollider : public Collider {
 public:
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace eng
