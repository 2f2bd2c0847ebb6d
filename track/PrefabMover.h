#pragma once
// The floating elemental power-up: it bobs up and down above the track and,
// when the runner's body touches it, raises OnPowerupPickup with its element,
// gives a light haptic pulse and disappears. A taken (inactive) power-up
// ignores every further contact, so it gives its element once.

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/tween/Ease.h"

class PrefabMover : public eng::Component {
 public:
  float upDistance = 1.0f;   ///< height of the bobbing above the start, world units
  float upDownSpeed = 1.0f;  ///< seconds of one way (up, or down)
  eng::Ease easeType = eng::Ease::InOutSine;
  PowerType powerType = PowerType::Fire;
  float upperPosition = 0.0f;  ///< world y of the top of the bobbing

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
