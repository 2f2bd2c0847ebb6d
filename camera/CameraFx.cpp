/*
 * Plays confetti on request and clears the level's effects when the game controller announces a
 * new load. Start subscribes StopFx to that event and OnDestroy removes it.
 */
#include "camera/CameraFx.h"

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(CameraFx, f("confettiFx", &CameraFx::confettiFx););

void CameraFx::Start() {
  game_ = GameC::Instance();
  if (game_) game_->OnLevelStartLoading.Add<&CameraFx::StopFx>(this);
}

void CameraFx::OnDestroy() {
  // The camera goes with its level scene; the game controller stays.
  if (game_) game_->OnLevelStartLoading.Remove<&CameraFx::StopFx>(this);
}

void CameraFx::StopFx(int) {
  if (confettiFx) confettiFx->Stop(true, eng::ParticleSystemStopBehavior::StopEmittingAndClear);
  // Killed before the scale is reset, since a tween still running could overwrite the 1 on its
  // next update.
  eng::Tween::KillTimeScaleTweens();
  eng::GameTime().timeScale = 1.0f;
}

void CameraFx::ConfettiPlay() {
  if (confettiFx) confettiFx->Play(true);
}
