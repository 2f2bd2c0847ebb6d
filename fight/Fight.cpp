/*
 * Holds the steps shared by the fights: finding the two fighters, showing and draining their bars,
 * and reporting moments to the trace. BeginFight opens the fight once and leads to the derived
 * class's FightMoves when the bars are full. From then on a blow on the runner comes back to
 * FightMoves by itself, while a blow on the enemy runs whatever callback the caller gave. Both
 * blow methods do nothing outside the fight.
 */
#include "fight/Fight.h"

#include <nlohmann/json.hpp>

#include "camera/CameraController.h"
#include "engine/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "fight/Boss.h"
#include "player/Player.h"

void Fight::Awake() {
  FindParts();
}

// Can be called repeatedly: it fills in what is still empty and stops once the boss is known. An
// Animator on the boss's own object is preferred, with the boss's anim field as the fallback.
void Fight::FindParts() {
  if (!player) player = GetComponent<Player>();
  if (player && !playerAnimator) playerAnimator = player->PlayerAnimator();
  if (boss) return;
  boss = Boss::FindActive();
  if (boss) bossAnimator = boss->GetComponent<eng::Animator>();
  if (boss && !bossAnimator) bossAnimator = boss->anim;
}

void Fight::SkinReset() {
  if (player) playerAnimator = player->PlayerAnimator();
}

// Fetches the animator anew at each call, since a changed skin brings another one. The result can
// be null, so callers test it.
eng::Animator* Fight::PlayerAnim() {
  SkinReset();
  return playerAnimator.get();
}

eng::Animator* Fight::BossAnim() {
  FindParts();
  return bossAnimator.get();
}

void Fight::ShowBars(bool on) {
  if (playerHPCont) playerHPCont->gameObject().SetActive(on);
  if (bossHPCont) bossHPCont->gameObject().SetActive(on);
}

void Fight::Moment(const char* name) const {
  eng::Current().trace.Write(
      "moment", {{"name", name}, {"runnerHP", RunnerFill()}, {"enemyHP", EnemyFill()}});
}

bool Fight::BeginFight(const char* moment) {
  // started_ is not cleared again, so a second call changes nothing and returns false, which lets
  // the caller skip its own opening steps.
  if (started_) return false;
  started_ = true;
  FindParts();
  ShowBars(true);
  Moment(moment);
  eng::Sequence s = eng::Sequence::Create();
  if (playerHP) s.Append(eng::Tween::Fill(playerHP.get(), 1.0f, healthBarFillTime));
  if (bossHP) s.Join(eng::Tween::Fill(bossHP.get(), 1.0f, healthBarFillTime));
  s.OnComplete([this] { FightMoves(); });
  return true;
}

void Fight::RunnerTakesBlow(float power) {
  if (!IsFighting() || !playerHP) return;
  if (eng::Animator* a = PlayerAnim()) a->SetTrigger("Hit");
  // Read before the tween starts, because the trace below reports the mark the bar is heading for,
  // not the fill of this moment. From 0.88 a blow of 0.12 aims at 0.76; a mark below 0 is traced
  // as 0.
  const float before = playerHP->fillAmount;
  const eng::Tween front = eng::Tween::Fill(playerHP.get(), before - power, 0.01f);
  // The trailing bar drains from where it stands itself, not from the front bar.
  const eng::Tween trail =
      playerHPBG
          ? eng::Tween::Fill(playerHPBG.get(), playerHPBG->fillAmount - power, healthBarFillTime)
          : front;
  // Waiting for the trailing bar gives the front bar's 0.01 s drop time to finish, so FightMoves
  // reads the new fill. Without a trailing bar it follows the front bar's own tween.
  trail.OnComplete([this] { FightMoves(); });
  eng::Current().trace.Write("moment", {{"name", "RunnerTakesBlow"},
                                        {"runnerHP", std::max(0.0f, before - power)},
                                        {"enemyHP", EnemyFill()}});
  if (CameraController* c = CameraController::Instance()) c->CameraShake();
}

void Fight::EnemyTakesBlow(float power, std::function<void()> then) {
  // On this early return `then` is not run, so a late punch cannot set off another step.
  if (!IsFighting() || !bossHP) return;
  const float before = bossHP->fillAmount;
  const eng::Tween front = eng::Tween::Fill(bossHP.get(), before - power, 0.01f);
  const eng::Tween trail =
      bossHPBG ? eng::Tween::Fill(bossHPBG.get(), before - power, healthBarFillTime) : front;
  // An empty callback is allowed; the boss fight passes nullptr because its phases decide when to
  // test the bar.
  if (then) trail.OnComplete(std::move(then));
  eng::Current().trace.Write("moment", {{"name", "EnemyTakesBlow"},
                                        {"runnerHP", RunnerFill()},
                                        {"enemyHP", std::max(0.0f, before - power)}});
}
