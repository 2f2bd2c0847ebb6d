/*
 * Bobs on one endless tween and hands its element to the game on the player's touch. Awake must
 * run before Start, because it computes the height the tween aims for.
 */
#include "track/PrefabMover.h"

#include "core/GameC.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(PrefabMover, f("upDistance", &PrefabMover::upDistance);
              f("upDownSpeed", &PrefabMover::upDownSpeed); f("easeType", &PrefabMover::easeType);
              f("powerType", &PrefabMover::powerType);
              f("upperPosition", &PrefabMover::upperPosition););

void PrefabMover::Awake() {
  // This replaces a registered upperPosition: created at y 2 with upDistance 1, the top is 3.
  upperPosition = transform().position().y + upDistance;
}

void PrefabMover::Start() {
  eng::Tween::MoveY(&transform(), upperPosition, upDownSpeed)
      .SetEase(easeType)
      .SetLoops(-1, eng::LoopType::Yoyo);
}

void PrefabMover::OnTriggerEnter(eng::Collider& other) {
  if (!gameObject().activeInHierarchy() || !other.CompareTag("Player")) return;
  if (GameC* game = GameC::Instance()) game->OnPowerupPickup.Raise(powerType);
  eng::haptics::LightImpact();
  gameObject().SetActive(false);
}
