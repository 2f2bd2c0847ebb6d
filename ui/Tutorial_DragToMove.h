#pragma once
// The drag hint: the hand traces a figure eight about where it stands, its
// loops centred on the two markers (their distance sets the figure's size).
//
// Positions are the elements' places in their parent, their anchored positions.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

class Tutorial_DragToMove : public TutorialItem {
 public:
  eng::Ref<eng::RectTransform> hand;
  eng::Ref<eng::RectTransform> leftInfinityCenter;
  eng::Ref<eng::RectTransform> rightInfinityCenter;
  float moveTime = 2.5f;  ///< seconds for one round of the figure

  /// Puts the hand back where it stood at the first play and starts the move routine.
  void Play() override;
  /// Stops the move routine (and the hand where it is), then hides the hint.
  void Stop() override;

 private:
  eng::Routine Move();

  std::optional<glm::vec2> restPosition_;  ///< the hand's place when first played
  eng::RoutineHandle move_;
  eng::Tween segment_;
};
