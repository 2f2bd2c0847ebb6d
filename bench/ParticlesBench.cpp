// Stepping many live effects: the cost of the particle simulation per frame.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Fills a number of effects up to their particle limit, then times stepping them all by one 60th
// of a second. Each effect is set up while its object is inactive and only then switched on. An
// untimed warm-up raises the particle counts first, and the live total turns the timing into
// particles per second.
void BM_ParticleEffectsStep(benchmark::State& state) {
  const int effects = static_cast<int>(state.range(0));
  eng::Engine engine(eng::EngineConfig{});
  std::vector<eng::ParticleSystem*> all;
  for (int i = 0; i < effects; ++i) {
    auto* go = eng::GameObject::Create("fx", engine.scenes.persistentScene());
    go->SetActive(false);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->maxParticles = 200;
    ps->rateOverTime = 400;  // 1 s lifetimes: the effect stays full
    ps->startLifetime = eng::MinMax(0.5f, 1.0f);
    ps->gravityModifier = 1;
    ps->sizeOverLifetime = {1, 0};
    ps->colorOverLifetime.keys = {{0, glm::vec4(1)}, {1, glm::vec4(1, 1, 1, 0)}};
    ps->shape.type = eng::ParticleShapeType::Sphere;
    ps->simulationSpace =
        i % 2 ? eng::ParticleSimulationSpace::World : eng::ParticleSimulationSpace::Local;
    go->SetActive(true);
    all.push_back(ps);
  }
  // 120 steps of 1/60 s make 2 s, twice the longest lifetime, so early particles have already been
  // replaced.
  for (int f = 0; f < 120; ++f)
    for (auto* ps : all) ps->Simulate(1.0f / 60.0f);
  int live = 0;
  for (auto _ : state) {
    for (auto* ps : all) ps->Simulate(1.0f / 60.0f);
    live = 0;
    for (auto* ps : all) live += ps->particleCount();
    benchmark::DoNotOptimize(live);
  }
  state.counters["particles"] = live;
  state.SetItemsProcessed(state.iterations() * live);
}
BENCHMARK(BM_ParticleEffectsStep)->Arg(50);

}  // namespace
