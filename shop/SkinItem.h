#pragma once
// One skin of the runner: the component on the skin's root object, handing out
// the skin's animation controller, ragdoll and elemental breath effects.

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "player/RagdollHandler.h"

class SkinItem : public eng::Component {
 public:
  eng::Ref<eng::Animator> animator;           ///< on the same object
  eng::Ref<::RagdollHandler> ragdollHandler;  ///< on the same object
  bool isTwoHanded = false;                   ///< the weapon style, descriptive only
  eng::Ref<eng::Transform> rightSwordBuffPosition;
  eng::Ref<eng::Transform> leftSwordBuffPosition;
  // Breath effects, one per element (listed Water first).
  eng::Ref<eng::ParticleSystem> waterBreath, fireBreath, rockBreath, windBreath, cloudBreath,
      lightningBreath, noteBreath, bugBreath, snakeBreath, heartBreath;

  eng::Animator* Animator() const { return animator.get(); }
  ::RagdollHandler* RagdollHandler() const { return ragdollHandler.get(); }
  bool IsTwoHanded() const { return isTwoHanded; }
  eng::Transform* RightSwordBuffPosition() const { return rightSwordBuffPosition.get(); }
  eng::Transform* LeftSwordBuffPosition() const { return leftSwordBuffPosition.get(); }

  /// The breath effect of an element (null outside the ten).
  eng::ParticleSystem* Breath(PowerType power) const;

  /// Fills animator and ragdollHandler from this object when the scene left them empty.
  void Awake() override;
};
