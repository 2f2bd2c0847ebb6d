#pragma once
// Base of the user-interface objects that draw something with a colour
// (images and text). The renderer draws graphics in the order given by
// UiGraphicsInDrawOrder (EventSystem.h) with drawColor().

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      ///< tint, with alpha
  bool raycastTarget = true;  ///< receives pointer events (even when fully transparent)

  /// Sets the colour's alpha, keeping its colour.
  void SetAlpha(float a) { color.w = a; }

  /// The alphas of the canvas groups above, multiplied.
  float groupAlpha() const;
  /// The press/disabled tint of the button or toggle that drives this graphic (white if none).
  glm::vec4 tint() const;
  /// What the renderer multiplies the picture with: colour x tint, alpha x group alpha.
  glm::vec4 drawColor() const;

  UiSpace space() const { return SpaceOf(gameObject()); }
  Rect canvasRect() const { return space().canvasRect(); }
  Rect screenRect() const;

  /// Active and enabled, a raycast target, and no canvas group above lets rays through.
  bool IsRaycastable() const;
  /// IsRaycastable and the screen point lies inside the graphic's rectangle.
  bool Raycast(glm::vec2 screenPoint) const;

 private:
  friend class Selectable;
  mutable Ref<Component> tintSource_;  // the Selectable whose target graphic this is
};

}  // namespace eng
