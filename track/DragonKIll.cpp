/*
 * Passes the strike on only while a GameC instance exists.
 */
#include "track/DragonKIll.h"

#include "core/GameC.h"
#include "engine/Registry.h"

ENG_COMPONENT(DragonKIll);

void DragonKIll::Die() {
  if (GameC* game = GameC::Instance()) game->DragonKill.Raise();
}
