#pragma once
// A user-interface picture: a sprite tinted by a colour, optionally filled in part.

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  std::string sprite;             ///< name of a sprite the renderer knows ("" = plain rectangle)
  bool filled = false;            ///< draw only `fillAmount` of the sprite
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;        ///< 0..1
};

}  // namespace eng
