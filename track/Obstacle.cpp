/*
 * Decides whether a touch kills the player or smashes the hazard, and moves the hazard kinds with
 * endless tweens started once from Start. Start goes through two virtual hooks, so a new kind
 * overrides just the movement it has and inherits the contact rule. A transform reference left
 * unset leaves out the movement that needs it.
 */
#include "track/Obstacle.h"
#include <nlohmann/json.hpp>

#include "engine/Engine.h"

#include "camera/CameraController.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "track/HazardBreak.h"

ENG_COMPONENT(Obstacle, f("movable", &Obstacle::movable););
ENG_COMPONENT(Obstacle1, f("movable", &Obstacle1::movable);
              f("rotationTransform", &Obstacle1::rotationTransform);
              f("rotateTime", &Obstacle1::rotateTime); f("endPoint", &Obstacle1::endPoint);
              f("moveTime", &Obstacle1::moveTime););
ENG_COMPONENT(Obstacle2, f("movable", &Obstacle2::movable);
              f("rotationTransform", &Obstacle2::rotationTransform);
              f("maxAngle", &Obstacle2::maxAngle); f("animationTime", &Obstacle2::animationTime););
ENG_COMPONENT(ObstacleSaw, f("movable", &ObstacleSaw::movable);
              f("rotateTransform", &ObstacleSaw::rotateTransform);
              f("rotateTime", &ObstacleSaw::rotateTime);
              f("moveTransform", &ObstacleSaw::moveTransform);
              f("endPosition", &ObstacleSaw::endPosition); f("moveTime", &ObstacleSaw::moveTime););

using eng::LoopType;
using eng::RotateMode;
using eng::Tween;

void Obstacle::Start() {
  StartMoveAlways();
  if (movable) StartMove();
}

void Obstacle::OnTriggerEnter(eng::Collider& other) {
  // A smashed hazard is inactive, so a contact reported after the smash neither kills nor punches
  // again.
  if (!gameObject().activeInHierarchy() || !other.CompareTag("Player")) return;
  Player* player = other.gameObject().GetComponentInParent<Player>();
  if (!player) return;
  if (!player->inRage) {
    player->Die();
    return;
  }
  eng::Current().trace.Write("moment", {{"name", "HazardSmashed"}, {"hazard", name()}});
  if (eng::Animator* a = player->PlayerAnimator()) a->SetTrigger("Punch");
  if (CameraController* cam = CameraController::Instance()) cam->CameraShake();
  // This has to come before the hazard is switched off: Break skips renderers that are not active
  // and enabled, so afterwards it would find no pieces to throw.
  if (HazardBreak* pieces = GetComponentInChildren<HazardBreak>()) {
    // The blow lands at the runner's chest, a little ahead of it.
    const eng::Transform& body = player->transform();
    // With no movement component the speed is 0, and HazardBreak then pushes the pieces along
    // world +z.
    const float speed = player->playerMovement ? player->playerMovement->ForwardSpeed : 0.0f;
    pieces->Break(gameObject(),
                  body.position() + glm::vec3(0.0f, 1.0f, 0.0f) + body.forward() * 0.5f,
                  body.forward() * speed);
  }
  gameObject().SetActive(false);
}

void Obstacle1::StartMoveAlways() {
  if (!rotationTransform) return;
  Tween::Rotate(rotationTransform.get(), {0, 360, 0}, rotateTime, RotateMode::Beyond360)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

void Obstacle1::StartMove() {
  if (!rotationTransform || !endPoint) return;
  // The end position is read once here, so moving endPoint later does not shift the path.
  Tween::Move(rotationTransform.get(), endPoint->position(), moveTime)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
}

void Obstacle2::StartMove() {
  if (!rotationTransform) return;
  // Starting at one extreme makes the Yoyo cover the whole swing: by default from +90 to -90
  // degrees in 1.5 seconds and back in another 1.5.
  rotationTransform->SetLocalEulerAngles({0, 0, maxAngle});
  Tween::LocalRotate(rotationTransform.get(), {0, 0, -maxAngle}, animationTime)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
}

void ObstacleSaw::StartMoveAlways() {
  if (!rotateTransform) return;
  Tween::LocalRotate(rotateTransform.get(), {0, 0, 360}, rotateTime, RotateMode::Beyond360)
      .SetEase(eng::Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
}

void ObstacleSaw::StartMove() {
  if (!moveTransform || !endPosition) return;
  // The easing slows the saw at both ends of its rail, where the linear Obstacle1 turns round at
  // full speed.
  Tween::Move(moveTransform.get(), endPosition->position(), moveTime)
      .SetEase(eng::Ease::InOutCubic)
      .SetLoops(-1, LoopType::Yoyo);
}
