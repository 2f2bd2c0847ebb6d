#pragma once
// Turns the primary pointer into a drag delta in screen pixels, once per
// rendered frame. The delta is the raw movement of the last frame in which the
// pointer was held (a finger held still gives zero) and drops to zero when the
// pointer goes up; it is neither divided by the frame time nor scaled by the
// screen size.

#include <glm/glm.hpp>

#include "engine/Component.h"

class PlayerInput : public eng::Component {
 public:
  /// The last drag delta in screen pixels (z always 0).
  glm::vec3 MouseDelta() const { return deltaPosition; }
  /// The screen position of the first touch (the primary pointer).
  glm::vec2 GetTouchPosition() const;

  void Update() override;

 private:
  glm::vec3 previousPosition{0.0f};  // pointer position of the previous frame
  glm::vec3 currentPosition{0.0f};   // pointer position of this frame
  glm::vec3 deltaPosition{0.0f};     // current minus previous while held; zero after release
};
