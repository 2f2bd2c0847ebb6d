#include "player/InputSystem.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(InputSystem, );

void InputSystem::Awake() {
  Register();
  mainCamera = eng::Camera::main();
}

eng::Camera* InputSystem::MainCamera() {
  if (!mainCamera) mainCamera = eng::Camera::main();
  return mainCamera.get();
}

void InputSystem::OnPointerDown(eng::PointerEventData&) {
  if (!IsCameraIncluded()) return;
  OnTouch.Raise();
  startScreen_ = eng::Current().input.mousePosition();
  GetSwipePoints(startTouchPosition);
}

void InputSystem::OnPointerUp(eng::PointerEventData&) {
  if (!IsCameraIncluded()) return;
  OnRelease.Raise();
  GetSwipePoints(endTouchPosition);
  // Both ends on the near plane of the camera as it stands now: a camera that
  // moved during the stroke (following a leaping runner) must not turn it round.
  eng::Camera* cam = MainCamera();
  startTouchPosition =
      cam->ScreenToWorldPoint({startScreen_.x, startScreen_.y, cam->nearClipPlane});
  Swipe();
}

void InputSystem::OnDrag(eng::PointerEventData& e) {
  if (IsCameraIncluded()) OnDragAction.Raise(e.delta);
}

void InputSystem::GetSwipePoints(glm::vec3& point) {
  eng::Camera* cam = MainCamera();
  const glm::vec2 p = eng::Current().input.mousePosition();
  point = cam->ScreenToWorldPoint({p.x, p.y, cam->nearClipPlane});
}

void InputSystem::Swipe() {
  // Left and right as the player sees them: along the camera's own axes, so a
  // camera turned round with the runner does not swap them.
  glm::vec3 d = endTouchPosition - startTouchPosition;
  if (eng::Camera* cam = MainCamera()) d = glm::inverse(cam->transform().rotation()) * d;
  const float ax = std::abs(d.x);
  const float ay = std::abs(d.y);
  if (d.x > 0 && ax > ay)
    OnSwipe.Raise(SwipeDirection::Right);
  else if (d.x < 0 && ax > ay)
    OnSwipe.Raise(SwipeDirection::Left);
  else if (d.y > 0 && ax < ay)
    OnSwipe.Raise(SwipeDirection::Up);
  else if (d.y < 0 && ax < ay)
    OnSwipe.Raise(SwipeDirection::Down);
}
