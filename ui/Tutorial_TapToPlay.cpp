/*
 * Runs two effects from one repeater: each cycle starts the hand's press and the circle's flash
 * together, and a delay in the flash settings holds the circle back. Play first resets scale and
 * alpha, so a replay starts from the same look.
 */
#include "ui/Tutorial_TapToPlay.h"

#include "engine/Registry.h"
#include "util/CoroutineTemplate.h"
#include "util/Extensions.h"

ENG_COMPONENT(Tutorial_TapToPlay, f("hand", &Tutorial_TapToPlay::hand);
              f("circle", &Tutorial_TapToPlay::circle);
              f("moveTime", &Tutorial_TapToPlay::moveTime);
              f("interval", &Tutorial_TapToPlay::interval););

void Tutorial_TapToPlay::Play() {
  TutorialItem::Play();
  eng::Transform* t = &hand->transform();
  if (!restScale_) restScale_ = t->localScale();
  t->SetLocalScale(*restScale_);
  eng::Image* c = circle.get();
  c->color = Extensions::WithAlpha(glm::vec4(1.0f), 0.0f);
  const CoroutineTemplate::Settings press(false, 0.0f, true, false, 0.0f,
                                          CoroutineTemplate::EaseInOutCurve());
  // With moveTime 0.3 the flash waits 0.195 seconds and fades in over 0.105, so it peaks at 0.3,
  // when the hand is smallest.
  const CoroutineTemplate::Settings flash(false, 0.65f * moveTime, true, false, 0.0f,
                                          CoroutineTemplate::EaseInOutCurve());
  CoroutineTemplate::RepeatCoroutine(
      this, 2.0f * moveTime + interval, [this, t, c, press, flash](int) {
        CoroutineTemplate::ScaleTo(this, t, glm::vec3(0.9f), moveTime, CoroutineTemplate::Axis::ALL,
                                   nullptr, press);
        CoroutineTemplate::ChangeAlpha(this, 0.35f * moveTime, c, 1.0f, nullptr, flash);
      });
}
