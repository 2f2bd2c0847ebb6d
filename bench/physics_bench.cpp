// Physics steps of a level-sized track: a ground of many segments, pick-up
// triggers, a kinematic wall of bricks, a few loose bodies, and the runner's
// character mover moved every step.

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds the same kind of track for two measurements: one moves a character and steps the physics
// world, the other casts one fixed ray again and again. Objects are created without naming an
// engine, so each benchmark constructs its engine before building the track. Building happens
// outside the timed loops.
eng::GameObject* At(const char* name, const glm::vec3& p) {
  eng::GameObject* g = eng::GameObject::Create(name);
  g->transform().SetPosition(p);
  return g;
}

// Segments are 4 long and 4 apart, so neighbours touch; their top lies at y = 0, the centre at
// -0.5 plus half the height of 1.
void BuildTrack(int segments) {
  for (int i = 0; i < segments; ++i) {
    float z = 4.0f * static_cast<float>(i);
    At("ground", {0, -0.5f, z})->AddComponent<eng::BoxCollider>()->size = {8, 1, 4};
    auto* pickup =
        At("pickup", {static_cast<float>(i % 5) - 2.0f, 1, z})->AddComponent<eng::SphereCollider>();
    pickup->isTrigger = true;
    pickup->radius = 0.4f;
  }
  // Eight columns by five rows: brick 39 gets column 39 % 8 = 7 and row 39 / 8 = 4, so x = 3.5 and
  // y = 4.5.
  for (int i = 0; i < 40; ++i) {
    eng::GameObject* brick =
        At("brick", {static_cast<float>(i % 8) - 3.5f, 0.5f + static_cast<float>(i / 8), 200});
    brick->AddComponent<eng::BoxCollider>();
    brick->AddComponent<eng::Rigidbody>()->isKinematic = true;
  }
  for (int i = 0; i < 10; ++i) {
    eng::GameObject* crate = At("crate", {static_cast<float>(i) - 5.0f, 0.5f, 20});
    crate->AddComponent<eng::BoxCollider>();
    crate->AddComponent<eng::Rigidbody>();
  }
}

void BM_TrackStepWithRunner(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::Engine engine(eng::EngineConfig{});
  BuildTrack(static_cast<int>(state.range(0)));
  auto* runner = At("runner", {0, 0.1f, 0})->AddComponent<eng::CharacterController>();
  runner->center = {0, 1, 0};
  eng::PhysicsWorld& physics = engine.physics();
  for (auto _ : state) {
    // Velocity times the 0.02 s step: 0.08 down and 0.06 ahead, the downward part pressing the
    // runner onto the ground.
    runner->Move(glm::vec3(0.0f, -4.0f, 3.0f) * 0.02f);
    physics.Step(0.02f);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackStepWithRunner)->Arg(50)->Arg(200);

void BM_Raycast(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::Engine engine(eng::EngineConfig{});
  BuildTrack(static_cast<int>(state.range(0)));
  eng::RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(eng::Physics::Raycast({0, 5, 10}, {0, -1, 0.2f}, 50, hit));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(200);

}  // namespace
