/*
 * Registers a skin's fields under the names scene data uses, completes the two component
 * references on Awake, and picks the breath effect that belongs to a PowerType.
 */
#include "shop/SkinItem.h"

#include "engine/Registry.h"

ENG_COMPONENT(SkinItem, f("animator", &SkinItem::animator);
              f("ragdollHandler", &SkinItem::ragdollHandler);
              f("isTwoHanded", &SkinItem::isTwoHanded);
              f("rightSwordBuffPosition", &SkinItem::rightSwordBuffPosition);
              f("leftSwordBuffPosition", &SkinItem::leftSwordBuffPosition);
              f("waterBreath", &SkinItem::waterBreath); f("fireBreath", &SkinItem::fireBreath);
              f("rockBreath", &SkinItem::rockBreath); f("windBreath", &SkinItem::windBreath);
              f("cloudBreath", &SkinItem::cloudBreath);
              f("lightningBreath", &SkinItem::lightningBreath);
              f("noteBreath", &SkinItem::noteBreath); f("bugBreath", &SkinItem::bugBreath);
              f("snakeBreath", &SkinItem::snakeBreath); f("heartBreath", &SkinItem::heartBreath););

void SkinItem::Awake() {
  if (!animator) animator = GetComponent<eng::Animator>();
  // The leading :: is needed because inside this class the plain name RagdollHandler finds the
  // getter, not the type. A reference that is already set is kept.
  if (!ragdollHandler) ragdollHandler = GetComponent<::RagdollHandler>();
}

eng::ParticleSystem* SkinItem::Breath(PowerType power) const {
  // The switch has no default, so a compiler can warn when a new PowerType lacks a case; a value
  // outside the list falls through to the final null. A listed element whose effect was left unset
  // also gives null.
  switch (power) {
    case PowerType::Fire:
      return fireBreath.get();
    case PowerType::Water:
      return waterBreath.get();
    case PowerType::Rock:
      return rockBreath.get();
    case PowerType::Wind:
      return windBreath.get();
    case PowerType::Cloud:
      return cloudBreath.get();
    case PowerType::Lightning:
      return lightningBreath.get();
    case PowerType::Note:
      return noteBreath.get();
    case PowerType::Bug:
      return bugBreath.get();
    case PowerType::Snake:
      return snakeBreath.get();
    case PowerType::Heart:
      return heartBreath.get();
  }
  return nullptr;
}
