// Frames with many running tweens: a thousand endless back-and-forth moves.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace {

// Times whole engine frames; objects and tweens are created before the loop, so their set-up stays
// out of the measurement.
void BM_FrameWithMoveTweens(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::Engine engine(eng::EngineConfig{});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    eng::Transform* t = &eng::GameObject::Create("mover")->transform();
    // Each tween lasts a millisecond longer than the one before, 0.5 s up to 1.499 s for 1000
    // objects, which keeps them from all turning round in the same frame.
    eng::Tween::Move(t, {static_cast<float>(i), 1, 5}, 0.5f + 0.001f * static_cast<float>(i))
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  // The fixed step makes every iteration advance the same game time, however fast the machine is.
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithMoveTweens)->Arg(1000);

void BM_FrameWithSequences(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::Engine engine(eng::EngineConfig{});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    eng::Transform* t = &eng::GameObject::Create("patrol")->transform();
    eng::Sequence::Create()
        .Append(eng::Tween::Move(t, {3, 0, 0}, 0.5f))
        .Append(eng::Tween::Move(t, {0, 0, 0}, 0.5f))
        .Join(eng::Tween::RotateBy(t, {0, 180, 0}, 0.5f))
        .SetLoops(-1);
  }
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  // One sequence counts as one item although it holds three tweens, so this rate is per sequence,
  // not per tween.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithSequences)->Arg(1000);

}  // namespace
