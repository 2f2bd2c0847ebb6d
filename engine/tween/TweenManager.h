#pragma once
// Running tweens, advanced by the frame loop after the routines.

namespace eng {

class TweenManager {
 public:
  /// Advances scaled tweens by `dt` and unscaled ones by `unscaledDt`.
  void Update(float dt, float unscaledDt);
};

}  // namespace eng
