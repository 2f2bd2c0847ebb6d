/*
 * Slides a handle between two mirrored ends of its track when the toggle changes. Awake records
 * the off position and the colours before it subscribes; OnSwitch starts the Anim routine, and
 * isRunning admits one slide at a time. Anim moves the handle, recolours the track at the end and
 * calls OnSwitch again if the toggle differs by then.
 */
#include "ui/SwitchToggle.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENG_COMPONENT(SwitchToggle, f("uiHandleRectTransform", &SwitchToggle::uiHandleRectTransform);
              f("backgroundActiveColor", &SwitchToggle::backgroundActiveColor);
              f("handleActiveColor", &SwitchToggle::handleActiveColor););

void SwitchToggle::Awake() {
  toggle = GetComponent<eng::Toggle>();
  if (!toggle || !uiHandleRectTransform) {
    eng::LogWarning("SwitchToggle on \"" + gameObject().name +
                    "\" needs a Toggle on its object and a handle");
    return;
  }
  // The handle must still stand on its off side here, since SideX mirrors this place: off at x =
  // -20 gives on at x = 20.
  handlePosition = uiHandleRectTransform->anchoredPosition;
  if (eng::Transform* track = uiHandleRectTransform->transform().parent())
    backgroundImage = track->gameObject().GetComponent<eng::Image>();
  handleImage = uiHandleRectTransform->gameObject().GetComponent<eng::Image>();
  if (backgroundImage) backgroundDefaultColor = backgroundImage->color;
  if (handleImage) handleDefaultColor = handleImage->color;
  toggle->onValueChanged.Add<&SwitchToggle::OnSwitch>(this);
  // The scene places the handle for off, so a toggle that begins on needs a slide of its own.
  if (toggle->isOn) OnSwitch(true);
}

void SwitchToggle::OnDestroy() {
  if (toggle) toggle->onValueChanged.Remove<&SwitchToggle::OnSwitch>(this);
}

void SwitchToggle::OnSwitch(bool on) {
  if (isRunning || !uiHandleRectTransform) return;
  StartCoroutine(Anim(eng::GameTime().time, kSlideLength, on));
}

eng::Routine SwitchToggle::Anim(double startTime, float length, bool on) {
  isRunning = true;
  const float x0 = uiHandleRectTransform->anchoredPosition.x;
  const float d = SideX(on) - x0;
  // A cubic Bezier from 0 to d with both inner points half way: a soft start
  // and a soft stop.
  const float p0 = 0.0f, p1 = d * 0.5f, p2 = d * 0.5f, p3 = d;
  float u = 0.0f;
  while (eng::GameTime().time < startTime + length) {
    u += eng::GameTime().deltaTime / length;
    const float v = 1.0f - u;
    uiHandleRectTransform->anchoredPosition.x =
        x0 + v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
    co_await eng::NextFrame();
  }
  // u adds up frame times and need not stop at exactly 1, so the end place is set outright.
  uiHandleRectTransform->anchoredPosition.x = x0 + d;
  if (backgroundImage) backgroundImage->color = on ? backgroundActiveColor : backgroundDefaultColor;
  // Must come before the call below, or OnSwitch would return at once and the handle would stay on
  // the wrong side.
  isRunning = false;
  // The toggle may have changed while the handle was on its way.
  if (toggle && toggle->isOn != on) OnSwitch(toggle->isOn);
}
