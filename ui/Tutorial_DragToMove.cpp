#include "ui/Tutorial_DragToMove.h"

#include <vector>

#include "engine/Registry.h"
#include "ui/BernoulliLemniscate.h"

ENG_COMPONENT(Tutorial_DragToMove, f("hand", &Tutorial_DragToMove::hand);
              f("leftInfinityCenter", &Tutorial_DragToMove::leftInfinityCenter);
              f("rightInfinityCenter", &Tutorial_DragToMove::rightInfinityCenter);
              f("moveTime", &Tutorial_DragToMove::moveTime););

void Tutorial_DragToMove::Play() {
  TutorialItem::Play();
  segment_.Kill();
  // Centre the figure where the scene put the hand, not where a stopped play left it.
  if (!restPosition_) restPosition_ = hand->anchoredPosition;
  hand->anchoredPosition = *restPosition_;
  move_ = StartCoroutine(Move());
}

void Tutorial_DragToMove::Stop() {
  StopCoroutine(move_);
  segment_.Kill();
  TutorialItem::Stop();
}

eng::Routine Tutorial_DragToMove::Move() {
  const float a =
      glm::distance(leftInfinityCenter->anchoredPosition, rightInfinityCenter->anchoredPosition) *
      0.5f;
  const std::vector<glm::vec2> points =
      BernoulliLemniscate::GeneratePoint(hand->anchoredPosition, a);
  const float step = moveTime / static_cast<float>(points.size());
  while (gameObject().activeInHierarchy()) {
    for (const glm::vec2& p : points) {
      // The previous segment ends in this frame's tween update, on its point;
      // this one takes its start there, from the next frame.
      segment_ = eng::Tween::AnchorPos(hand.get(), p, step).SetEase(eng::Ease::Linear);
      co_await eng::Seconds(step);
    }
    co_await eng::NextFrame();
  }
}
