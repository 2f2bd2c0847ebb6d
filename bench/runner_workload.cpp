// runner_workload: a fixed runner-game simulation, built the way the game
// builds its levels (scene objects, colliders, a character mover, mesh
// renderers and behaviour components) and run through the engine's own frame
// loop, one physics step per frame. Nothing is drawn.
//
// The world (metres and seconds, +y up, the runner runs along +z):
//   track     60 static boxes 6 x 1 x 10, box i centred at (0, -0.5, 5 + 10 i)
//   runner    a character capsule, radius 0.5, 2 tall, starting at (0, 1, 2);
//             every step it moves by v * dt with v = (4 cos 2t, -4, 24), t the
//             time since the lap began; at z >= 598 it is put back at the start
//             and every pick-up shows again (a lap is 1242 steps)
//   pick-ups  300 trigger boxes 1 x 1 x 1 on the runner's path, centre z from
//             15 to 583.1, x = 2 sin(2 (z - 2) / 24), y = 1; entering a shown
//             one counts it and hides it (it stays in the physics world)
//   hazards   40 objects without collision, spun about +y at 2 rad/s every frame
//   visuals   every platform, pick-up, hazard and the runner carry a mesh renderer
//
// 20000 steps enter 4826 pick-ups (16 laps of 300, and 26 of the 17th).
//
//   runner_workload [--steps N] [--triggers N] [--warmup N] [--no-meshes]
// The last line reads
//   triggers=N us_per_frame=X steady_us_per_frame=Y peak_rss_kb=Z
// where steady leaves out the first 1000 steps (--warmup).

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/System.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kLapEndZ = 598.0f;
const glm::vec3 kStart{0.0f, 1.0f, 2.0f};

struct Counters {
  long hits = 0;
  int laps = 0;
  int lapStep = 0;
  long onFloorSteps = 0;
};

// A pick-up: counted once a lap, when the runner enters it while it shows.
class Pickup : public eng::Component {
 public:
  Counters* counters = nullptr;
  eng::MeshRenderer* look = nullptr;
  bool shown = true;

  void OnTriggerEnter(eng::Collider&) override {
    if (!shown) return;
    shown = false;
    ++counters->hits;
    if (look) look->SetEnabled(false);
  }
  void Show() {
    shown = true;
    if (look) look->SetEnabled(true);
  }
};

// The runner: sways from side to side while it runs forward, and laps.
class Runner : public eng::Component {
 public:
  Counters* counters = nullptr;
  std::vector<Pickup*> pickups;

  void Start() override { mover_ = GetComponent<eng::CharacterController>(); }
  void FixedUpdate() override {
    const float t = static_cast<float>(counters->lapStep) * kStep;
    const glm::vec3 v(4.0f * std::cos(2.0f * t), -4.0f, 24.0f);
    if (mover_->Move(v * kStep) & eng::CollisionFlags::Below) ++counters->onFloorSteps;
    ++counters->lapStep;
    if (transform().position().z >= kLapEndZ) {
      ++counters->laps;
      counters->lapStep = 0;
      transform().SetPosition(kStart);
      for (Pickup* p : pickups) p->Show();
    }
  }

 private:
  eng::CharacterController* mover_ = nullptr;
};

// A hazard's idle turn about +y.
class Spinner : public eng::Component {
 public:
  void Update() override {
    const float dt = eng::GameTime().deltaTime;
    transform().SetLocalRotation(glm::angleAxis(2.0f * dt, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                 transform().localRotation());
  }
};

eng::MeshRenderer* AddLook(eng::GameObject& owner, const eng::MeshDesc& mesh) {
  eng::GameObject* g = eng::GameObject::Create(owner.name + "Mesh");
  g->transform().SetParent(&owner.transform(), false);
  auto* r = g->AddComponent<eng::MeshRenderer>();
  r->mesh = mesh;
  return r;
}

eng::MeshDesc Box(const glm::vec3& size) {
  eng::MeshDesc d;
  d.shape.primitive = eng::Primitive::Box;
  d.shape.size = size;
  return d;
}

struct Options {
  int steps = 20000;
  int warmup = 1000;
  int triggers = 300;
  bool meshes = true;
};

bool ParseInt(const char* text, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!text[0] || *end || v < 0 || v > 100000000) return false;
  out = static_cast<int>(v);
  return true;
}

double Us(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(a, "--steps") && hasValue && ParseInt(argv[i + 1], o.steps) && o.steps > 0) {
      ++i;
    } else if (!std::strcmp(a, "--warmup") && hasValue && ParseInt(argv[i + 1], o.warmup)) {
      ++i;
    } else if (!std::strcmp(a, "--triggers") && hasValue && ParseInt(argv[i + 1], o.triggers) &&
               o.triggers > 0) {
      ++i;
    } else if (!std::strcmp(a, "--no-meshes")) {
      o.meshes = false;
    } else {
      std::fprintf(stderr,
                   "usage: runner_workload [--steps N] [--triggers N] [--warmup N] "
                   "[--no-meshes]\n");
      return 2;
    }
  }
  if (o.warmup >= o.steps) o.warmup = 0;

  eng::SetLogQuiet(true);
  eng::SetHeadless(true);
  eng::Engine engine(eng::EngineConfig{});
  engine.time.fixedDeltaTime = kStep;
  Counters counters;

  const auto built = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) {
    eng::GameObject* g = eng::GameObject::Create("Platform" + std::to_string(i));
    g->transform().SetPosition({0.0f, -0.5f, 5.0f + 10.0f * static_cast<float>(i)});
    g->AddComponent<eng::BoxCollider>()->size = {6.0f, 1.0f, 10.0f};
    if (o.meshes) AddLook(*g, Box({6.0f, 1.0f, 10.0f}));
  }

  eng::GameObject* runnerObject = eng::GameObject::Create("Runner");
  runnerObject->transform().SetPosition(kStart);
  auto* mover = runnerObject->AddComponent<eng::CharacterController>();
  mover->radius = 0.5f;
  mover->height = 2.0f;
  mover->skinWidth = 0.08f;
  mover->stepOffset = 0.0f;
  if (o.meshes) {
    eng::MeshDesc capsule;
    capsule.shape.primitive = eng::Primitive::Capsule;
    capsule.shape.radius = 0.5f;
    capsule.shape.height = 2.0f;
    AddLook(*runnerObject, capsule);
  }
  auto* runner = runnerObject->AddComponent<Runner>();
  runner->counters = &counters;

  for (int i = 0; i < o.triggers; ++i) {
    const double z =
        o.triggers == 1 ? 15.0 : 15.0 + (583.1 - 15.0) * i / static_cast<double>(o.triggers - 1);
    const double x = 2.0 * std::sin(2.0 * (z - 2.0) / 24.0);
    eng::GameObject* g = eng::GameObject::Create("Trigger" + std::to_string(i));
    g->transform().SetPosition({static_cast<float>(x), 1.0f, static_cast<float>(z)});
    auto* box = g->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    auto* pickup = g->AddComponent<Pickup>();
    pickup->counters = &counters;
    if (o.meshes) pickup->look = AddLook(*g, Box(glm::vec3(1.0f)));
    runner->pickups.push_back(pickup);
  }

  for (int i = 0; i < 40; ++i) {
    eng::GameObject* g = eng::GameObject::Create("Hazard" + std::to_string(i));
    g->transform().SetPosition(
        {i % 2 == 0 ? -4.5f : 4.5f, 1.0f, 7.5f + 15.0f * static_cast<float>(i)});
    g->AddComponent<Spinner>();
    if (o.meshes) AddLook(*g, Box({2.0f, 0.5f, 0.5f}));
  }
  const double buildUs = Us(std::chrono::steady_clock::now() - built);

  using Clock = std::chrono::steady_clock;
  Clock::time_point first{}, warm{};
  for (int step = 0; step < o.steps; ++step) {
    const Clock::time_point now = Clock::now();
    if (step == 0) first = now;
    if (step == o.warmup) warm = now;
    engine.Frame(kStep);
  }
  const Clock::time_point end = Clock::now();

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const glm::vec3 at = runnerObject->transform().position();
  std::printf("world: build_us=%.0f triggers=%d meshes=%d steps=%d\n", buildUs, o.triggers,
              o.meshes ? 1 : 0, o.steps);
  std::printf(
      "result: laps_completed=%d lap_step=%d on_floor_steps=%ld runner_pos=(%.3f, %.4f, %.3f)\n",
      counters.laps, counters.lapStep, counters.onFloorSteps, at.x, at.y, at.z);
  const double steady = Us(end - (o.warmup > 0 ? warm : first)) / (o.steps - o.warmup);
  std::printf("triggers=%ld us_per_frame=%.3f steady_us_per_frame=%.3f peak_rss_kb=%ld\n",
              counters.hits, Us(end - first) / o.steps, steady, ru.ru_maxrss);
  return 0;
}
