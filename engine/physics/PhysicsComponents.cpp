// The physics components: their calls into the world, and their registration
// for scene files.

#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
// Links the physics components to the world of the running engine. Colliders, bodies and joints
// add themselves to it when built and, where world_ is set, take themselves out when destroyed.
// Velocities, forces and target positions given to a Rigidbody are only stored in its fields here,
// while rays and character moves are passed on to the world at once. The tables at the end name
// the enum values and fields that scene files may give.
PhysicsWorld* RunningWorld() {
  return Engine::HasCurrent() ? &Engine::Current().physics() : nullptr;
}
}  // namespace

// ---- Collider ----

Collider::Collider() {
  // This base constructor runs before the object has become a BoxCollider or any other kind, so
  // KindOf would still answer Unknown here. Add can keep the pointer, but the shape has to be read
  // later.
  if (PhysicsWorld* w = RunningWorld()) w->Add(this);
}

// The derived part is already gone here, so Remove can go by the pointer but not by the shape. A
// collider that never joined a world has nothing to undo.
Collider::~Collider() {
  if (world_) world_->Remove(this);
}

// Looked up afresh on every call, so the answer follows changes in the hierarchy.
Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

// ---- CharacterController ----

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  return world() ? world()->Move(*this, motion) : CollisionFlags::None;
}

// ---- Rigidbody ----

Rigidbody::Rigidbody() {
  if (PhysicsWorld* w = RunningWorld()) w->Add(this);
}

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

// The flag marks that a velocity was given, which the value alone cannot show: setting zero is a
// request too.
void Rigidbody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  angularVelocitySet_ = true;
}

// Each mode keeps its own sum and nothing is converted here, so neither mass nor step length
// matters yet. Two Impulse calls of (0, 3, 0) leave (0, 6, 0) pending.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingAcceleration_ += force;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingVelocity_ += force;
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
  glm::vec3 com = worldCenterOfMass();
  float distance = glm::length(com - position);
  if (radius > 0 && distance > radius) return;
  // Falls off linearly from the true distance: force 500 with radius 10 at distance 4 gives 500 ×
  // 0.6 = 300. A radius of zero or less means full force at any distance.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Only the direction is taken from a centre lowered by upwardsModifier, which tilts the push
  // upwards. With the blast at the origin, the body at (3, 0, 0) and a modifier of 4, it is (0.6,
  // 0.8, 0).
  glm::vec3 dir = com - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
  float len = glm::length(dir);
  // A body right on the lowered centre has no direction of its own and goes straight up, which
  // also avoids dividing by zero.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (force * falloff), mode);
}

// Records the target and leaves the transform alone. Unlike forces, a second call replaces the
// first.
void Rigidbody::MovePosition(const glm::vec3& position) {
  movePosition_ = true;
  movePositionTo_ = position;
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  return world_ ? world_->CenterOfMass(*this) : transform().position();
}

// ---- ConfigurableJoint ----

ConfigurableJoint::ConfigurableJoint() {
  if (PhysicsWorld* w = RunningWorld()) w->Add(this);
}

ConfigurableJoint::~ConfigurableJoint() {
  if (world_) world_->Remove(this);
}

// ---- queries ----

GameObject* RaycastHit::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}
// Null both for an empty hit and for a static collider.
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// Needs a running engine: unlike the constructors, it does not ask HasCurrent first.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, bool hitTriggers) {
  return Engine::Current().physics().Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit) {
  return Raycast(origin, direction, kInfinity, hit);
}

// ---- scene files ----

template <>
struct EnumNames<ConfigurableJointMotion> {
  static constexpr std::pair<const char*, ConfigurableJointMotion> table[] = {
      {"Locked", ConfigurableJointMotion::Locked},
      {"Limited", ConfigurableJointMotion::Limited},
      {"Free", ConfigurableJointMotion::Free}};
};

template <>
struct EnumNames<RigidbodyConstraints> {
  static constexpr bool flags = true;  // files may give any combination as a number
  static constexpr std::pair<const char*, RigidbodyConstraints> table[] = {
      {"None", RigidbodyConstraints::None},
      {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
      {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
      {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
      {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
      {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
      {"FreezePosition", RigidbodyConstraints::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints::FreezeAll}};
};

ENG_COMPONENT(BoxCollider, f("isTrigger", &BoxCollider::isTrigger);
              f("center", &BoxCollider::center); f("size", &BoxCollider::size););
ENG_COMPONENT(SphereCollider, f("isTrigger", &SphereCollider::isTrigger);
              f("center", &SphereCollider::center); f("radius", &SphereCollider::radius););
ENG_COMPONENT(CapsuleCollider, f("isTrigger", &CapsuleCollider::isTrigger);
              f("center", &CapsuleCollider::center); f("radius", &CapsuleCollider::radius);
              f("height", &CapsuleCollider::height); f("direction", &CapsuleCollider::direction););
ENG_COMPONENT(CharacterController, f("center", &CharacterController::center);
              f("radius", &CharacterController::radius); f("height", &CharacterController::height);
              f("skinWidth", &CharacterController::skinWidth);
              f("stepOffset", &CharacterController::stepOffset););
ENG_COMPONENT(Rigidbody, f("mass", &Rigidbody::mass); f("drag", &Rigidbody::drag);
              f("angularDrag", &Rigidbody::angularDrag); f("useGravity", &Rigidbody::useGravity);
              f("isKinematic", &Rigidbody::isKinematic);
              f("constraints", &Rigidbody::constraints););
// autoConfigureConnectedAnchor is on by default and replaces connectedAnchor when a body is
// connected, so a file that places that anchor by hand must also turn it off.
ENG_COMPONENT(ConfigurableJoint, f("connectedBody", &ConfigurableJoint::connectedBody);
              f("anchor", &ConfigurableJoint::anchor);
              f("connectedAnchor", &ConfigurableJoint::connectedAnchor);
              f("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor);
              f("xMotion", &ConfigurableJoint::xMotion); f("yMotion", &ConfigurableJoint::yMotion);
              f("zMotion", &ConfigurableJoint::zMotion);
              f("angularXMotion", &ConfigurableJoint::angularXMotion);
              f("angularYMotion", &ConfigurableJoint::angularYMotion);
              f("angularZMotion", &ConfigurableJoint::angularZMotion);
              f("linearLimit", &ConfigurableJoint::linearLimit);
              f("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
              f("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
              f("angularYLimit", &ConfigurableJoint::angularYLimit);
              f("angularZLimit", &ConfigurableJoint::angularZLimit);
              f("enableCollision", &ConfigurableJoint::enableCollision););

}  // namespace eng
