#pragma once
// The quads an image is drawn with: its sprite nine-sliced when the sprite has
// a border, and cut to its fill amount when it is filled. Horizontal fills grow
// from the left, vertical fills from the bottom, radial fills clockwise from
// the top.

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"

namespace eng {

/// Corners in order bottom left, bottom right, top right, top left (a triangle
/// repeats its last corner), in the image's own units (reference pixels).
struct UiQuad {
  glm::vec2 pos[4];
  glm::vec2 uv[4];
};

/// `rect` is (xMin, yMin, xMax, yMax) with y up.
std::vector<UiQuad> ImageQuads(const glm::vec4& rect, const Sprite& sprite, bool filled,
                               Image::FillMethod method, float fillAmount);

}  // namespace eng
