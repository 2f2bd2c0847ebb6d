/*
 * Runs the boss fight as a chain of timed phases. OnFightStart fills the bars, after which
 * FightMoves either ends the fight or hands a routine to StartPhase; the routine finishes through
 * PhaseOver, which asks FightMoves again. Swipes, taps and GameC's attack events arrive in between
 * and reach the running phase through shared fields: evading closes an evade window,
 * currentAttacks a confused phase. A blow on the runner also leads to FightMoves, so phaseRunning_
 * keeps it from starting a second phase beside the first.
 */
#include "fight/BossFight.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "camera/CameraController.h"
#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "fight/Boss.h"
#include "fight/NewPress.h"
#include "player/InputSystem.h"
#include "player/Player.h"

ENG_COMPONENT(BossFight, f("playerHPCont", &BossFight::playerHPCont);
              f("bossHPCont", &BossFight::bossHPCont); f("playerHP", &BossFight::playerHP);
              f("bossHP", &BossFight::bossHP); f("playerHPBG", &BossFight::playerHPBG);
              f("bossHPBG", &BossFight::bossHPBG); f("attackPower", &BossFight::attackPower);
              f("healthBarFillTime", &BossFight::healthBarFillTime);
              f("jumpDegree", &BossFight::jumpDegree); f("jumpTime", &BossFight::jumpTime);
              f("timeToRotate", &BossFight::timeToRotate);
              f("timeToEvade", &BossFight::timeToEvade); f("evadeCounts", &BossFight::evadeCounts);
              f("attackTimes", &BossFight::attackTimes););

void BossFight::Start() {
  // Replaces any offset set before Start. It is added in world axes, so it does not turn with the
  // boss.
  rayOffset = {0.0f, 1.0f, 0.0f};
  currentEvades = 0.0f;
  // Awake has already searched, but the enemy may not have existed then.
  FindParts();
  if (InputSystem* input = InputSystem::Instance())
    input->OnSwipe.Add<&BossFight::OnSwipeAction>(this);
  if (GameC* game = GameC::Instance()) {
    game->OnPlayerAttack.Add<&BossFight::Attack>(this);
    game->OnBossAttack.Add<&BossFight::PlayerTakeDamage>(this);
    game->OnBossHeavy.Add<&BossFight::BossHeavyAttack>(this);
    game->OnSkinChanged.Add<&BossFight::SkinReset>(this);
  }
  subscribed_ = true;
}

void BossFight::OnDisable() {
  if (!subscribed_) return;
  if (InputSystem* input = InputSystem::InstanceOrNull())
    input->OnSwipe.Remove<&BossFight::OnSwipeAction>(this);
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnPlayerAttack.Remove<&BossFight::Attack>(this);
    game->OnBossAttack.Remove<&BossFight::PlayerTakeDamage>(this);
    game->OnBossHeavy.Remove<&BossFight::BossHeavyAttack>(this);
    game->OnSkinChanged.Remove<&BossFight::SkinReset>(this);
  }
  subscribed_ = false;
}

void BossFight::Update() {
  if (!fightStart || isEnd || !NewPress()) return;
  if (eng::Animator* a = PlayerAnim()) a->SetTrigger("Punch");
  // The tap counts here and its landed punch counts again in Attack: with attackTimes at 3, two
  // taps and one landed punch end the phase.
  currentAttacks += 1.0f;
  Moment("BossPunchTap");
}

void BossFight::OnFightStart() {
  if (BeginFight("BossFightStart") && player) player->CameraToLastPosition();
}

void BossFight::FightMoves() {
  if (isEnd) return;
  // The end tests come before the phase check, so a blow on the runner can decide the fight in the
  // middle of a phase. At 0.12 a blow, seven blows leave 0.16 of a full bar and the fight goes on;
  // the eighth leaves 0.04 and ends it.
  if (RunnerFill() <= attackPower) {
    End("BossFightLost");
    if (player) player->Die();
    return;
  }
  if (EnemyFill() <= attackPower) {
    End("BossFightWon");
    Stun();
    return;
  }
  // One phase at a time: a blow's drain that completes while a window or a
  // confused phase is running leaves it to decide what comes next.
  if (phaseRunning_) return;
  // Leaps are counted over the whole fight, not per round: with evadeCounts at 3, counts 0, 1 and
  // 2 open a window, and from 3 on the boss is confused.
  if (currentEvades < evadeCounts)
    StartPhase(EvadeCourutine(timeToEvade));
  else
    StartPhase(BossConfusedRoutine());
}

// The fill images go (their containers stay), and no swipe or tap counts any more.
void BossFight::End(const char* moment) {
  if (bossHP) bossHP->gameObject().SetActive(false);
  if (playerHP) playerHP->gameObject().SetActive(false);
  // Set before OnFinishFight is raised, so a listener that asks IsFighting gets false.
  isEnd = true;
  needEvade = false;
  fightStart = false;
  Moment(moment);
  if (GameC* game = GameC::Instance()) game->OnFinishFight.Raise();
}

void BossFight::StartPhase(eng::Routine phase) {
  // Set before the routine starts, so a FightMoves call made while it runs finds the phase taken.
  phaseRunning_ = true;
  StartCoroutine(std::move(phase));
}

// The flag must be cleared first: FightMoves returns early while it is set, and no further phase
// would start.
void BossFight::PhaseOver() {
  phaseRunning_ = false;
  FightMoves();
}

// The slow motion's callbacks touch engine time alone and capture nothing, so the return to normal
// speed does not depend on this component.
void BossFight::Stun() {
  if (boss) {
    if (CameraController* c = CameraController::Instance(); c && c->cameraFollow) {
      c->SetCameraTarget(&boss->transform());
      c->SetCameraOffset(boss->CameraOffset());
    }
  }
  if (eng::Animator* a = BossAnim()) a->SetTrigger("Stun");
  // Slow motion: down to 0.01 in 0.3 s, then from 0.1 back up to exactly 1 in 3 s.
  eng::Tween::TimeScale(0.01f, 0.3f).SetEase(eng::Ease::InCubic).OnComplete([] {
    eng::GameTime().timeScale = 0.1f;
    eng::Tween::TimeScale(1.0f, 3.0f).SetEase(eng::Ease::Linear).OnComplete([] {
      eng::GameTime().timeScale = 1.0f;
    });
  });
}

// Waits frame by frame for JumpCourutine to set evading, adding up game time until the window is
// used up. The boss turns towards the place where the runner stood when the window opened and
// swings once the turn is done, so a leap in the meantime carries the runner out of the line.
eng::Routine BossFight::EvadeCourutine(float windowLength) {
  needEvade = true;
  evading = false;
  float elapsed = 0.0f;
  Moment("EvadeWindow");
  OnEvadeStart.Raise();
  if (boss && player)
    eng::Tween::LookAt(&boss->transform(), player->transform().position(), timeToRotate)
        .OnComplete([this] {
          if (eng::Animator* a = BossAnim()) a->SetTrigger("Heavy");
        });
  while (elapsed < windowLength) {
    elapsed += eng::GameTime().deltaTime;
    if (evading) {
      // Closed before PhaseOver, because that call may already start the next window, which sets
      // needEvade again. For the same reason nothing may change the phase fields after it.
      needEvade = false;
      currentEvades += 1.0f;
      Moment("Evaded");
      PhaseOver();
      co_return;
    }
    co_await eng::NextFrame();
  }
  // The window closed without a leap: no swipe counts until the next one opens.
  needEvade = false;
  Moment("EvadeMissed");
  PhaseOver();
  co_await eng::NextFrame();
}

void BossFight::OnSwipeAction(SwipeDirection swipeDirection) {
  if (!needEvade || isEnd) return;
  float angle = 0.0f;
  if (swipeDirection == SwipeDirection::Left) {
    if (eng::Animator* a = PlayerAnim()) a->SetTrigger("EvadeLeft");
    // A positive angle is a leap to the left, a negative one to the right; JumpCourutine takes the
    // sign over into its speed.
    angle = jumpDegree;
  } else if (swipeDirection == SwipeDirection::Right) {
    if (eng::Animator* a = PlayerAnim()) a->SetTrigger("EvadeRight");
    angle = -jumpDegree;
  } else {
    return;  // up and down are no leaps
  }
  eng::Current().trace.Write("moment", {{"name", "Leap"}, {"degrees", angle}});
  StartCoroutine(JumpCourutine(jumpTime, angle));
}

eng::Routine BossFight::JumpCourutine(float time, float jumpPosition) {
  const double end = eng::GameTime().time + time;
  const float speed = jumpPosition / time;  // degrees per second
  // Set once, not in the loop, so a leap that outlasts its window does not count as an evade in
  // the next one.
  evading = true;
  while (eng::GameTime().time < end) {
    co_await eng::EndOfFrame();
    // Either of them may have gone during the wait.
    if (!boss || !player) co_return;
    // Round the boss about the world's up axis; a positive angle turns +z towards +x.
    const glm::quat turn =
        glm::angleAxis(glm::radians(eng::GameTime().deltaTime * speed), glm::vec3(0, 1, 0));
    eng::Transform& t = player->transform();
    const glm::vec3 pivot = boss->transform().position();
    // The same turn is applied to position and rotation, so the runner keeps its distance from the
    // boss and its facing relative to it. The pivot is read anew per frame and follows a boss that
    // moves.
    t.SetPosition(pivot + turn * (t.position() - pivot));
    t.SetRotation(turn * t.rotation());
  }
}

void BossFight::BossHeavyAttack() {
  if (!IsFighting() || !boss) return;
  const eng::Transform& b = boss->transform();
  const bool struck =
      eng::Physics::Raycast(b.position() + rayOffset, b.forward(), HeavyRayLength, hit);
  // struck is tested first, so a collider left in hit by an earlier strike is not taken for this
  // one.
  const bool onRunner = struck && hit.collider && hit.collider->CompareTag("Player");
  eng::Current().trace.Write("moment", {{"name", "HeavyStrike"}, {"hitRunner", onRunner}});
  if (onRunner) PlayerTakeDamage();
}

void BossFight::PlayerTakeDamage() {
  RunnerTakesBlow(attackPower);
}

void BossFight::Attack() {
  // EnemyTakesBlow makes this test too, but here it also keeps a late punch from adding to
  // currentAttacks.
  if (!IsFighting()) return;
  EnemyTakesBlow(attackPower, nullptr);  // the boss's bar is tested when a phase ends
  currentAttacks += 1.0f;
}

eng::Routine BossFight::BossConfusedRoutine() {
  fightStart = true;
  if (eng::Animator* a = BossAnim()) a->SetBool("Confused", true);
  // Starts from zero, so punches that landed between confused phases do not shorten this one.
  currentAttacks = 0.0f;
  Moment("BossConfused");
  while (currentAttacks < attackTimes) co_await eng::EndOfFrame();
  fightStart = false;
  if (eng::Animator* a = BossAnim()) a->SetBool("Confused", false);
  PhaseOver();
}
