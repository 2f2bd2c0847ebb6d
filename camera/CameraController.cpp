#include "camera/CameraController.h"

#include "engine/Registry.h"

ENG_COMPONENT(CameraController, f("cameraFollow", &CameraController::cameraFollow););

void CameraController::SetCameraTarget(eng::Transform* target) {
  cameraFollow->target = target;
}

void CameraController::SetCameraOffset(const glm::vec3& offset) {
  cameraFollow->SetOffset(offset);
}

void CameraController::SetRotate(bool isRotate) {
  cameraFollow->rotate = isRotate;
}

void CameraController::CameraShake() {
  Shake.Raise();
}
