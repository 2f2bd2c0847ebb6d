#include "fight/FinishFight.h"

#include <algorithm>

#include "camera/CameraController.h"
#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "fight/Boss.h"
#include "fight/NewPress.h"
#include "player/Player.h"

ENG_COMPONENT(FinishFight, f("playerHPCont", &FinishFight::playerHPCont);
              f("bossHPCont", &FinishFight::bossHPCont); f("playerHP", &FinishFight::playerHP);
              f("bossHP", &FinishFight::bossHP); f("playerHPBG", &FinishFight::playerHPBG);
              f("bossHPBG", &FinishFight::bossHPBG); f("timeToAttack", &FinishFight::timeToAttack);
              f("attackPower", &FinishFight::attackPower);
              f("healthBarFillTime", &FinishFight::healthBarFillTime););

namespace {

void Show(eng::Transform* t, bool on) {
  if (t) t->gameObject().SetActive(on);
}

float FillOf(const eng::Ref<eng::Image>& image) {
  return image ? image->fillAmount : 0.0f;
}

void Moment(const char* name, float runner, float enemy) {
  eng::Current().trace.Write("moment", {{"name", name}, {"runnerHP", runner}, {"enemyHP", enemy}});
}

}  // namespace

void FinishFight::Awake() {
  FindParts();
}

// The runner and the enemy, once both exist (the enemy may be made after the runner).
void FinishFight::FindParts() {
  if (!player) player = GetComponent<Player>();
  if (player && !playerAnimator) playerAnimator = player->PlayerAnimator();
  if (boss) return;
  boss = Boss::FindActive();
  if (boss) bossAnimator = boss->GetComponent<eng::Animator>();
  if (boss && !bossAnimator) bossAnimator = boss->anim;
}

eng::Animator* FinishFight::PlayerAnim() {
  SkinReset();
  return playerAnimator.get();
}

eng::Animator* FinishFight::BossAnim() {
  FindParts();
  return bossAnimator.get();
}

void FinishFight::Start() {
  Show(playerHPCont.get(), false);
  Show(bossHPCont.get(), false);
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

void FinishFight::SkinReset() {
  if (player) playerAnimator = player->PlayerAnimator();
}

void FinishFight::OnFightStart() {
  if (started_) return;
  started_ = true;
  FindParts();
  Show(playerHPCont.get(), true);
  Show(bossHPCont.get(), true);
  Moment("DuelStart", FillOf(playerHP), FillOf(bossHP));
  eng::Sequence s = eng::Sequence::Create();
  if (playerHP) s.Append(eng::Tween::Fill(playerHP.get(), 1.0f, healthBarFillTime));
  if (bossHP) s.Join(eng::Tween::Fill(bossHP.get(), 1.0f, healthBarFillTime));
  s.OnComplete([this] { FightMoves(); });
}

void FinishFight::FightMoves() {
  if (isEnd) return;
  const float runner = FillOf(playerHP), enemy = FillOf(bossHP);
  if (runner > 0.0f && enemy > 0.0f) {
    StartCoroutine(FightCourutine(timeToAttack));
    return;
  }
  Show(bossHPCont.get(), false);
  Show(playerHPCont.get(), false);
  isEnd = true;
  Moment(runner <= 0.0f ? "DuelLost" : "DuelWon", runner, enemy);
  if (GameC* game = GameC::Instance()) game->OnFinishFight.Raise();
  if (!player) return;
  if (runner <= 0.0f)
    player->Die();
  else if (enemy <= 0.0f)
    player->Finish();
}

eng::Routine FinishFight::FightCourutine(float windowLength) {
  currentTime = 0.0f;
  while (currentTime < windowLength) {
    currentTime += eng::GameTime().deltaTime;
    if (NewPress()) {
      Moment("DuelPunch", FillOf(playerHP), FillOf(bossHP));
      if (eng::Animator* a = PlayerAnim()) a->SetTrigger("Punch");
      co_return;
    }
    co_await eng::NextFrame();
  }
  Moment("DuelEnemyStrikes", FillOf(playerHP), FillOf(bossHP));
  if (eng::Animator* a = BossAnim()) a->SetTrigger("Attack");
}

void FinishFight::Attack() {
  if (!IsFighting() || !bossHP) return;
  const float before = bossHP->fillAmount;
  Moment("EnemyTakesBlow", FillOf(playerHP), std::max(0.0f, before - attackPower));
  const eng::Tween front = eng::Tween::Fill(bossHP.get(), before - attackPower, 0.01f);
  const eng::Tween trail =
      bossHPBG ? eng::Tween::Fill(bossHPBG.get(), before - attackPower, healthBarFillTime) : front;
  trail.OnComplete([this] { FightMoves(); });
}

void FinishFight::PlayerTakeDamage() {
  if (!IsFighting() || !playerHP) return;
  if (eng::Animator* a = PlayerAnim()) a->SetTrigger("Hit");
  const float before = playerHP->fillAmount;
  Moment("RunnerTakesBlow", std::max(0.0f, before - attackPower), FillOf(bossHP));
  const eng::Tween front = eng::Tween::Fill(playerHP.get(), before - attackPower, 0.01f);
  const eng::Tween trail =
      playerHPBG ? eng::Tween::Fill(playerHPBG.get(), playerHPBG->fillAmount - attackPower,
                                    healthBarFillTime)
                 : front;
  trail.OnComplete([this] { FightMoves(); });
  if (CameraController* c = CameraController::Instance()) c->CameraShake();
}
