/*
 * Assembles a playable runner without a scene file, in an order where each part exists before the
 * one that refers to it, with the Player last. Components that need references get them through
 * AddSet before they wake. A test then raises events on the hub or calls the player, lets time
 * pass with Seconds or the world's frames, and reads the results from the raw pointers or from the
 * lists that the rig's own listeners fill. Those pointers do not own anything and are useful only
 * while the rig lives.
 */
#pragma once
// A runner built in code for the tests of the player, its skins and the finish
// gate: the event hub (held back from running the level flow), the saved data,
// a runner with two skins (each with its animation controller, ragdoll and
// breaths), its effects, the bars over it, and a finish gate 50 units ahead.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameC.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "persistence/SLSController.h"
#include "persistence/SaveLoadSystem.h"
#include "player/Player.h"
#include "player/PlayerFxController.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolObject.h"
#include "shop/SkinController.h"
#include "tests/support/TestWorld.h"
#include "track/FinishTrigger.h"

namespace test {

/// Adds a component with its fields set before it wakes, as a scene file does.
template <class T>
T* AddSet(eng::GameObject* go, const std::function<void(T&)>& set = nullptr) {
  auto c = std::make_unique<T>();
  if (set) set(*c);
  // Kept before the move, which empties the unique_ptr. T cannot be deduced from a lambda, so
  // callers name it explicitly.
  T* raw = c.get();
  go->Attach(std::move(c), true);
  return raw;
}

// A null parent gives a top-level object. The active state is settled before the caller adds
// components, so an effect or image meant to be hidden is added to an object that is already
// inactive.
inline eng::GameObject* ChildOf(eng::GameObject* parent, const std::string& name,
                                bool active = true) {
  eng::GameObject* go = eng::GameObject::Create(name);
  if (parent) go->transform().SetParent(&parent->transform(), false);
  go->SetActive(active);
  return go;
}

// AddComponent returns only after the component has been added, so clearing playOnAwake may come
// too late. The Stop with clearing ends whatever has begun, and a later isPlaying can then only
// come from the code under test.
inline eng::ParticleSystem* QuietEffect(eng::GameObject* parent, const std::string& name,
                                        bool active = true) {
  auto* ps = ChildOf(parent, name, active)->AddComponent<eng::ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
  return ps;
}

// One idle state, no clips and no transitions: the parameters can be set and read back, but the
// state never changes. Tests on this rig therefore look at the Run parameter and not at a running
// state.
inline const char* kRunnerController = R"({
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "RunStance", "type": "int"},
                 {"name": "Attack", "type": "bool"}, {"name": "Punch", "type": "trigger"},
                 {"name": "Hit", "type": "trigger"}, {"name": "EvadeLeft", "type": "trigger"},
                 {"name": "EvadeRight", "type": "trigger"}],
  "clips": {},
  "layers": [{"name": "Base Layer", "entry": "Idle", "states": [{"name": "Idle"}]}]})";

// The parts of one skin, gathered while it is built. Its place in the rig's list equals its index
// in the skin controller, which Worn relies on.
struct SkinParts {
  SkinItem* item = nullptr;
  eng::Animator* animator = nullptr;
  RagdollHandler* ragdoll = nullptr;
};

class RunnerRig {
 public:
  // The distance between these two is the length that progress is measured against: 50 units, so z
  // 25 is half way.
  static constexpr float kStartZ = 0.0f;
  static constexpr float kFinishZ = 50.0f;

  /// `beforePlayer` adds what must be on the runner before Player wakes (the fights).
  explicit RunnerRig(int storedSkin = 0,
                     const std::function<void(RunnerRig&)>& beforePlayer = nullptr) {
    world.Boot();
    game = Spawn<GameC>("Game");
    game->SetEnabled(false);
    eng::GameObject* save = eng::GameObject::Create("Save");
    save->AddComponent<SaveLoadSystem>();
    store = save->AddComponent<SLSController>();
    // The bought skin is entered as unlocked before it is selected. Both happen before the skin
    // controller is created, so a rig built with 1 wears the second skin from the start.
    if (storedSkin != 0) store->GetUnlockedSkins().push_back(storedSkin);  // a skin bought earlier
    store->SetSkinIndex(storedSkin);

    ui = eng::GameObject::Create("Bars");
    waterBar = ChildOf(ui, "WaterBar")->AddComponent<eng::Image>();
    waterBar->color = {0, 0.5f, 1, 1};
    fireBar = ChildOf(ui, "FireBar")->AddComponent<eng::Image>();
    fireBar->color = {1, 0.3f, 0, 1};
    rageBar = ChildOf(ui, "RageBar")->AddComponent<eng::Image>();
    rageBarFull = ChildOf(ui, "RageBarFull", false)->AddComponent<eng::Image>();
    catFace = ChildOf(ui, "CatFace")->AddComponent<eng::Image>();
    powerName = ChildOf(ui, "PowerName")->AddComponent<eng::Text>();

    eng::GameObject* gate = eng::GameObject::Create("Finish");
    gate->transform().SetPosition({0, 0, kFinishZ});
    fightPoint = &ChildOf(gate, "FightPosition")->transform();
    fightPoint->SetLocalPosition({0, 0, 5});
    cameraPoint = &ChildOf(gate, "CameraPoint1")->transform();
    cameraPoint->SetLocalPosition({6, 3, 5});
    auto* box = gate->AddComponent<eng::BoxCollider>();
    // Only a trigger, so the gate can notice the runner without blocking its way.
    box->isTrigger = true;
    box->size = {10, 4, 1};
    finish = AddSet<FinishTrigger>(gate, [&](FinishTrigger& f) {
      f.toFightPosition = fightPoint;
      f.cameraFinishPosition1 = cameraPoint;
      f.mainTrigger = fightPoint;
    });

    runner = eng::GameObject::Create("Runner");
    runner->tag = "Player";
    runner->transform().SetPosition({0, 0, kStartZ});
    mover = runner->AddComponent<eng::CharacterController>();
    mover->center = {0, 1, 0};
    runner->AddComponent<PlayerInput>();
    movement = AddSet<PlayerMovement>(runner, [&](PlayerMovement& m) {
      m.characterMover = mover;
      // The normal speed that the rage test expects back after the boost to 24.
      m.ForwardSpeed = 7.0f;
    });
    // Parsed once and shared by both skins, so they have the same parameters and a swap can carry
    // the running state over.
    auto controller =
        eng::AnimatorController::Parse(nlohmann::json::parse(kRunnerController), "runner.json");
    for (int s = 0; s < 2; ++s) {
      SkinParts parts;
      eng::GameObject* skin = ChildOf(runner, "Skin " + std::to_string(s));
      skin->AddComponent<eng::Rigidbody>();
      eng::GameObject* torso = ChildOf(skin, "Torso");
      torso->transform().SetLocalPosition({0, 1, 0});
      // The torso is the skin's single body part. Its body and collider have to be there before
      // the ragdoll handler is attached below, because the handler collects its parts as it wakes.
      torso->AddComponent<eng::Rigidbody>();
      torso->AddComponent<eng::BoxCollider>();
      parts.animator =
          AddSet<eng::Animator>(skin, [&](eng::Animator& a) { a.controller = controller; });
      parts.ragdoll = AddSet<RagdollHandler>(skin);
      parts.item = AddSet<SkinItem>(skin, [&](SkinItem& i) {
        // Created inactive, so a test can tell that a full bar switched the breath on.
        i.waterBreath = QuietEffect(skin, "WaterBreath", false);
        i.fireBreath = QuietEffect(skin, "FireBreath", false);
      });
      skins.push_back(parts);
    }
    skinController = AddSet<SkinController>(runner, [&](SkinController& sc) {
      for (auto& p : skins) sc.skinItems.emplace_back(p.item);
    });
    templates = eng::GameObject::Create("Templates");
    fx = AddSet<PlayerFxController>(runner, [&](PlayerFxController& f) {
      f.waterpoof = &QuietEffect(templates, "WaterPoof", false)->gameObject();
      f.firepoof = &QuietEffect(templates, "FirePoof", false)->gameObject();
      f.dustPoof = &QuietEffect(templates, "DustPoof", false)->gameObject();
      f.rageMode = QuietEffect(runner, "Rage");
    });
    // The level's pools of pick-up bursts.
    pools = Spawn<PoolManager>("Pools");
    // Each burst template becomes poolable and gets a pool of two copies before any pick-up can
    // ask for one.
    for (eng::GameObject* t : {fx->waterpoof.get(), fx->firepoof.get(), fx->dustPoof.get()}) {
      t->AddComponent<PoolObject>();
      pools->CreatePool(*t, 2);
    }
    // The last moment to add components or set isBossLevel: the flag is copied into the Player
    // just below, and a later change would not reach it.
    if (beforePlayer) beforePlayer(*this);
    player = AddSet<Player>(runner, [&](Player& p) {
      p.skinController = skinController;
      p.fxController = fx;
      p.playerMovement = movement;
      p.finishTrigger = finish;
      p.catFace = catFace;
      p.progressBarTransform = &ui->transform();
      // Just two elements get a bar. The others serve to test what happens to an element that has
      // none.
      p.progressBars = {{PowerType::Water, waterBar}, {PowerType::Fire, fireBar}};
      p.rageBar = rageBar;
      p.rageBarFull = rageBarFull;
      p.powerNameText = powerName;
      p.isBossLevel = isBossLevel;
    });
    // The listeners hold the rig's address, so a rig must not be copied or moved. They are added
    // before the first frame, so progress may already contain a report when a test begins; tests
    // that count reports clear the list first.
    game->OnProgress.Add([this](float p) { progress.push_back(p); });
    game->OnLevelEnd.Add([this](bool won) { levelEnds.push_back(won); });
    game->OnStartFight.Add([this] { ++startFights; });
    world.Frames(1);  // first run
  }

  /// Names of the pick-up bursts shown so far (the pooled copies handed out;
  /// the templates stay inactive).
  std::vector<std::string> Bursts() {
    // Pooled copies carry the name of their template, so the parent is what tells them apart. The
    // result lists one name per copy found, so two equal bursts appear twice.
    std::vector<std::string> out;
    for (auto* ps : world.engine().FindObjectsOfType<eng::ParticleSystem>())
      if (ps->gameObject().name.find("Poof") != std::string::npos &&
          ps->transform().parent() != &templates->transform())
        out.push_back(ps->gameObject().name);
    return out;
  }
  // Adding 0.5 rounds to the nearest frame instead of cutting off: 4.9 seconds are meant to be 294
  // frames, and a product slightly below that would otherwise give 293.
  void Seconds(float s) { world.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Looked up afresh on each call, so it follows a swap of skins; a reference kept from before the
  // swap still points to the old skin.
  SkinParts& Worn() {
    return skins[static_cast<std::size_t>(skinController->CurrentSkinItemIndex())];
  }

  // Declared first and so destroyed last, after the lists that the listeners write to.
  TestWorld world;
  GameC* game = nullptr;
  SLSController* store = nullptr;
  eng::GameObject* ui = nullptr;
  eng::Image *waterBar = nullptr, *fireBar = nullptr, *rageBar = nullptr, *rageBarFull = nullptr,
             *catFace = nullptr;
  eng::Text* powerName = nullptr;
  eng::Transform* fightPoint = nullptr;
  eng::Transform* cameraPoint = nullptr;
  FinishTrigger* finish = nullptr;
  eng::GameObject* runner = nullptr;
  eng::CharacterController* mover = nullptr;
  PlayerMovement* movement = nullptr;
  std::vector<SkinParts> skins;
  SkinController* skinController = nullptr;
  eng::GameObject* templates = nullptr;
  PoolManager* pools = nullptr;
  PlayerFxController* fx = nullptr;
  Player* player = nullptr;
  bool isBossLevel = false;  ///< set by `beforePlayer` for a boss level
  std::vector<float> progress;
  std::vector<bool> levelEnds;
  int startFights = 0;
};

}  // namespace test
