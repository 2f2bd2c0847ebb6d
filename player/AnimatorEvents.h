#pragma once
// The relay that animation clips of the runner and the enemies call at their
// marked moments: each operation raises one of GameC's callbacks, or wins the
// level. No code calls it.

#include "engine/anim/AnimationEventReceiver.h"

class AnimatorEvents : public eng::AnimationEventReceiver {
 public:
  AnimatorEvents();

  void Attack();       ///< the runner's punch lands: OnPlayerAttack
  void AttackOnRun();  ///< a punch while running: AttackOnRun
  void BossAttack();   ///< the enemy's blow lands: OnBossAttack
  void Heavy();        ///< the boss's heavy blow: OnBossHeavy
  void Win();          ///< the stunned boss gives up: LevelEnd(true), once
 private:
  bool won_ = false;
};
