#pragma once
// The gate at the end of the run track, with the runner's fight position and
// the camera points of the finish. The first time the runner's body enters it
// it raises OnStartFight and sends the runner to its fight position; it stays
// shut for the rest of the level, and a dead runner does not open it.

#include "track/FinishPoints.h"

class FinishTrigger : public FinishPoints {
 public:
  bool triggered = false;  ///< set on the first contact with the runner

  void OnTriggerEnter(eng::Collider& other) override;
};
