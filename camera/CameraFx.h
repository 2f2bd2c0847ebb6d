#pragma once
// Effects of the level camera: a confetti burst for scene events. When the
// next level starts loading, the level's effects end at once: the confetti is
// stopped and its particles cleared (not left to fade), and any slow motion
// still running (time-scale tweens) is ended with the time scale back at 1,
// so that none of it leaks into the next level.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"

class GameC;

class CameraFx : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> confettiFx;  ///< the confetti burst

  /// A level starts loading: the confetti goes at once, the game clock runs
  /// at normal speed again.
  void StopFx(int level);
  /// Plays the confetti burst.
  void ConfettiPlay();

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Ref<GameC> game_;
};
