#pragma once
// The one-punch finishing move with its slow-motion fade, driven from the
// marked moments of animation clips (OnePunch, FadeOut, FadeIn, ResetTime).

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/particles/ParticleSystem.h"

class PlayerAttack : public eng::AnimationEventReceiver {
 public:
  eng::Ref<eng::GameObject> fadeIn;       ///< the screen fade, with its own animation controller
  eng::Ref<eng::GameObject> boss;         ///< the enemy
  eng::Ref<eng::ParticleSystem> punchFx;  ///< the finishing punch

  static constexpr float SlowTimeScale = 0.25f;
  static constexpr float FadeInDelay = 0.2f;  ///< game seconds, at the slowed rate

  PlayerAttack();

  /// Knocks the enemy out and plays the punch.
  void OnePunch();
  /// Slows the game to a quarter, shows the fade and fades back in 0.2 s later.
  void FadeOut();
  void FadeIn();
  void ResetTime();

  void Start() override;
};
