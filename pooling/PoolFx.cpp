/*
 * Restarts a pooled copy's particle effects on each reuse, after the base class has reset its
 * put-away flag.
 */
#include "pooling/PoolFx.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENG_COMPONENT(PoolFx, f("destroyActivated", &PoolFx::destroyActivated);
              f("poolParent", &PoolFx::poolParent); f("particle", &PoolFx::particle);
              f("particles", &PoolFx::particles); f("alotOfParticles", &PoolFx::alotOfParticles););

namespace {

void Restart(eng::ParticleSystem* effect) {
  if (!effect) return;
  // Clearing also removes particles still alive from the last use, so a copy taken back in
  // mid-effect does not show them at its new place.
  effect->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
  effect->Play(true);
}

}  // namespace

void PoolFx::Awake() {
  FindParticles();
}

void PoolFx::FindParticles() {
  if (found_) return;
  // Set before the search, so a search that finds nothing is not repeated at every reuse.
  found_ = true;
  if (alotOfParticles && !particles) {
    auto& list = particles.emplace();
    for (eng::ParticleSystem* ps : gameObject().GetComponentsInChildren<eng::ParticleSystem>(true))
      list.emplace_back(ps);
  } else if (!particle) {
    particle = GetComponent<eng::ParticleSystem>();
  }
}

void PoolFx::OnObjectReuse() {
  FindParticles();
  PoolObject::OnObjectReuse();
  if (alotOfParticles) {
    if (particles)
      for (const auto& ps : *particles) Restart(ps.get());
  } else {
    Restart(particle.get());
  }
}
