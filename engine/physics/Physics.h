#pragma once
// Queries on the physics world of the running engine.

#include <limits>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;  ///< the collider hit (on the object hit)
  glm::vec3 point{0.0f};         ///< world point of the hit
  glm::vec3 normal{0.0f};        ///< surface normal there, unit length
  float distance = 0.0f;         ///< from the ray's origin

  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;  ///< the body the collider is part of, if any
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Casts a ray from `origin` along `direction` (any length but zero) up to
/// `maxDistance`; true with the nearest collider hit in `hit`. Triggers are
/// skipped unless `hitTriggers`; colliders the ray starts inside are not hit.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             RaycastHit& hit, bool hitTriggers = false);
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit);

}  // namespace Physics

}  // namespace eng
