#pragma once
// The tapping hint: the hand presses again and again (shrinks to 0.9 over
// moveTime and grows back over moveTime), then rests for interval.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

class Tutorial_TapTapTap : public TutorialItem {
 public:
  eng::Ref<eng::RectTransform> hand;
  float moveTime = 0.3f;  ///< seconds of each half of a press
  float interval = 0.4f;  ///< seconds of rest after a press

  /// Presses start at once and come every 2 × moveTime + interval seconds.
  void Play() override;

 private:
  std::optional<glm::vec3> restScale_;  ///< the hand's scale when first played
};
