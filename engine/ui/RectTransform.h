#pragma once
// Layout of a user-interface object on the 720x1280 reference canvas: anchors
// (fractions of the parent rectangle), a pivot, an anchored position and a size.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class RectTransform : public Component {
 public:
  bool Ticks() const override { return false; }

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchors, reference pixels
  glm::vec2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span, reference pixels
};

}  // namespace eng
