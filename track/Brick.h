#pragma once
// A loose brick of a multiplier wall: the flying enemy knocks it forward,
// whether or not its wall has burst.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"

class Brick : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> rb;  ///< its own body

  static constexpr float KnockImpulse = 20.0f;  ///< along the world's forward axis

  void Awake() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
