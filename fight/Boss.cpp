/*
 * Turns the enemy's knock-out into a won level. Start binds the handlers to GameC's events; Dead
 * launches a tween along the world's +z, and SetTarget brings in the wind lines and the camera
 * shortly after. The flight closes in WallHit or, when the tween runs out, in Land, and both go on
 * to WinAfter, which reports the win to GameC. The flags knockedOut_, wallHit_ and winScheduled_
 * keep a repeated event from running a step twice.
 */
#include "fight/Boss.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "camera/CameraController.h"
#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "fight/FinaleController.h"

ENG_COMPONENT(Boss, f("anim", &Boss::anim); f("ragdoll", &Boss::ragdoll);
              f("mainCollider", &Boss::mainCollider); f("windLines", &Boss::windLines);
              f("maxFlyLength", &Boss::maxFlyLength); f("minFlyLength", &Boss::minFlyLength);
              f("minFlyTime", &Boss::minFlyTime); f("maxFlyTime", &Boss::maxFlyTime);
              f("cameraOffset", &Boss::cameraOffset); f("winDelay", &Boss::winDelay););

namespace {
// The clamp keeps the result between a and b, so a p of 1.3 flies no farther than a p of 1.
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

Boss* Boss::FindActive() {
  return eng::FindObjectOfType<Boss>();
}

// With the default 88 and 494, p = 0.5 gives 88 + 406 × 0.5 = 291 units; FlyTime gives 2.5 s for
// the same p.
float Boss::FlyLength(float p) const {
  return Lerp(minFlyLength, maxFlyLength, p);
}

float Boss::FlyTime(float p) const {
  return Lerp(minFlyTime, maxFlyTime, p);
}

void Boss::Start() {
  if (windLines) windLines->Stop();
  GameC* game = GameC::Instance();
  if (!game) return;
  game->WallHit.Add<&Boss::WallHit>(this);
  game->OnPlayerAttack.Add<&Boss::TakeDamage>(this);
  game->DragonKill.Add<&Boss::Dead>(this);
  // Set once the handlers are bound, so OnDestroy skips the removal if Start found no GameC.
  subscribed_ = true;
}

void Boss::OnDestroy() {
  GameC* game = GameC::InstanceOrNull();
  if (!game || !subscribed_) return;
  game->WallHit.Remove<&Boss::WallHit>(this);
  game->OnPlayerAttack.Remove<&Boss::TakeDamage>(this);
  game->DragonKill.Remove<&Boss::Dead>(this);
  subscribed_ = false;
}

void Boss::TakeDamage() {
  if (anim) anim->SetTrigger("Hit");
}

void Boss::Dead() {
  if (knockedOut_) return;  // the dragon and the punch knock it out once
  knockedOut_ = true;
  if (anim) anim->Play(FloatingState);
  FinaleController* finale = FinaleController::InstanceOrNull();
  // Without a finale the power counts as 0, which gives the shortest flight.
  const float p = finale ? finale->TotalPower() : 0.0f;
  const glm::vec3 from = transform().position();
  const float length = FlyLength(p), time = FlyTime(p);
  eng::Current().trace.Write(
      "moment",
      {{"name", "EnemyKnockedOut"}, {"totalPower", p}, {"flyLength", length}, {"flyTime", time}});
  flight_ =
      eng::Tween::Move(&transform(), from + glm::vec3(0.0f, 0.0f, length), time).OnComplete([this] {
        Land();
      });
  StartCoroutine(SetTarget());
}

eng::Routine Boss::SetTarget() {
  co_await eng::Seconds(0.05);
  if (windLines) windLines->Play();
  if (CameraController* c = CameraController::Instance(); c && c->cameraFollow) {
    c->SetCameraTarget(&transform());
    c->SetCameraOffset(cameraOffset);
  }
}

void Boss::WallHit() {
  if (wallHit_) return;  // a second wall changes nothing
  // Set before the flight is killed, so Land returns early should it still be called.
  wallHit_ = true;
  flight_.Kill();  // it stops where it crashed, and the camera with it
  if (windLines) windLines->Stop();
  if (anim) anim->SetEnabled(false);
  if (mainCollider) mainCollider->SetEnabled(false);
  if (ragdoll) ragdoll->EnableRagDoll(true);
  eng::Current().trace.Write("moment", {{"name", "EnemyHitWall"}});
  StartCoroutine(WinAfter(winDelay));
}

void Boss::Land() {
  // The flight is over without a wall in its way: the enemy is beaten all the same.
  if (wallHit_) return;
  if (windLines) windLines->Stop();
  eng::Current().trace.Write("moment", {{"name", "EnemyLanded"}});
  StartCoroutine(WinAfter(winDelay));
}

// winScheduled_ is set before the wait, so a wall met after Land, while the first delay is still
// running, cannot report a second win.
eng::Routine Boss::WinAfter(float delay) {
  if (winScheduled_) co_return;
  winScheduled_ = true;
  co_await eng::Seconds(delay);
  if (GameC* game = GameC::Instance()) game->LevelEnd(true);
}
