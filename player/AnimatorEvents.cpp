/*
 * Ties the event names used in animation clips to operations that pass them on to GameC; without a
 * GameC the event is dropped. The strings must match the clips' names exactly.
 */
#include "player/AnimatorEvents.h"

#include "core/GameC.h"
#include "engine/Registry.h"

ENG_COMPONENT(AnimatorEvents, );

AnimatorEvents::AnimatorEvents() {
  On("Attack", [this] { Attack(); });
  On("AttackOnRun", [this] { AttackOnRun(); });
  On("BossAttack", [this] { BossAttack(); });
  On("Heavy", [this] { Heavy(); });
  On("Win", [this] { Win(); });
}

void AnimatorEvents::Attack() {
  if (GameC* game = GameC::Instance()) game->OnPlayerAttack.Raise();
}

void AnimatorEvents::AttackOnRun() {
  if (GameC* game = GameC::Instance()) game->AttackOnRun.Raise();
}

void AnimatorEvents::BossAttack() {
  if (GameC* game = GameC::Instance()) game->OnBossAttack.Raise();
}

void AnimatorEvents::Heavy() {
  if (GameC* game = GameC::Instance()) game->OnBossHeavy.Raise();
}

void AnimatorEvents::Win() {
  if (won_) return;  // a stun clip played again does not win the level twice
  // Set before LevelEnd runs, so a Win that comes from inside that call returns at once.
  won_ = true;
  if (GameC* game = GameC::Instance()) game->LevelEnd(true);
}
