#pragma once
// A joint between the Rigidbody on its own object and `connectedBody`.
//
// Each of the six axes (three of moving, three of turning, in the joint's own
// body's local axes) is Locked, Limited or Free. The default holds the two
// bodies together at the anchor and lets them turn freely (a ball joint).
// `connectedBody` may be set and cleared at any time: with none, the joint
// holds nothing and its body moves on its own.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0.0f};           ///< local point on this object's body
  glm::vec3 connectedAnchor{0.0f};  ///< local point on the connected body
  /// When on, connecting a body sets `connectedAnchor` (and the joint's rest
  /// turn) to where the two bodies stand at that moment.
  bool autoConfigureConnectedAnchor = true;
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  float linearLimit = 0.0f;        ///< units either way, for Limited moving axes
  float lowAngularXLimit = 0.0f;   ///< degrees, for a Limited x turn
  float highAngularXLimit = 0.0f;  ///< degrees
  float angularYLimit = 0.0f;      ///< degrees either way
  float angularZLimit = 0.0f;      ///< degrees either way
  bool enableCollision = false;    ///< whether the two joined bodies collide

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  int configuredFor_ = 0;  // instance id of the body the anchor was set for
  glm::quat connectedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
