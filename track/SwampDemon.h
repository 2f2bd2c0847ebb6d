#pragma once
// A small elemental enemy that patrols between where it stands and an end
// point. The runner's body punches it away (ragdoll and push) and receives its
// element as from a power-up. A punched (dead) demon ignores every further
// contact, so it gives its power once.
//
// Its animation controller gets "Left" when a patrol starts out and "Right"
// when it turns back.

#include <glm/glm.hpp>

#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

class RagdollHandler;

class SwampDemon : public eng::Component {
 public:
  eng::Ref<eng::Transform> endPosition;  ///< far end of the patrol
  float moveTime = 2.0f;                 ///< seconds of one way
  bool moveAble = true;                  ///< the demon patrols
  PowerType powerType = PowerType::Fire;
  float pushAway = 10.0f;                     ///< strength of the push when punched
  glm::vec3 pushWay{0.0f, 0.5f, 1.0f};        ///< direction of the push
  eng::Ref<eng::MeshRenderer> demonMaterial;  ///< first material is tinted by ChangeDemonColor
  glm::vec4 newColor{1.0f};                   ///< the last colour set by ChangeDemonColor
  eng::Event<> OnRoutuineComplete;            ///< end of each patrol cycle (there and back)
  glm::vec3 startPos{0.0f};                   ///< near end of the patrol (where it was created)
  eng::Ref<RagdollHandler> ragdollHandler;
  eng::Ref<eng::Animator> anim;
  bool dead = false;

  static constexpr const char* DemonMainColor = "_DemonMainColor";

  /// One patrol cycle: out to endPosition, then back to startPos.
  void MovingRoutine();
  /// Punched: ragdoll, push, and the patrol stops where it is.
  void Kill();
  /// Starts the next cycle unless the demon is dead.
  void RestartCourutine();
  void ChangeDemonPowertype(PowerType type) { powerType = type; }
  void ChangeDemonColor(const glm::vec4& powerTypeColor);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void Trigger(const char* name);
};
