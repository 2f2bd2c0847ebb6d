/*
 * Hands camera requests to the component that carries each one out. The follow rig must be
 * assigned before its setters are called, while the shake and effects references may be empty.
 */
#include "camera/CameraController.h"

#include "engine/Registry.h"

ENG_COMPONENT(CameraController, f("cameraFollow", &CameraController::cameraFollow);
              f("cameraShake", &CameraController::cameraShake);
              f("cameraFx", &CameraController::cameraFx););

void CameraController::SetCameraTarget(eng::Transform* target) {
  cameraFollow->target = target;
}

void CameraController::SetCameraOffset(const glm::vec3& offset) {
  if (cameraShake) cameraShake->StopShake();
  cameraFollow->SetOffset(offset);
}

void CameraController::SetRotate(bool isRotate) {
  cameraFollow->rotate = isRotate;
}

void CameraController::CameraShake() {
  // Reaches the shake component only through its subscription, made in that component's Start.
  Shake.Raise();
}

void CameraController::Confetti() {
  if (cameraFx) cameraFx->ConfettiPlay();
}
