#pragma once
// The physics world of one engine run (Bullet underneath; nothing of it shows
// here). The frame loop calls Step(fixedDeltaTime) right after every
// component's FixedUpdate. The physics components (Collider.h, Rigidbody.h,
// ConfigurableJoint.h, CharacterController.h) register themselves here; game
// code uses them and Physics.h rather than this class.

#include <memory>

#include <glm/glm.hpp>

namespace eng {

class CharacterController;
class Collider;
class ConfigurableJoint;
class Rigidbody;
struct RaycastHit;
enum class CollisionFlags : int;

class PhysicsWorld {
 public:
  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  /// Takes over what game code changed in the scene, advances the simulation
  /// by `dt` seconds, writes dynamic bodies back to their transforms and
  /// reports trigger contacts.
  void Step(float dt);

  /// The pull on bodies that use gravity: 9.81 units per second² downwards.
  glm::vec3 gravity() const;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, bool hitTriggers);

  // Used by the physics components.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void Add(ConfigurableJoint* j);
  void Remove(ConfigurableJoint* j);
  CollisionFlags Move(CharacterController& cc, const glm::vec3& motion);
  glm::vec3 CenterOfMass(const Rigidbody& rb) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
