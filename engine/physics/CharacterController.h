#pragma once
// A kinematic, always upright capsule moved by Move(displacement).
//
// It slides along the colliders in its way and stops against them; it never
// moves by itself (callers add their own gravity). Triggers do not block it
// but report it as usual, and it is hit by rays like any collider. Colliders
// on its own object and below it (a character's limbs) neither block it nor
// are pushed by it. Dynamic bodies are pushed out of its way by the physics
// step; they block its own moves.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace eng {

/// Where the last Move touched something: a set of bits, tested with &.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline bool operator&(CollisionFlags a, CollisionFlags b) {
  return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}

class CharacterController : public Collider {
 public:
  glm::vec3 center{
      0.0f};  ///< capsule centre, local (turned with the object, never tilting the capsule)
  float radius = 0.5f;
  float height = 2.0f;      ///< including both round ends
  float skinWidth = 0.08f;  ///< gap kept between the capsule and what it touches
  float stepOffset = 0.3f;  ///< the highest ledge it climbs by moving sideways onto it

  /// Moves by `motion` (world units), sliding along what is in the way.
  /// Does nothing while the controller is switched off.
  CollisionFlags Move(const glm::vec3& motion);
  /// Whether the last Move touched something below.
  bool isGrounded() const { return flags_ & CollisionFlags::Below; }
  CollisionFlags collisionFlags() const { return flags_; }

 private:
  friend class PhysicsWorld;
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace eng
