#pragma once
// The hold hint: the hand presses down (shrinks to 0.8 over pressTime), slides
// sideways and back while held (moveTime each way), lets go (grows back over
// pressTime) and rests for interval; then again.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/TutorialItem.h"

class Tutorial_HoldToMove : public TutorialItem {
 public:
  static constexpr float kSlide = 150.0f;  ///< reference pixels the held hand slides

  eng::Ref<eng::RectTransform> hand;
  float moveTime = 0.6f;   ///< seconds of each way of the slide
  float pressTime = 0.2f;  ///< seconds of the press and of the release
  float interval = 0.4f;   ///< seconds of rest after a gesture

  /// Gestures start at once and come every 2 × moveTime + 2 × pressTime + interval seconds.
  void Play() override;

 private:
  // The hand's scale and place when first played.
  std::optional<glm::vec3> restScale_;
  glm::vec2 restPosition_{0.0f};
};
