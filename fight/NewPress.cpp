#include "fight/NewPress.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace {

// A press on a graphic that belongs to a clickable control (a button, a
// toggle) is the control's.
bool OnButton(glm::vec2 screenPoint) {
  eng::Graphic* hit = eng::UiRaycast(screenPoint);
  if (!hit) return false;
  return eng::FindEventHandler<eng::IPointerClickHandler>(&hit->gameObject()) != nullptr;
}

}  // namespace

bool NewPress() {
  for (const glm::vec2& p : eng::Current().input.pressesThisFrame())
    if (!OnButton(p)) return true;
  return false;
}
