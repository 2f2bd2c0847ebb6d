/*
 * Turns pointer events into a pressed state, an optional press scale and click notifications. A
 * press is recorded only while the control is interactable, while a pointer release and disabling
 * both undo it through Release. The state is not stored but worked out from the pressed flag and
 * the interactable checks when it or the tint is asked for. Awake or SetTargetGraphic links a
 * graphic back to its control.
 */
#include "engine/ui/Selectable.h"

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"

namespace eng {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsAbove(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

glm::vec4 Selectable::currentTint() const {
  if (transition == Transition::None) return glm::vec4(1.0f);
  switch (currentState()) {
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
    case State::Normal:
      break;
  }
  return normalColor;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  if (Graphic* g = targetGraphic.get()) g->tintSource_ = this;
}

void Selectable::SetTargetGraphic(Graphic* g) {
  targetGraphic = g;
  if (g) g->tintSource_ = this;
}

void Selectable::OnDisable() {
  Release();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  // punched_ keeps a second press before a release from saving the already scaled size as the rest
  // size. With pressedScale 0.9, Release would then restore 0.9 instead of 1.
  if (pressedScale != 1.0f && !punched_) {
    restScale_ = transform().localScale();
    transform().SetLocalScale(restScale_ * glm::vec3(pressedScale, pressedScale, 1.0f));
    punched_ = true;
  }
}

void Selectable::OnPointerUp(PointerEventData&) {
  Release();
}

void Selectable::Release() {
  pressed_ = false;
  if (punched_) {
    transform().SetLocalScale(restScale_);
    punched_ = false;
  }
}

Event<Selectable&> Selectable::onAnyClick;

void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  onClick.Raise();
  onAnyClick.Raise(*this);
}

void Toggle::SetIsOn(bool on) {
  // Setting the value it already has raises nothing, so a handler that sets the same value again
  // cannot loop.
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  SetIsOn(!isOn);
  onAnyClick.Raise(*this);
}

}  // namespace eng
