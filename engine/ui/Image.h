#pragma once
// A user-interface picture: a sprite tinted by a colour, optionally filled in part.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class Image : public Component {
 public:
  bool Ticks() const override { return false; }

  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  std::string sprite;             ///< name of a sprite the renderer knows ("" = plain rectangle)
  glm::vec4 color{1.0f};          ///< tint, with alpha
  bool filled = false;            ///< draw only `fillAmount` of the sprite
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;        ///< 0..1
  bool raycastTarget = true;      ///< receives pointer events
};

}  // namespace eng
