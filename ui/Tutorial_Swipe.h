#pragma once
// The swipe hint: the hand sweeps across, to the right and then to the left in
// turn, over moveTime, fading out at the end of the sweep; then it stays hidden
// for moveTime before the next sweep.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "ui/TutorialItem.h"

class Tutorial_Swipe : public TutorialItem {
 public:
  static constexpr float kReach = 180.0f;  ///< reference pixels either side of the hand's place

  eng::Ref<eng::Image> hand;
  float moveTime = 0.6f;  ///< seconds of one sweep

  /// Sweeps start at once and come every 2 × moveTime seconds.
  void Play() override;

 private:
  // The hand's place and alpha when first played.
  std::optional<glm::vec2> restPosition_;
  float restAlpha_ = 1.0f;
};
