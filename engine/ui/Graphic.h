#pragma once
// Base of the user-interface objects that draw something with a colour
// (images and text).

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class Graphic : public Component {
 public:
  bool Ticks() const override { return false; }

  glm::vec4 color{1.0f};      ///< tint, with alpha
  bool raycastTarget = true;  ///< receives pointer events
};

}  // namespace eng
