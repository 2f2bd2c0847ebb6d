/*
 * Keeps at most one shake tween, held in shake_, and starts it on the controller's event. Start
 * subscribes; OnDestroy unsubscribes first and then ends a running shake.
 */
#include "camera/CameraShake.h"

#include "camera/CameraController.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"

ENG_COMPONENT(CameraShake, f("shakeDuration", &CameraShake::shakeDuration);
              f("shakeAmount", &CameraShake::shakeAmount);
              f("shakeEase", &CameraShake::shakeEase););

namespace {

constexpr int kVibrato = 10;
constexpr float kRandomness = 90.0f;

}  // namespace

void CameraShake::Start() {
  controller_ = CameraController::Instance();
  if (controller_) controller_->Shake.Add<&CameraShake::Shake>(this);
}

void CameraShake::OnDestroy() {
  if (controller_) controller_->Shake.Remove<&CameraShake::Shake>(this);
  StopShake();
}

void CameraShake::Shake() {
  // Written as a negated comparison so that a NaN duration is refused as well.
  if (!(shakeDuration > 0.0f)) return;
  // Must come before the new tween is created, which would otherwise take a displaced position as
  // its resting place.
  StopShake();
  eng::Camera* cam = eng::Camera::main();
  eng::Transform* target = cam ? &cam->transform() : &transform();
  shake_ = eng::Tween::Shake(target, shakeDuration, shakeAmount, kVibrato, kRandomness, true)
               .SetEase(shakeEase);
}

void CameraShake::StopShake() {
  shake_.Kill(true);  // jumps to the end: exactly the position it began from
  shake_ = eng::Tween();
}
