/*
 * Turns an image's rectangle into textured quads in three stages. Empty rectangles and zero fills
 * leave early with no quads. A radial fill is built as a fan of triangles around the centre and
 * returns at once, so it stretches the whole sprite and ignores its border. The other images
 * become one quad or up to nine slices, which a partial fill then cuts at a single line.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng {

namespace {

UiQuad MakeQuad(glm::vec2 p0, glm::vec2 p1, glm::vec2 t0, glm::vec2 t1) {
  return {{p0, {p1.x, p0.y}, p1, {p0.x, p1.y}}, {t0, {t1.x, t0.y}, t1, {t0.x, t1.y}}};
}

/// Keeps the part of an axis-aligned quad with coordinate `axis` at most `limit`.
bool ClipBelow(UiQuad& q, int axis, float limit) {
  float lo = std::min(q.pos[0][axis], q.pos[2][axis]),
        hi = std::max(q.pos[0][axis], q.pos[2][axis]);
  // Cut only when lo < limit < hi, so the division below has a positive divisor.
  if (lo >= limit) return false;
  if (hi <= limit) return true;
  float t = (limit - lo) / (hi - lo);
  for (int i = 0; i < 4; ++i)
    if (q.pos[i][axis] > limit) {
      // The corner at the other end of the same edge: along x, 1 pairs with 0 and 2 with 3; along
      // y, 2 pairs with 1 and 3 with 0. That partner lies below the limit and stays unchanged, so
      // its uv is still the original. A quad from 10 to 30 cut at 15 has t = 0.25 and keeps the
      // first quarter of its texture.
      int other = axis == 0 ? (i == 1 ? 0 : i == 2 ? 3 : i) : (i == 2 ? 1 : i == 3 ? 0 : i);
      q.uv[i][axis] = glm::mix(q.uv[other][axis], q.uv[i][axis], t);
      q.pos[i][axis] = limit;
    }
  return true;
}

}  // namespace

std::vector<UiQuad> ImageQuads(const glm::vec4& rect, const Sprite& sprite, bool filled,
                               Image::FillMethod method, float fillAmount) {
  std::vector<UiQuad> out;
  glm::vec2 p0(rect.x, rect.y), p1(rect.z, rect.w);
  glm::vec2 size = p1 - p0;
  if (size.x <= 0 || size.y <= 0) return out;
  float amount = filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (amount <= 0) return out;

  if (filled && method == Image::FillMethod::Radial360) {
    glm::vec2 c = (p0 + p1) * 0.5f, h = size * 0.5f;
    auto uvAt = [&](glm::vec2 p) { return glm::mix(sprite.uvMin, sprite.uvMax, (p - p0) / size); };
    auto edge = [&](float a) {  // the rectangle's edge in direction a (radians)
      glm::vec2 d(std::cos(a), std::sin(a));
      // The nearer of the two sides the ray meets; a ray parallel to a side gets a huge distance
      // instead of a division by zero.
      float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
      float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
      return c + d * std::min(tx, ty);
    };
    const float pi = glm::pi<float>();
    float start = pi * 0.5f, end = start - amount * 2.0f * pi;  // clockwise from the top
    float corner = std::atan2(h.y, h.x);
    std::vector<float> angles{start};
    // The fan needs a vertex at each corner it passes, or a triangle would cut that corner off.
    // For a square filled to 0.5, the angles are 90, 45, -45 and -90 degrees: three triangles.
    for (float k : {corner, -corner, -pi + corner, -pi - corner, -2 * pi + corner})
      if (k < start && k > end) angles.push_back(k);
    angles.push_back(end);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      glm::vec2 a = edge(angles[i]), b = edge(angles[i + 1]);
      // Centre, later angle, earlier angle: since angles fall, this keeps the counter-clockwise
      // winding of the other quads.
      UiQuad q{{c, b, a, a}, {uvAt(c), uvAt(b), uvAt(a), uvAt(a)}};
      out.push_back(q);
    }
    return out;
  }

  if (sprite.sliced()) {
    // Nine slices; borders shrink together when the rectangle is too small for them.
    glm::vec4 b = sprite.border;
    float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    // One factor for both axes, so corners keep their proportions. Borders of 20 + 20 in a width
    // of 30 give 0.75, so each becomes 15 and the middle column vanishes.
    float k = std::min(kx, ky);
    float xs[4] = {p0.x, p0.x + b.x * k, p1.x - b.z * k, p1.x};
    float ys[4] = {p0.y, p0.y + b.y * k, p1.y - b.w * k, p1.y};
    // Signed, so it also works where v falls from bottom to top. The uv borders are not scaled by
    // k: a shrunken corner still shows its whole texture.
    glm::vec2 uvPerPixel = (sprite.uvMax - sprite.uvMin) / sprite.size;
    float us[4] = {sprite.uvMin.x, sprite.uvMin.x + b.x * uvPerPixel.x,
                   sprite.uvMax.x - b.z * uvPerPixel.x, sprite.uvMax.x};
    float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + b.y * uvPerPixel.y,
                   sprite.uvMax.y - b.w * uvPerPixel.y, sprite.uvMax.y};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          out.push_back(
              MakeQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}));
  } else {
    out.push_back(MakeQuad(p0, p1, sprite.uvMin, sprite.uvMax));
  }

  if (filled && amount < 1.0f) {
    int axis = method == Image::FillMethod::Vertical ? 1 : 0;
    // Measured over the whole image, not per slice: slices past the limit are dropped and those
    // across it are cut.
    float limit = p0[axis] + size[axis] * amount;
    std::vector<UiQuad> kept;
    for (UiQuad& q : out)
      if (ClipBelow(q, axis, limit)) kept.push_back(q);
    out = std::move(kept);
  }
  return out;
}

}  // namespace eng
