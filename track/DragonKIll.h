#pragma once
// The relay on a finishing dragon: the marked moment of the dragon's strike
// animation calls "Die", which raises DragonKill (the enemy is knocked flying).

#include "engine/anim/AnimationEventReceiver.h"

class DragonKIll : public eng::AnimationEventReceiver {
 public:
  DragonKIll() {
    On("Die", [this] { Die(); });
  }

  void Die();
};
