/*
 * Ties the playback rate of one particle effect to a speed value.
 */
#include "player/VfxHandler.h"

#include "engine/Registry.h"

ENG_COMPONENT(VfxHandler, );

void VfxHandler::Start() {
  windFx = GetComponentInChildren<eng::ParticleSystem>();
  if (windFx) windFx->simulationSpeed = 0.0f;
}

void VfxHandler::SetSpeed(float speed) {
  // A speed of 1 keeps the wind frozen at 0; 1.5 plays it at half rate.
  if (windFx) windFx->simulationSpeed = speed - 1.0f;
}

void VfxHandler::Stop() {
  if (windFx) windFx->Stop();
}
