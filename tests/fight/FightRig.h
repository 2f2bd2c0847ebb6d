#pragma once
// The end of a level built in code: the runner of RunnerRig with both fights
// and their bars, the finale, the screen hub and an enemy standing in front of
// the fight position. Blows land the moment their animation is asked for
// (Relay), standing in for the clips' marked moments.

#include <string>
#include <vector>

#include "fight/Boss.h"
#include "fight/BossFight.h"
#include "fight/FinaleController.h"
#include "fight/FinishFight.h"
#include "tests/player/RunnerRig.h"
#include "ui/MenuUI.h"

namespace test {

inline const char* kEnemyController = R"({
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Attack", "type": "trigger"},
                 {"name": "Heavy", "type": "trigger"}, {"name": "Stun", "type": "trigger"},
                 {"name": "Confused", "type": "bool"}],
  "clips": {},
  "layers": [{"name": "Base Layer", "entry": "Idle",
              "states": [{"name": "Idle"}, {"name": "Floating"}]}]})";

struct Bars {
  eng::Transform *runnerCont = nullptr, *enemyCont = nullptr;
  eng::Image *runner = nullptr, *enemy = nullptr, *runnerTrail = nullptr, *enemyTrail = nullptr;
};

class FightRig {
 public:
  static constexpr float kEnemyZ = 60.0f;  // 5 units past the fight position

  explicit FightRig(bool bossLevel = false)
      : rig(0, [this, bossLevel](RunnerRig& r) { Build(r, bossLevel); }) {
    enemyAnimator = enemy->GetComponent<eng::Animator>();
    rig.game->OnFinishFight.Add([this] { ++finishFights; });
  }

  /// A click that goes down and up within the next frame.
  void Tap() {
    eng::Input& in = rig.world.engine().input;
    in.Push({eng::PointerEvent::Type::Down, {360.0f, 640.0f}, false});
    in.Push({eng::PointerEvent::Type::Up, {360.0f, 640.0f}, false});
  }

  /// One frame; then the blows whose animations were asked for land.
  void Frame() {
    rig.world.Frames(1);
    if (!relay) return;
    eng::Animator* runnerAnim = rig.player->PlayerAnimator();
    if (runnerAnim && runnerAnim->IsTriggerSet("Punch")) {
      runnerAnim->ResetTrigger("Punch");
      ++punches;
      rig.game->OnPlayerAttack.Raise();
    }
    if (enemyAnimator->IsTriggerSet("Attack")) {
      enemyAnimator->ResetTrigger("Attack");
      ++enemyStrikes;
      rig.game->OnBossAttack.Raise();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  /// Sends the runner through the gate and waits until it stands at its fight position.
  void ReachTheFight() {
    rig.player->FightBoss(rig.fightPoint->position(), rig.cameraPoint->position());
    Seconds(rig.player->moveToFinishDuration + 0.1f);
  }

  std::vector<std::string> Moments() const {
    std::vector<std::string> out;
    for (auto& m : rig.world.TraceOf("moment")) out.push_back(m["name"]);
    return out;
  }

  Bars bars;
  FinaleController* finale = nullptr;
  MenuUI* menu = nullptr;
  FinishFight* duel = nullptr;
  BossFight* bossFight = nullptr;
  eng::GameObject* enemy = nullptr;
  Boss* boss = nullptr;
  eng::Animator* enemyAnimator = nullptr;
  bool relay = true;
  int punches = 0, enemyStrikes = 0, finishFights = 0;
  RunnerRig rig;  // last: building it fills in the members above

 private:
  static eng::Image* Fill(eng::GameObject* parent, const std::string& name, float fill) {
    auto* image = ChildOf(parent, name)->AddComponent<eng::Image>();
    image->filled = true;
    image->fillAmount = fill;
    return image;
  }

  void Build(RunnerRig& r, bool bossLevel) {
    r.isBossLevel = bossLevel;
    finale = Spawn<FinaleController>("Finale");
    menu = Spawn<MenuUI>("Menu");
    enemy = eng::GameObject::Create("Enemy");
    enemy->tag = "Boss";
    enemy->transform().SetPosition({0, 0, kEnemyZ});
    enemy->transform().SetEulerAngles({0, 180, 0});  // facing the runner
    auto controller =
        eng::AnimatorController::Parse(nlohmann::json::parse(kEnemyController), "enemy.json");
    auto* anim = AddSet<eng::Animator>(enemy, [&](eng::Animator& a) { a.controller = controller; });
    boss = AddSet<Boss>(enemy, [&](Boss& b) { b.anim = anim; });

    eng::GameObject* hud = eng::GameObject::Create("Fight Bars");
    eng::GameObject* runnerCont = ChildOf(hud, "Runner HP");
    eng::GameObject* enemyCont = ChildOf(hud, "Enemy HP");
    bars.runnerCont = &runnerCont->transform();
    bars.enemyCont = &enemyCont->transform();
    bars.runnerTrail = Fill(runnerCont, "Trail", 1.0f);
    bars.runner = Fill(runnerCont, "Fill", 0.0f);
    bars.enemyTrail = Fill(enemyCont, "Trail", 1.0f);
    bars.enemy = Fill(enemyCont, "Fill", 0.0f);

    const auto wire = [this](Fight& f) {
      f.playerHPCont = bars.runnerCont;
      f.bossHPCont = bars.enemyCont;
      f.playerHP = bars.runner;
      f.bossHP = bars.enemy;
      f.playerHPBG = bars.runnerTrail;
      f.bossHPBG = bars.enemyTrail;
    };
    duel = AddSet<FinishFight>(r.runner, wire);
    bossFight = AddSet<BossFight>(r.runner, wire);
  }
};

}  // namespace test
