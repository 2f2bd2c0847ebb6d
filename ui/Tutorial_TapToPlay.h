#pragma once
// The tap-to-play hint: the hand presses as in the tapping hint, and near the
// bottom of each press a circle flashes under the finger.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

class Tutorial_TapToPlay : public TutorialItem {
 public:
  eng::Ref<eng::RectTransform> hand;
  eng::Ref<eng::Image> circle;
  float moveTime = 0.3f;  ///< seconds of each half of a press
  float interval = 0.4f;  ///< seconds of rest after a press

  /// Presses start at once and come every 2 × moveTime + interval seconds; the
  /// circle fades in from 0.65 × moveTime to moveTime and out again.
  void Play() override;

 private:
  std::optional<glm::vec3> restScale_;  ///< the hand's scale when first played
};
