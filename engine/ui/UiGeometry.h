#pragma once
// The quads a user-interface image is drawn with, in the image's own frame
// (reference pixels, y up). The shown part is the image's fill
// (Image::FillTriangles) laid over its rectangle; the sprite's texture follows
// it, nine-sliced when the sprite has a border, so the corners keep their size
// however the rectangle is stretched (borders shrink together when the
// rectangle is too small for them).

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

/// Corners in order bottom left, bottom right, top right, top left for a
/// rectangle; any convex four corners in turn (a triangle repeats its last).
struct UiQuad {
  glm::vec2 pos[4];
  glm::vec2 uv[4];
};

/// The part of `rect` a sprite of `spriteSize` pixels takes when it keeps its
/// shape: as large as fits, the spare room split as the pivot splits the rectangle.
Rect FitPreservingAspect(const Rect& rect, glm::vec2 spriteSize, glm::vec2 pivot);

/// Appends the quads that draw `image` over `rect` with `sprite`.
void ImageQuads(const Image& image, const Rect& rect, const Sprite& sprite,
                std::vector<UiQuad>& out);

}  // namespace eng
