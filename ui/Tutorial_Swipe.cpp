/*
 * Sweeps the hand image to one side and back on alternate rounds, fading it out as each sweep
 * ends. Play restores the hand's first recorded place, then repeats a round that starts one move
 * and one fade together.
 */
#include "ui/Tutorial_Swipe.h"

#include "engine/Registry.h"
#include "engine/ui/RectTransform.h"
#include "util/CoroutineTemplate.h"

ENG_COMPONENT(Tutorial_Swipe, f("hand", &Tutorial_Swipe::hand);
              f("moveTime", &Tutorial_Swipe::moveTime););

void Tutorial_Swipe::Play() {
  TutorialItem::Play();
  eng::Image* image = hand.get();
  eng::RectTransform* rect = image->GetComponent<eng::RectTransform>();
  if (!restPosition_) {
    restPosition_ = rect->anchoredPosition;
    restAlpha_ = image->color.w;
  }
  rect->anchoredPosition = *restPosition_;
  using Settings = CoroutineTemplate::Settings;
  const Settings sweep(false, 0.0f, false, false, 0.0f, CoroutineTemplate::EaseInOutCurve());
  // Waits three quarters of moveTime and lasts the remaining quarter, so the fade and the sweep
  // finish together.
  const Settings fade(false, 0.75f * moveTime, false, false, 0.0f, std::nullopt);
  CoroutineTemplate::RepeatCoroutine(this, 2.0f * moveTime, [=, this](int i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // The round before left the image faded to 0, so its opacity is restored before the hand moves
    // again.
    image->SetAlpha(restAlpha_);
    CoroutineTemplate::LerpCoroutine(
        this, moveTime, -kReach * side, kReach * side,
        [this, rect](float x) { rect->anchoredPosition = *restPosition_ + glm::vec2(x, 0.0f); },
        nullptr, sweep);
    CoroutineTemplate::ChangeAlpha(this, 0.25f * moveTime, image, 0.0f, nullptr, fade);
  });
}
