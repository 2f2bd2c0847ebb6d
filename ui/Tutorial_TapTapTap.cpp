/*
 * Plays a repeating press on the hand: Play puts the hand back to its first-seen scale, then
 * starts a repeater that launches one scale routine per cycle.
 */
#include "ui/Tutorial_TapTapTap.h"

#include "engine/Registry.h"
#include "util/CoroutineTemplate.h"

ENG_COMPONENT(Tutorial_TapTapTap, f("hand", &Tutorial_TapTapTap::hand);
              f("moveTime", &Tutorial_TapTapTap::moveTime);
              f("interval", &Tutorial_TapTapTap::interval););

void Tutorial_TapTapTap::Play() {
  TutorialItem::Play();
  eng::Transform* t = &hand->transform();
  // A press cut short by Stop must not leave the hand small for the next play.
  if (!restScale_) restScale_ = t->localScale();
  t->SetLocalScale(*restScale_);
  const CoroutineTemplate::Settings press(false, 0.0f, true, false, 0.0f,
                                          CoroutineTemplate::EaseInOutCurve());
  // With the defaults a cycle is 2 × 0.3 + 0.4 = 1.0 second, of which the press takes 0.6.
  CoroutineTemplate::RepeatCoroutine(this, 2.0f * moveTime + interval, [this, t, press](int) {
    CoroutineTemplate::ScaleTo(this, t, glm::vec3(0.9f), moveTime, CoroutineTemplate::Axis::ALL,
                               nullptr, press);
  });
}
