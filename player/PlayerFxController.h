#pragma once
// The runner's effects: per element a portal burst, a pick-up burst, the sword
// breath of a full power bar and the dragon that finishes the enemy; the rage
// aura and the slash of a punch.
//
// The breath effects belong to the skin worn: they are taken from it when the
// runner first runs and again whenever the skin changes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/particles/ParticleSystem.h"

class SkinController;

class PlayerFxController : public eng::Component {
 public:
  using Effect = eng::Ref<eng::ParticleSystem>;
  using Template = eng::Ref<eng::GameObject>;

  Effect waterPortal, firePortal, rockPortal, windPortal, cloudPortal, lightningPortal, notePortal,
      bugPortal, snakePortal, heartPortal;
  Effect waterBreath, fireBreath, rockBreath, windBreath, cloudBreath, lightningBreath, noteBreath,
      bugBreath, snakeBreath, heartBreath;
  Template waterpoof, firepoof, rockpoof, windpoof, cloudpoof, lightningpoof, notepoof, bugpoof,
      snakepoof, heartpoof;
  Template dustPoof;                   ///< the burst of a pick-up against the current element
  eng::Ref<eng::Transform> poofPlace;  ///< where pick-up bursts appear
  Template waterDragon, fireDragon, rockDragon, windDragon, cloudDragon, lightningDragon,
      noteDragon, bugDragon, snakeDragon, heartDragon;
  Effect rageMode;        ///< aura of the rage mode
  Effect slash;           ///< slash of a punch
  Template poolObject;    ///< the element burst chosen by the last Poof
  Effect currentSwordFx;  ///< the sword effect switched on last
  eng::Ref<SkinController> skinController;

  /// A pick-up burst at poofPlace: the element's when `good`, dust otherwise.
  /// The picked element's burst is remembered either way.
  void Poof(bool good, PowerType powerType);
  void PortalFx(PowerType portalType);
  /// Switches the element's sword breath on (earlier ones stay on).
  void SwordFx(PowerType powerType);
  void StopSwordFx();
  void StartRageMode(bool inRage);
  void SpawnDragon(PowerType powerType);
  void Slash();
  /// Takes the worn skin's breath effects, then switches the last sword off.
  void Init();

  /// The slot of an element in each family (null outside the ten).
  Effect* PortalSlot(PowerType t);
  Effect* BreathSlot(PowerType t);
  Template* PoofSlot(PowerType t);
  Template* DragonSlot(PowerType t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SkinChanged();
  /// Hands out the next pooled copy of `effect`; without a pool nothing shows
  /// (said once in the log).
  void ReusePooledEffect(eng::GameObject& effect, const glm::vec3& position,
                         const glm::quat& rotation);
  bool started_ = false;
  bool noPoolLogged_ = false;
};
