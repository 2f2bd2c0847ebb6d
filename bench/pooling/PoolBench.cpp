// Handing out pooled pick-up bursts. Every copy is made when the level
// starts; a request only turns the pool's line, places the copy, restarts its
// effect and activates it. The "allocs/request" counter must read 0.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/AllocationCount.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "pooling/PoolFx.h"
#include "pooling/PoolManager.h"

namespace {

// A burst like the game's: one effect on the pooled object.
PoolFx* MakeBurst() {
  eng::GameObject* go = eng::GameObject::Create("Burst");
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->looping = false;
  ps->playOnAwake = false;
  ps->duration = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 30}};
  ps->startLifetime = eng::MinMax(0.3f, 0.7f);
  ps->maxParticles = 40;
  ps->simulationSpace = eng::ParticleSimulationSpace::World;
  return go->AddComponent<PoolFx>();
}

// state.range(0): copies in the pool. range(1): 1 = each copy is put away
// before it comes round again (the activation path), 0 = still showing.
void BM_PoolReuseBurst(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::Engine engine(eng::EngineConfig{});
  const int size = static_cast<int>(state.range(0));
  const bool putAway = state.range(1) != 0;
  PoolManager* manager = eng::GameObject::Create("Pools")->AddComponent<PoolManager>();
  PoolFx* prefab = MakeBurst();
  manager->CreatePool(prefab->gameObject(), size);
  const glm::quat still(1, 0, 0, 0);

  // One round first, as the first pick-ups of a level do.
  for (int i = 0; i < size; ++i) manager->ReuseObject(prefab, {0, 0, float(i)}, still);
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);

  std::int64_t allocations = 0;
  float z = 0;
  for (auto _ : state) {
    z += 1;
    const std::int64_t before = bench::AllocationCount();
    PoolFx* copy = manager->ReuseObject(prefab, {0, 1, z}, still);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(copy);
    if (putAway) copy->Destroy();
  }
  state.counters["allocs/request"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  if (allocations != 0) state.SkipWithError("a pooled request allocated memory");
}
BENCHMARK(BM_PoolReuseBurst)->Args({8, 0})->Args({8, 1});

}  // namespace
