/*
 * Deactivates the object on a matching touch instead of destroying it, whatever the tag is.
 */
#include "track/Powerup.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"

ENG_COMPONENT(Powerup, f("playerTag", &Powerup::playerTag););

void Powerup::OnTriggerEnter(eng::Collider& other) {
  if (other.CompareTag(playerTag)) gameObject().SetActive(false);
}
