/*
 * Shows the runner's effects for whichever element it is given. Each elemental request maps the
 * element to a slot in one of four families, then plays, activates or takes from a pool what the
 * slot holds. Init refills the breath slots from the worn skin, at the start and on each later
 * skin change, while nothing here reassigns the other families. Attack events from GameC drive the
 * slash directly, and currentSwordFx links switching a sword on with switching it off.
 */
#include "player/PlayerFxController.h"

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "pooling/PoolManager.h"
#include "pooling/PoolObject.h"
#include "shop/SkinController.h"

ENG_COMPONENT(
    PlayerFxController, f("waterPortal", &PlayerFxController::waterPortal);
    f("firePortal", &PlayerFxController::firePortal);
    f("rockPortal", &PlayerFxController::rockPortal);
    f("windPortal", &PlayerFxController::windPortal);
    f("cloudPortal", &PlayerFxController::cloudPortal);
    f("lightningPortal", &PlayerFxController::lightningPortal);
    f("notePortal", &PlayerFxController::notePortal);
    f("bugPortal", &PlayerFxController::bugPortal);
    f("snakePortal", &PlayerFxController::snakePortal);
    f("heartPortal", &PlayerFxController::heartPortal);
    f("waterBreath", &PlayerFxController::waterBreath);
    f("fireBreath", &PlayerFxController::fireBreath);
    f("rockBreath", &PlayerFxController::rockBreath);
    f("windBreath", &PlayerFxController::windBreath);
    f("cloudBreath", &PlayerFxController::cloudBreath);
    f("lightningBreath", &PlayerFxController::lightningBreath);
    f("noteBreath", &PlayerFxController::noteBreath);
    f("bugBreath", &PlayerFxController::bugBreath);
    f("snakeBreath", &PlayerFxController::snakeBreath);
    f("heartBreath", &PlayerFxController::heartBreath);
    f("waterpoof", &PlayerFxController::waterpoof); f("firepoof", &PlayerFxController::firepoof);
    f("rockpoof", &PlayerFxController::rockpoof); f("windpoof", &PlayerFxController::windpoof);
    f("cloudpoof", &PlayerFxController::cloudpoof);
    f("lightningpoof", &PlayerFxController::lightningpoof);
    f("notepoof", &PlayerFxController::notepoof); f("bugpoof", &PlayerFxController::bugpoof);
    f("snakepoof", &PlayerFxController::snakepoof); f("heartpoof", &PlayerFxController::heartpoof);
    f("dustPoof", &PlayerFxController::dustPoof); f("poofPlace", &PlayerFxController::poofPlace);
    f("waterDragon", &PlayerFxController::waterDragon);
    f("fireDragon", &PlayerFxController::fireDragon);
    f("rockDragon", &PlayerFxController::rockDragon);
    f("windDragon", &PlayerFxController::windDragon);
    f("cloudDragon", &PlayerFxController::cloudDragon);
    f("lightningDragon", &PlayerFxController::lightningDragon);
    f("noteDragon", &PlayerFxController::noteDragon);
    f("bugDragon", &PlayerFxController::bugDragon);
    f("snakeDragon", &PlayerFxController::snakeDragon);
    f("heartDragon", &PlayerFxController::heartDragon);
    f("rageMode", &PlayerFxController::rageMode); f("slash", &PlayerFxController::slash););

namespace {

// Maps an element to one of ten references and returns its address, so a caller can also write to
// the slot, as Init does. The arguments begin with fire, then water, unlike the field
// declarations, which begin with water; all share one type, so a swapped pair would compile and
// silently show the wrong element.
template <class T>
T* Pick(PowerType t, T& fire, T& water, T& rock, T& wind, T& cloud, T& lightning, T& note, T& bug,
        T& snake, T& heart) {
  switch (t) {
    case PowerType::Fire:
      return &fire;
    case PowerType::Water:
      return &water;
    case PowerType::Rock:
      return &rock;
    case PowerType::Wind:
      return &wind;
    case PowerType::Cloud:
      return &cloud;
    case PowerType::Lightning:
      return &lightning;
    case PowerType::Note:
      return &note;
    case PowerType::Bug:
      return &bug;
    case PowerType::Snake:
      return &snake;
    case PowerType::Heart:
      return &heart;
  }
  // Reached for a value outside the ten cases; callers handed an arbitrary element test for this
  // null.
  return nullptr;
}

}  // namespace

PlayerFxController::Effect* PlayerFxController::PortalSlot(PowerType t) {
  return Pick(t, firePortal, waterPortal, rockPortal, windPortal, cloudPortal, lightningPortal,
              notePortal, bugPortal, snakePortal, heartPortal);
}
PlayerFxController::Effect* PlayerFxController::BreathSlot(PowerType t) {
  return Pick(t, fireBreath, waterBreath, rockBreath, windBreath, cloudBreath, lightningBreath,
              noteBreath, bugBreath, snakeBreath, heartBreath);
}
PlayerFxController::Template* PlayerFxController::PoofSlot(PowerType t) {
  return Pick(t, firepoof, waterpoof, rockpoof, windpoof, cloudpoof, lightningpoof, notepoof,
              bugpoof, snakepoof, heartpoof);
}
PlayerFxController::Template* PlayerFxController::DragonSlot(PowerType t) {
  return Pick(t, fireDragon, waterDragon, rockDragon, windDragon, cloudDragon, lightningDragon,
              noteDragon, bugDragon, snakeDragon, heartDragon);
}

void PlayerFxController::Awake() {
  skinController = GetComponent<SkinController>();
  if (GameC* game = GameC::Instance()) {
    // Each handler added here has its match in OnDestroy. Keep the two lists equal, or an event
    // could call a destroyed component.
    game->OnPlayerAttack.Add<&PlayerFxController::Slash>(this);
    game->AttackOnRun.Add<&PlayerFxController::Slash>(this);
    game->OnSkinChanged.Add<&PlayerFxController::SkinChanged>(this);
  }
}

void PlayerFxController::Start() {
  Init();
  started_ = true;
}

void PlayerFxController::OnDestroy() {
  if (GameC* game = GameC::InstanceOrNull()) {
    game->OnPlayerAttack.Remove<&PlayerFxController::Slash>(this);
    game->AttackOnRun.Remove<&PlayerFxController::Slash>(this);
    game->OnSkinChanged.Remove<&PlayerFxController::SkinChanged>(this);
  }
}

void PlayerFxController::SkinChanged() {
  // Before the first run Init takes them anyway.
  if (started_) Init();
}

void PlayerFxController::Init() {
  SkinItem* skin = skinController ? skinController->CurrentSkinItem() : nullptr;
  // Without a worn skin the breath slots keep what they held.
  if (skin) {
    for (int i = 0; i < kPowerTypeCount; ++i) {
      // Every index below kPowerTypeCount must be one of the ten cases in Pick, as the slot is
      // dereferenced without a test.
      const PowerType t = static_cast<PowerType>(i);
      *BreathSlot(t) = skin->Breath(t);
    }
  }
  // After a skin change currentSwordFx still refers to the effect taken from the previous skin,
  // not to the refilled slot, so this switches the old sword off; the new one waits for the next
  // SwordFx.
  StopSwordFx();
}

void PlayerFxController::Poof(bool good, PowerType powerType) {
  // An element without a slot leaves the earlier choice in place, while an empty slot clears it,
  // and a good burst then shows nothing.
  if (Template* slot = PoofSlot(powerType)) poolObject = *slot;
  eng::GameObject* effect = good ? poolObject.get() : dustPoof.get();
  if (!effect) return;
  const glm::vec3 at = poofPlace ? poofPlace->position() : transform().position();
  ReusePooledEffect(*effect, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PlayerFxController::ReusePooledEffect(eng::GameObject& effect, const glm::vec3& position,
                                           const glm::quat& rotation) {
  // A burst shows only through its pool: the level makes every copy up front.
  PoolManager* pools = PoolManager::InstanceOrNull();
  const PoolObject* pooled = effect.GetComponent<PoolObject>();
  // Pools are looked up by the instance ID of the template, so the object passed must be the very
  // one its pool is registered under; another copy of the same effect would not be found.
  if (pools && pooled && pools->poolDictionary.count(effect.GetInstanceID()) != 0) {
    pools->ReuseObject(pooled, position, rotation);
    return;
  }
  // One flag covers all effects: after the first missing pool is logged, a different effect
  // without a pool is skipped silently.
  if (noPoolLogged_) return;
  noPoolLogged_ = true;
  eng::LogWarning("PlayerFxController: no pool for \"" + effect.name +
                  "\"; pick-up bursts are not shown");
}

void PlayerFxController::PortalFx(PowerType portalType) {
  // The first test covers an element outside the ten, the second a slot with no effect set.
  if (Effect* slot = PortalSlot(portalType); slot && *slot) (*slot)->Play();
}

void PlayerFxController::SwordFx(PowerType powerType) {
  Effect* slot = BreathSlot(powerType);
  // Returning here leaves currentSwordFx unchanged, so the earlier sword remains the one
  // StopSwordFx switches off.
  if (!slot || !*slot) return;
  (*slot)->gameObject().SetActive(true);
  currentSwordFx = *slot;
}

void PlayerFxController::StopSwordFx() {
  // The reference is kept, so a repeated call just deactivates the same object again.
  if (currentSwordFx) currentSwordFx->gameObject().SetActive(false);
}

void PlayerFxController::StartRageMode(bool inRage) {
  if (!rageMode) return;
  if (inRage)
    rageMode->Play();
  else
    rageMode->Stop();
}

void PlayerFxController::SpawnDragon(PowerType powerType) {
  // Activates the referenced object itself rather than a copy, and nothing in this class switches
  // it off again.
  if (Template* slot = DragonSlot(powerType); slot && *slot) (*slot)->SetActive(true);
}

void PlayerFxController::Slash() {
  if (slash) slash->Play();
}
