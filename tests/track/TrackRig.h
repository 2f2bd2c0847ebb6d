#pragma once
// The runner rig of the player tests, set up for the track objects: the worn
// skin's animation controller knows the "Punch" trigger, a long ground is under it, a camera
// controller counts shake requests, and the hub's pick-up events are recorded in order.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "camera/CameraController.h"
#include "engine/physics/Collider.h"
#include "tests/player/RunnerRig.h"

namespace test {

inline const char* kPunchController = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "RunStance", "type": "int"},
                 {"name": "Attack", "type": "bool"}, {"name": "Punch", "type": "trigger"}],
  "clips": {},
  "layers": [{"name": "Base Layer", "entry": "Idle", "states": [{"name": "Idle"}]}]})";

/// One event of the hub as the track objects raise it.
struct HubCall {
  std::string name;
  std::string payload;
  bool operator==(const HubCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const HubCall& c) {
  return os << c.name << "(" << c.payload << ")";
}

class TrackRig : public RunnerRig {
 public:
  TrackRig() {
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform().SetPosition({0, -0.5f, 80});
    ground->AddComponent<eng::BoxCollider>()->size = {20, 1, 200};
    for (auto& s : skins)
      s.animator->SetController(
          eng::AnimatorController::Parse(nlohmann::json::parse(kPunchController), "punch.json"));
    camera = Spawn<CameraController>("Camera");
    camera->Shake.Add([this] { ++shakes; });
    game->OnPowerupPickup.Add([this](PowerType p) {
      calls.push_back({"OnPowerupPickup", PowerTypeName(p)});
    });
    game->OnPortalPickup.Add([this](PowerType p) {
      calls.push_back({"OnPortalPickup", PowerTypeName(p)});
    });
    game->OnStyleChoose.Add([this](glm::vec4 c) {
      std::ostringstream os;
      os << c.r << " " << c.g << " " << c.b << " " << c.a;
      calls.push_back({"OnStyleChoose", os.str()});
    });
  }

  /// A trigger box on a new object at `position`.
  static eng::GameObject* TriggerBox(const std::string& name, const glm::vec3& position,
                                     const glm::vec3& size = {1, 2, 1}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, size.y / 2, 0};
    box->size = size;
    return go;
  }

  /// Sets the runner going forward (7 units per second).
  void Run() { game->StartRun.Raise(); }
  bool PunchSet() { return Worn().animator->IsTriggerSet("Punch"); }

  /// A shipped asset file copied into this run's assets folder.
  void CopyGameAsset(const std::string& rel) {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/assets/" + rel);
    std::stringstream text;
    text << in.rdbuf();
    world.WriteAsset(rel, text.str());
  }

  CameraController* camera = nullptr;
  int shakes = 0;
  std::vector<HubCall> calls;
};

}  // namespace test
