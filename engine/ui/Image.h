#pragma once
// A user-interface picture: a sprite tinted by a colour, optionally filled in part.
//
// A filled image shows fillAmount (0..1) of its rectangle:
//   Horizontal  from the left (fillOrigin 0) or the right (1)
//   Vertical    from the bottom (0) or the top (1)
//   Radial360   a pie wedge about the centre starting at the bottom (0), right
//               (1), top (2) or left (3), sweeping clockwise or not
// FillTriangles() gives the shown part as triangles in the unit square
// (0,0 bottom left .. 1,1 top right); for a whole sprite these are also its
// texture coordinates.

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

  std::string sprite;   ///< name of a sprite the renderer knows ("" = plain rectangle)
  bool filled = false;  ///< draw only `fillAmount` of the sprite
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;    ///< 0..1
  int fillOrigin = 0;         ///< see above
  bool fillClockwise = true;  ///< Radial360 only
  bool preserveAspect =
      false;  ///< the renderer fits the sprite inside the rectangle, keeping its shape

  /// The shown part as a triangle list (three corners each) in the unit square.
  std::vector<glm::vec2> FillTriangles() const;
};

// Names for files; in the header so that every component with such a field
// reads the same names.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::pair<const char*, Image::FillMethod> table[] = {
      {"Horizontal", Image::FillMethod::Horizontal},
      {"Vertical", Image::FillMethod::Vertical},
      {"Radial360", Image::FillMethod::Radial360}};
};

}  // namespace eng
