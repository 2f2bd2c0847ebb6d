/*
 * Loops a press, slide and release gesture on the hand. Play restores the remembered scale and
 * place, then starts a repeat whose callback launches three routines together; their start delays
 * alone put them in order.
 */
#include "ui/Tutorial_HoldToMove.h"

#include "engine/Registry.h"
#include "util/CoroutineTemplate.h"

ENG_COMPONENT(Tutorial_HoldToMove, f("hand", &Tutorial_HoldToMove::hand);
              f("moveTime", &Tutorial_HoldToMove::moveTime);
              f("pressTime", &Tutorial_HoldToMove::pressTime);
              f("interval", &Tutorial_HoldToMove::interval););

void Tutorial_HoldToMove::Play() {
  TutorialItem::Play();
  eng::Transform* t = &hand->transform();
  // Recorded at the first play only, as a later one may find the hand shrunk or part way along its
  // slide.
  if (!restScale_) {
    restScale_ = t->localScale();
    restPosition_ = hand->anchoredPosition;
  }
  t->SetLocalScale(*restScale_);
  hand->anchoredPosition = restPosition_;
  using Settings = CoroutineTemplate::Settings;
  // The second argument is the start delay. By default the press runs from 0 to 0.2 s, the slide
  // out and back from 0.2 to 1.4, and the release from 1.4 to 1.6.
  const Settings press(false, 0.0f, false, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
  const Settings slide(false, pressTime, true, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
  const Settings release(false, pressTime + 2.0f * moveTime, false, false, 0.0f,
                         CoroutineTemplate::EaseInOutCurve());
  // By default 1.2 + 0.4 + 0.4 = 2 s.
  const float period = 2.0f * moveTime + 2.0f * pressTime + interval;
  CoroutineTemplate::RepeatCoroutine(this, period, [=, this](int) {
    CoroutineTemplate::ScaleTo(this, t, glm::vec3(0.8f), pressTime, CoroutineTemplate::Axis::ALL,
                               nullptr, press);
    CoroutineTemplate::LerpCoroutine(
        this, moveTime, 0.0f, kSlide,
        [this](float x) { hand->anchoredPosition = restPosition_ + glm::vec2(x, 0.0f); }, nullptr,
        slide);
    CoroutineTemplate::LerpCoroutine(
        this, pressTime, 0.8f, 1.0f, [t](float s) { t->SetLocalScale(glm::vec3(s)); }, nullptr,
        release);
  });
}
