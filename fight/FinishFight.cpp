/*
 * Runs the duel as a series of tap windows. FightMoves opens a window while both bars have
 * something left; a tap in time starts the runner's punch, otherwise the enemy strikes. The landed
 * blow comes in through OnPlayerAttack or OnBossAttack, drains a bar and leads back to FightMoves,
 * which opens the next window or settles the duel.
 */
#include "fight/FinishFight.h"

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "fight/NewPress.h"
#include "player/Player.h"

ENG_COMPONENT(FinishFight, f("playerHPCont", &FinishFight::playerHPCont);
              f("bossHPCont", &FinishFight::bossHPCont); f("playerHP", &FinishFight::playerHP);
              f("bossHP", &FinishFight::bossHP); f("playerHPBG", &FinishFight::playerHPBG);
              f("bossHPBG", &FinishFight::bossHPBG); f("timeToAttack", &FinishFight::timeToAttack);
              f("attackPower", &FinishFight::attackPower);
              f("healthBarFillTime", &FinishFight::healthBarFillTime););

void FinishFight::Start() {
  // Done before the GameC test, so the bars are hidden even when there is no game to listen to.
  ShowBars(false);
  FindParts();
  GameC* game = GameC::Instance();
  if (!game) return;
  game->OnPlayerAttack.Add<&FinishFight::Attack>(this);
  game->OnBossAttack.Add<&FinishFight::PlayerTakeDamage>(this);
  game->OnSkinChanged.Add<&FinishFight::SkinReset>(this);
  subscribed_ = true;
}

void FinishFight::OnDisable() {
  GameC* game = GameC::InstanceOrNull();
  if (!game || !subscribed_) return;
  game->OnPlayerAttack.Remove<&FinishFight::Attack>(this);
  game->OnBossAttack.Remove<&FinishFight::PlayerTakeDamage>(this);
  game->OnSkinChanged.Remove<&FinishFight::SkinReset>(this);
  subscribed_ = false;
}

void FinishFight::OnFightStart() {
  BeginFight("DuelStart");
}

void FinishFight::FightMoves() {
  if (isEnd) return;
  // The bars must be empty here, unlike in the boss fight, which ends at one blow's worth. A
  // missing bar image reads as 0 and so ends the duel at once.
  const float runner = RunnerFill(), enemy = EnemyFill();
  if (runner > 0.0f && enemy > 0.0f) {
    StartCoroutine(FightCourutine(timeToAttack));
    return;
  }
  if (bossHPCont) bossHPCont->gameObject().SetActive(false);
  if (playerHPCont) playerHPCont->gameObject().SetActive(false);
  isEnd = true;
  // The runner is tested first, so with both bars empty the duel is lost.
  Moment(runner <= 0.0f ? "DuelLost" : "DuelWon");
  // Comes before Die and Finish, so the finale learns of the end before the runner reacts to it.
  if (GameC* game = GameC::Instance()) game->OnFinishFight.Raise();
  if (!player) return;
  if (runner <= 0.0f)
    player->Die();
  else if (enemy <= 0.0f)
    player->Finish();
}

// The frame's time is added before the tap is tested, and the first test comes before any wait. A
// window of 1 s at 0.25 s a frame therefore tests for a tap four times before the enemy strikes.
// The routine does not call FightMoves itself; the landed blow does.
eng::Routine FinishFight::FightCourutine(float windowLength) {
  currentTime = 0.0f;
  while (currentTime < windowLength) {
    currentTime += eng::GameTime().deltaTime;
    if (NewPress()) {
      Moment("DuelPunch");
      if (eng::Animator* a = PlayerAnim()) a->SetTrigger("Punch");
      co_return;
    }
    co_await eng::NextFrame();
  }
  Moment("DuelEnemyStrikes");
  if (eng::Animator* a = BossAnim()) a->SetTrigger("Attack");
}

void FinishFight::Attack() {
  // The next step waits until the enemy's trailing bar has drained; RunnerTakesBlow arranges the
  // same for the other side without a callback.
  EnemyTakesBlow(attackPower, [this] { FightMoves(); });
}

void FinishFight::PlayerTakeDamage() {
  RunnerTakesBlow(attackPower);
}
