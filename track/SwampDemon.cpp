/*
 * Runs a patrol as a chain of two-leg sequences: the end of the way back raises
 * OnRoutuineComplete, whose handler starts the next cycle while the demon lives. A player's touch
 * passes on the element and calls Kill, which breaks that chain.
 */
#include "track/SwampDemon.h"

#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/RagdollHandler.h"

ENG_COMPONENT(SwampDemon, f("endPosition", &SwampDemon::endPosition);
              f("moveTime", &SwampDemon::moveTime); f("moveAble", &SwampDemon::moveAble);
              f("powerType", &SwampDemon::powerType); f("pushAway", &SwampDemon::pushAway);
              f("pushWay", &SwampDemon::pushWay); f("demonMaterial", &SwampDemon::demonMaterial);
              f("newColor", &SwampDemon::newColor););

void SwampDemon::Awake() {
  anim = GetComponent<eng::Animator>();
  ragdollHandler = GetComponent<RagdollHandler>();
  startPos = transform().position();
  OnRoutuineComplete.Add<&SwampDemon::RestartCourutine>(this);
}

void SwampDemon::OnDestroy() {
  // Pairs with the Add in Awake, so the event keeps no handler to a destroyed demon.
  OnRoutuineComplete.Remove<&SwampDemon::RestartCourutine>(this);
}

void SwampDemon::Start() {
  if (moveAble) MovingRoutine();
}

void SwampDemon::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void SwampDemon::MovingRoutine() {
  Trigger("Left");
  // With no endPosition both legs lead to startPos: the demon stays put, yet the cycle and its
  // animation triggers go on.
  const glm::vec3 end = endPosition ? endPosition->position() : startPos;
  eng::Sequence::Create()
      .Append(
          eng::Tween::Move(&transform(), end, moveTime).OnComplete([this] { Trigger("Right"); }))
      .Append(eng::Tween::Move(&transform(), startPos, moveTime).OnComplete([this] {
        OnRoutuineComplete.Raise();
      }));
}

void SwampDemon::RestartCourutine() {
  if (!dead) MovingRoutine();
}

void SwampDemon::Kill() {
  // RestartCourutine checks this flag, so no new cycle can follow.
  dead = true;
  if (anim) anim->SetEnabled(false);
  if (ragdollHandler) {
    ragdollHandler->EnableRagDoll(true);
    // pushWay is not normalised, so its length scales the push too: the defaults give (0, 5, 10).
    ragdollHandler->AddForce(pushAway * pushWay);
  }
  eng::Tween::KillTweensOf(&transform());
}

void SwampDemon::ChangeDemonColor(const glm::vec4& powerTypeColor) {
  if (demonMaterial)
    if (eng::Material* m = demonMaterial->material()) m->SetColor(DemonMainColor, powerTypeColor);
  newColor = powerTypeColor;
}

void SwampDemon::OnTriggerEnter(eng::Collider& other) {
  if (dead || !other.CompareTag("Player")) return;
  Player* player = other.gameObject().GetComponentInParent<Player>();
  if (!player) return;
  if (eng::Animator* a = player->PlayerAnimator()) a->SetTrigger("Punch");
  player->Demon(powerType);
  Kill();
}
