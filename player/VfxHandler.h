#pragma once
// Holds a wind effect frozen until its speed is set.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"

class VfxHandler : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> windFx;  ///< the first effect on this object or below it

  /// Simulation speed ← speed − 1.
  void SetSpeed(float speed);
  void Stop();

  void Start() override;
};
