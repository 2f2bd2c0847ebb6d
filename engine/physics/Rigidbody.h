#pragma once
// A body moved by the physics world.
//
// Its shape is made of the colliders on its object and below it (see
// Collider.h). A dynamic body falls (useGravity), is pushed by forces and
// collisions, and writes its pose back to its transform after every physics
// step; writing its transform from game code teleports it. A kinematic body is
// not moved by physics at all: it follows its transform (or MovePosition) and
// pushes dynamic bodies out of its way.
//
// Forces are collected and applied at the next physics step, to the body as it
// is then: a body made dynamic and pushed in the same call is pushed; forces on
// a kinematic body are dropped.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class PhysicsWorld;

enum class ForceMode {
  Force = 0,           ///< newtons over the step: depends on mass
  Impulse = 1,         ///< an instant push (mass × velocity): depends on mass
  VelocityChange = 2,  ///< an instant change of velocity: ignores mass
  Acceleration = 5,    ///< units per second² over the step: ignores mass
};

/// Axes a body may not move along or turn about (world axes); a set of bits.
enum class RigidbodyConstraints {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
  return (static_cast<int>(set) & static_cast<int>(f)) == static_cast<int>(f);
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;          ///< slows the velocity: per second, about v × drag
  float angularDrag = 0.05f;  ///< the same for turning
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  /// World velocity in units per second, as of the last physics step (or as set).
  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v);
  /// World angular velocity in radians per second.
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& w);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// A push away from `position`: `force` at the centre, falling off linearly
  /// to nothing at `radius` (a radius of 0 pushes fully at any distance). The
  /// direction runs from `position` lowered by `upwardsModifier` to the body's
  /// centre of mass, so a positive modifier lifts the body.
  void AddExplosionForce(float force, const glm::vec3& position, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  /// Moves the body to a world position at the next physics step: a kinematic
  /// body sweeps there (pushing what is in its way), a dynamic one is placed.
  void MovePosition(const glm::vec3& position);

 private:
  friend class PhysicsWorld;
  // World position of the centre of mass (the mean of the body's shapes by volume).
  glm::vec3 worldCenterOfMass() const;
  PhysicsWorld* world_ = nullptr;
  glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
  bool velocitySet_ = false, angularVelocitySet_ = false;
  glm::vec3 pendingForce_{0.0f}, pendingAcceleration_{0.0f}, pendingImpulse_{0.0f},
      pendingVelocity_{0.0f};
  bool movePosition_ = false;
  glm::vec3 movePositionTo_{0.0f};
};

}  // namespace eng
