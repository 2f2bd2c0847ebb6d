#pragma once
// The root of a user-interface tree.
//
// Every canvas lays its tree out on a 720x1280 portrait reference resolution
// and is scaled to the screen so that the reference width fills the screen
// width: scale = screen width / 720. The canvas rectangle is then 720 wide and
// (screen height / scale) high, with its origin at the bottom left like the
// screen's, so a screen taller than 9:16 gives the tree more height and a wider
// one gives it less. Screen pixel = reference pixel x scale.
//
// Canvases are drawn (and hit first) in order of sortingOrder, lowest first;
// canvases with the same order go in creation order. The canvas object's own
// RectTransform, if any, is ignored: the canvas rectangle is the screen's. A
// canvas inside another canvas's tree starts a tree of its own.
//
// A world-space canvas is a small panel that floats over a point of the world,
// such as the bars over the runner's head: its rectangle is `size` reference
// pixels, centred where the main camera sees the canvas object's position, at
// the same scale as the screen's canvases. While that point is behind the
// camera (or there is no camera) the panel is neither drawn nor hit. With a
// referenceDistance it shrinks with distance like the world around it: full
// size at that depth from the camera and nearer, smaller farther away; with a
// maxDistance it is neither drawn nor hit beyond that depth.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas : public Component {
 public:
  static constexpr glm::vec2 kReferenceResolution{720.0f, 1280.0f};

  int sortingOrder = 0;
  bool worldSpace = false;
  glm::vec2 size{200.0f, 100.0f};  ///< world-space panels: reference pixels
  float referenceDistance = 0.0f;  ///< world-space panels: full size up to this depth; 0: always
  float maxDistance = 0.0f;        ///< world-space panels: unseen beyond this depth; 0: no limit

  /// False for a world-space panel whose point the main camera cannot see.
  bool onScreen() const;

  /// Screen pixels per reference pixel for a screen of `screen` pixels.
  static float ScaleFor(glm::ivec2 screen);
  /// The canvas rectangle in reference pixels for a screen of `screen` pixels.
  static Rect RectFor(glm::ivec2 screen);

  /// For the current engine's screen.
  float scaleFactor() const;
  Rect rect() const;
  Rect ToScreen(const Rect& r) const;
  glm::vec2 ToScreen(glm::vec2 p) const { return p * scaleFactor(); }
  glm::vec2 FromScreen(glm::vec2 p) const { return p / scaleFactor(); }

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;  // on the engine's list of enabled canvases
};

}  // namespace eng
