/*
 * Starts the finale on the player's first valid touch: the fight event goes out, the gate latches,
 * and the player gets its fight position and first camera point.
 */
#include "track/FinishTrigger.h"

#include "core/GameC.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/Player.h"

ENG_COMPONENT(FinishTrigger, f("mainTrigger", &FinishTrigger::mainTrigger);
              f("toFightPosition", &FinishTrigger::toFightPosition);
              f("cameraFinishPosition1", &FinishTrigger::cameraFinishPosition1);
              f("cameraFinishPosition2", &FinishTrigger::cameraFinishPosition2);
              f("cameraFinishPosition3", &FinishTrigger::cameraFinishPosition3);
              f("triggered", &FinishTrigger::triggered););

void FinishTrigger::OnTriggerEnter(eng::Collider& other) {
  if (triggered || !other.CompareTag("Player")) return;
  Player* player = other.gameObject().GetComponentInParent<Player>();
  // Returning before the latch is set means a dead runner does not use up the gate.
  if (!player || player->IsDead()) return;
  if (GameC* game = GameC::Instance()) game->OnStartFight.Raise();
  triggered = true;
  player->FightBoss(ToFightPosition(), CameraFinishPos1());
}
