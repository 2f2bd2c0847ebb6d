#pragma once
// The game controller (held back from starting its level flow) and the save
// system, for tests of parts that raise the controller's events or read the
// saved data without running the whole game.

#include "core/GameC.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "tests/support/TestWorld.h"

namespace test {

struct GameCore {
  GameC* game = nullptr;
  SaveLoadSystem* save = nullptr;
  SLSController* store = nullptr;
};

inline GameCore SpawnGameCore() {
  GameCore core;
  core.game = Spawn<GameC>("Game");
  core.game->SetEnabled(false);  // no start-up step, no level loads
  eng::GameObject* save = eng::GameObject::Create("Save");
  core.save = save->AddComponent<SaveLoadSystem>();
  core.store = save->AddComponent<SLSController>();
  return core;
}

}  // namespace test
