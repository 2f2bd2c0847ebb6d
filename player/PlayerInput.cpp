#include "player/PlayerInput.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(PlayerInput, );

glm::vec2 PlayerInput::GetTouchPosition() const {
  return eng::Current().input.touchPosition();
}

void PlayerInput::Update() {
  const eng::Input& in = eng::Current().input;
  // Only the first case that holds runs: the press frame only records where
  // the finger is, so the first delta comes from the frame after it.
  if (in.GetMouseButtonDown(0)) {
    const glm::vec2 p = GetTouchPosition();
    previousPosition = {p.x, p.y, 0.0f};
  } else if (in.GetMouseButton(0)) {
    const glm::vec2 p = GetTouchPosition();
    currentPosition = {p.x, p.y, 0.0f};
    deltaPosition = {p.x - previousPosition.x, p.y - previousPosition.y, 0.0f - previousPosition.z};
    previousPosition = {p.x, p.y, 0.0f};
  } else if (in.GetMouseButtonUp(0)) {
    previousPosition = currentPosition = deltaPosition = glm::vec3(0.0f);
  }
}
