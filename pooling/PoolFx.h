#pragma once
// A pooled effect: each time its copy is handed out, its particle effects
// start over from nothing (stopped with their children, cleared, played).
// One effect, or with `alotOfParticles` a whole list of them.

#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "pooling/PoolObject.h"

class PoolFx : public PoolObject {
 public:
  eng::Ref<eng::ParticleSystem> particle;  ///< the single effect to restart
  /// All effects to restart when `alotOfParticles` is set. When no list is
  /// given at all, every effect on this object and below it is collected; a
  /// list given empty stays empty.
  std::optional<std::vector<eng::Ref<eng::ParticleSystem>>> particles;
  bool alotOfParticles = false;

  void Awake() override;
  void OnObjectReuse() override;

 private:
  // Fills in what was not given; runs once, in Awake or, for a copy that has
  // not been active yet, at its first reuse.
  void FindParticles();
  bool found_ = false;
};
