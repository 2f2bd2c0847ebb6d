/*
 * Works out the textured quads for an image by cutting its fill triangles along the sprite's grid.
 * FillTriangles gives points as fractions of the rectangle; ImageQuads scales them, clips each
 * triangle to each cell, and maps the corners to texture coordinates that are linear within that
 * cell. The clipped polygons are then split into quads and appended to the caller's list.
 * FitPreservingAspect is a separate step that a caller can use first to shrink the rectangle.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A convex polygon: a fill triangle cut down to one cell of the sprite's grid
// (a triangle cut by four lines has at most seven corners).
struct Poly {
  // Each cut adds at most one corner, so a triangle cut four times needs 3 + 4 = 7 places. More
  // cuts would need a larger array.
  glm::vec2 p[8];
  int n = 0;
};

/// Keeps the part of `poly` whose coordinate `axis` is on the kept side of `limit`.
void Clip(Poly& poly, int axis, float limit, bool keepAbove) {
  Poly out;
  for (int i = 0; i < poly.n; ++i) {
    const glm::vec2 a = poly.p[i], b = poly.p[(i + 1) % poly.n];
    const float da = keepAbove ? a[axis] - limit : limit - a[axis];
    const float db = keepAbove ? b[axis] - limit : limit - b[axis];
    if (da >= 0.0f) out.p[out.n++] = a;
    // The edge crosses the limit, so da and db differ and the division is defined. Keeping below 5
    // on an edge from 2 to 6 gives da 3 and db -1, so the new corner lies 3/4 along, at 5. A
    // corner exactly on the limit may be repeated, which adds no area.
    if ((da >= 0.0f) != (db >= 0.0f)) out.p[out.n++] = a + (b - a) * (da / (da - db));
  }
  poly = out;
}

// Shoelace sum; the absolute value makes it independent of the winding.
float TwiceArea(const Poly& poly) {
  float a = 0.0f;
  for (int i = 0; i < poly.n; ++i) {
    const glm::vec2 p = poly.p[i], q = poly.p[(i + 1) % poly.n];
    a += p.x * q.y - q.x * p.y;
  }
  return std::fabs(a);
}

}  // namespace

Rect FitPreservingAspect(const Rect& rect, glm::vec2 spriteSize, glm::vec2 pivot) {
  const glm::vec2 size = rect.size();
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return rect;
  const float aspect = spriteSize.x / spriteSize.y;
  glm::vec2 fit = size;
  // A 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 against 1, so the height becomes 50.
  // A pivot of 0.5 then leaves 25 below and 25 above.
  if (aspect > size.x / size.y)
    fit.y = size.x / aspect;
  else
    fit.x = size.y * aspect;
  const glm::vec2 min = rect.min + (size - fit) * pivot;
  return Rect{min, min + fit};
}

void ImageQuads(const Image& image, const Rect& rect, const Sprite& sprite,
                std::vector<UiQuad>& out) {
  const glm::vec2 size = rect.size();
  if (size.x <= 0.0f || size.y <= 0.0f) return;

  // The grid of cells across which the texture is linear: one cell for a
  // plain sprite, three by three for a sliced one.
  float xs[4] = {rect.min.x, rect.max.x}, ys[4] = {rect.min.y, rect.max.y};
  float us[4] = {sprite.uvMin.x, sprite.uvMax.x}, vs[4] = {sprite.uvMin.y, sprite.uvMax.y};
  int cells = 1;
  if (sprite.sliced() && sprite.size.x > 0.0f && sprite.size.y > 0.0f) {
    const glm::vec4 b = sprite.border;
    const float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    // One factor for both axes keeps the corners in proportion: left and right borders totalling
    // 40 in a width of 20 give at most 0.5, which shrinks the top and bottom borders too.
    const float k = std::min(kx, ky);
    const glm::vec2 uvPerPixel = (sprite.uvMax - sprite.uvMin) / sprite.size;
    const float x[4] = {rect.min.x, rect.min.x + b.x * k, rect.max.x - b.z * k, rect.max.x};
    const float y[4] = {rect.min.y, rect.min.y + b.y * k, rect.max.y - b.w * k, rect.max.y};
    // Texture borders are not scaled by k, so a shrunken corner still shows its whole part of the
    // sprite.
    const float u[4] = {sprite.uvMin.x, sprite.uvMin.x + b.x * uvPerPixel.x,
                        sprite.uvMax.x - b.z * uvPerPixel.x, sprite.uvMax.x};
    const float v[4] = {sprite.uvMin.y, sprite.uvMin.y + b.y * uvPerPixel.y,
                        sprite.uvMax.y - b.w * uvPerPixel.y, sprite.uvMax.y};
    std::copy_n(x, 4, xs);
    std::copy_n(y, 4, ys);
    std::copy_n(u, 4, us);
    std::copy_n(v, 4, vs);
    cells = 3;
  }

  const std::vector<glm::vec2> tris = image.FillTriangles();
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    Poly tri;
    for (int c = 0; c < 3; ++c)
      tri.p[tri.n++] = rect.min + tris[t + static_cast<std::size_t>(c)] * size;
    for (int j = 0; j < cells; ++j) {
      // Skipping cells without height, and below those without width, also keeps uvAt from
      // dividing by zero.
      if (ys[j + 1] <= ys[j]) continue;
      for (int i = 0; i < cells; ++i) {
        if (xs[i + 1] <= xs[i]) continue;
        Poly poly = tri;
        Clip(poly, 0, xs[i], true);
        Clip(poly, 0, xs[i + 1], false);
        Clip(poly, 1, ys[j], true);
        Clip(poly, 1, ys[j + 1], false);
        if (poly.n < 3 || TwiceArea(poly) < 1e-6f) continue;
        auto uvAt = [&](glm::vec2 p) {
          const float fx = (p.x - xs[i]) / (xs[i + 1] - xs[i]);
          const float fy = (p.y - ys[j]) / (ys[j + 1] - ys[j]);
          return glm::vec2(us[i] + (us[i + 1] - us[i]) * fx, vs[j] + (vs[j + 1] - vs[j]) * fy);
        };
        // A fan from the first corner, two triangles a quad.
        for (int k = 1; k + 1 < poly.n; k += 2) {
          // Five corners give 0, 1, 2, 3 and then 0, 3, 4, 4: the min repeats the last corner when
          // only a triangle is left.
          const int idx[4] = {0, k, k + 1, std::min(k + 2, poly.n - 1)};
          UiQuad q;
          for (int c = 0; c < 4; ++c) {
            q.pos[c] = poly.p[idx[c]];
            q.uv[c] = uvAt(q.pos[c]);
          }
          out.push_back(q);
        }
      }
    }
  }
}

}  // namespace eng
