#pragma once
// Layout of a user-interface object on the 720x1280 reference canvas: anchors
// (fractions of the parent rectangle), a pivot, an anchored position and a size.
//
// From the parent rectangle P (reference pixels):
//   anchor corners  A0 = P.min + anchorMin * P.size, A1 = P.min + anchorMax * P.size
//   size            S  = (A1 - A0) + sizeDelta
//   pivot point     Q  = lerp(A0, A1, pivot) + anchoredPosition
//   rectangle       min = Q - S * pivot, max = min + S
// So with point anchors (anchorMin == anchorMax) sizeDelta is the size and
// anchoredPosition moves the pivot away from the anchor; with stretched anchors
// sizeDelta is what the rectangle has beyond the anchors' span.
//
// The parent rectangle is that of the nearest ancestor with a RectTransform,
// or the canvas rectangle when the canvas comes first (Canvas.h). Objects of a
// tree without a RectTransform pass their parent's rectangle on unchanged.
// The Transform's local scale (x, y) scales an element and everything below it
// about its pivot (for press punches and pulsing hints); rotation plays no part
// in layout or hit testing, but an image's own turn about z turns its picture
// about its pivot (for spinning icons). Rectangles are axis aligned, y up,
// origin at the canvas's bottom left.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace eng {

class Canvas;

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  /// Edges count as inside.
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  bool operator==(const Rect&) const = default;
};

/// Where a UI element sits: its rectangle in its own unscaled frame (`local`),
/// and the mapping of that frame onto the canvas, canvas = local * scale + offset.
struct UiSpace {
  Rect local;
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
  Canvas* canvas = nullptr;  ///< null: the object is not under a canvas

  glm::vec2 ToCanvas(glm::vec2 p) const { return p * scale + offset; }
  glm::vec2 FromCanvas(glm::vec2 p) const { return (p - offset) / scale; }
  Rect canvasRect() const { return {ToCanvas(local.min), ToCanvas(local.max)}; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};     ///< pivot offset from the anchors, reference pixels
  glm::vec2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span, reference pixels

  /// The layout rule above for one element inside `parent`.
  Rect Layout(const Rect& parent) const;
  /// The point the anchored position is measured from, inside `parent`.
  glm::vec2 AnchorReference(const Rect& parent) const;

  /// Size of the rectangle in reference pixels, before any scale.
  glm::vec2 size() const { return space().local.size(); }
  /// Rectangle on the canvas in reference pixels (scales applied).
  Rect canvasRect() const { return space().canvasRect(); }
  /// Rectangle on the screen in pixels, origin bottom left.
  Rect screenRect() const;
  UiSpace space() const;

  /// The anchored position that puts the pivot on a screen point.
  glm::vec2 AnchoredPositionAt(glm::vec2 screenPoint) const;
};

/// Layout of any object of a UI tree (with or without a RectTransform).
UiSpace SpaceOf(const GameObject& go);
/// The canvas an object belongs to: the nearest one up its parents (itself included).
Canvas* CanvasOf(const GameObject& go);

}  // namespace eng
