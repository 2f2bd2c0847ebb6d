#pragma once
// Switches a character (a runner skin, a swamp demon, a boss) between its
// animated body and a physical ragdoll, and pushes the ragdoll.
//
// Sits on the character's root. When created it collects every collider below
// its own object (in hierarchy order) with the body it belongs to, adds the
// bodies' masses up, and applies the state set in the scene. Animated, the
// body parts are kinematic and their colliders off; limp, they are dynamic and
// the root's body hangs on the first joint below it. The colliders listed in
// collidersToNotDestroy stay on in both states.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"

class RagdollHandler : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Collider>> colliders;  ///< body-part colliders, collected when created
  std::vector<eng::Ref<eng::Rigidbody>> rigidbodies;  ///< colliders[i]'s body at the same index
  std::vector<eng::Ref<eng::Collider>> collidersToNotDestroy;  ///< on whatever the state
  eng::Ref<eng::Rigidbody> rigid;                              ///< the body on this object
  eng::Ref<eng::ConfigurableJoint> configJoint;  ///< first joint on this object or below it
  bool isRagdollEnabled = false;                 ///< current state; applied when created
  float totalMass = 0.0f;                        ///< sum of the masses of `rigidbodies`

  /// Limp (true) or animated (false).
  void EnableRagDoll(bool isRagdollEnabled);
  /// An impulse of force × totalMass on the first collider's body.
  void AddForce(const glm::vec3& force);
  /// An impulse of force ÷ (number of bodies) on every body.
  void AllBonesAddforce(const glm::vec3& force);
  /// True when the first collider's body moves at 0.5 units per second or slower.
  bool IsRagdollAsleep() const;
  /// Stops the root's body and the first collider's body.
  void ForceStop();
  /// The first collider's transform (null without colliders).
  eng::Transform* GetRoot() const;
  void StopGradually() {}

  void Awake() override;

 private:
  eng::Rigidbody* FirstBody() const;
};
