/*
 * Takes its colour from the material at creation; the player's touch then claims the portal, sends
 * out colour before element, starts the shrinking and disables the siblings.
 */
#include "track/Portal.h"

#include "core/GameC.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(Portal, f("scaleTransform", &Portal::scaleTransform);
              f("disablePortals", &Portal::disablePortals); f("powerType", &Portal::powerType);
              f("currentMaterial", &Portal::currentMaterial); f("disabled", &Portal::disabled););

// Without a renderer or material, mainColor keeps its default white.
void Portal::Awake() {
  if (!currentMaterial) return;
  if (eng::Material* m = currentMaterial->material()) mainColor = m->GetColor(BaseColor);
}

void Portal::OnTriggerEnter(eng::Collider& other) {
  if (disabled || !other.CompareTag("Player")) return;
  // Switched off first: whatever the handlers below do, this portal is taken.
  disabled = true;
  if (GameC* game = GameC::Instance()) {
    game->OnStyleChoose.Raise(mainColor);
    game->OnPortalPickup.Raise(powerType);
  }
  if (scaleTransform) eng::Tween::Scale(scaleTransform.get(), 0.0f, ShrinkTime);
  // Siblings just get their flag set; their visuals are not shrunk here.
  for (auto& p : disablePortals)
    if (p) p->Disable();
}
