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
  GetSwipePoints(startTouchPosition);
}

void InputSystem::OnPointerUp(eng::PointerEventData&) {
  if (!IsCameraIncluded()) return;
  OnRelease.Raise();
  GetSwipePoints(endTouchPosition);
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
  const glm::vec3 d = endTouchPosition - startTouchPosition;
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
