/*
 * Checks which part of the unit square an Image shows for a given fill method, origin, direction
 * and amount. Each table row is copied into a fresh Image, Measure reduces its FillTriangles list
 * to a total area and a bounding box, and both are compared with the row. The area proves the
 * share, the box proves the side it was taken from.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

namespace {

struct Shape {
  float area = 0;
  // Starts inside out, so the first point replaces both corners. With no triangles the values
  // stay, and the "empty" row expects exactly these.
  glm::vec2 min{1e9f}, max{-1e9f};
};

Shape Measure(const std::vector<glm::vec2>& tris) {
  Shape s;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // Half the cross product of two edges. The absolute value makes winding irrelevant, and
    // overlapping triangles would count twice and push the sum past the expected share.
    s.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    for (glm::vec2 p : {a, b, c}) {
      s.min = glm::min(s.min, p);
      s.max = glm::max(s.max, p);
    }
  }
  return s;
}

TEST(ImageFillTest, FilledPartByMethodAndOrigin) {
  using M = eng::Image::FillMethod;
  struct Case {
    const char* what;
    bool filled;
    M method;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3
    // left.
    int origin;
    bool clockwise;
    float amount;
    // Share of the unit square; a negative value asks for more than 0.98 instead of an exact area.
    float area;
    glm::vec2 min, max;  // bounds of the shown part
  } cases[] = {
      {"not filled", false, M::Horizontal, 0, true, 0.3f, 1.0f, {0, 0}, {1, 1}},
      {"horizontal from left", true, M::Horizontal, 0, true, 0.25f, 0.25f, {0, 0}, {0.25f, 1}},
      {"horizontal from right", true, M::Horizontal, 1, true, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
      {"vertical from bottom", true, M::Vertical, 0, true, 0.6f, 0.6f, {0, 0}, {1, 0.6f}},
      {"vertical from top", true, M::Vertical, 1, true, 0.6f, 0.6f, {0, 0.4f}, {1, 1}},
      {"empty", true, M::Vertical, 0, true, 0.0f, 0.0f, {1e9f, 1e9f}, {-1e9f, -1e9f}},
      {"over full", true, M::Horizontal, 0, true, 1.5f, 1.0f, {0, 0}, {1, 1}},
      {"radial eighth, bottom, clockwise",
       true,
       M::Radial360,
       0,
       true,
       0.125f,
       0.125f,
       {0, 0},
       {0.5f, 0.5f}},
      {"radial quarter, bottom, clockwise",
       true,
       M::Radial360,
       0,
       true,
       0.25f,
       0.25f,
       {0, 0},
       {0.5f, 0.5f}},
      {"radial quarter, bottom, anticlockwise",
       true,
       M::Radial360,
       0,
       false,
       0.25f,
       0.25f,
       {0.5f, 0},
       {1, 0.5f}},
      {"radial quarter, top, clockwise",
       true,
       M::Radial360,
       2,
       true,
       0.25f,
       0.25f,
       {0.5f, 0.5f},
       {1, 1}},
      {"radial half, left, clockwise", true, M::Radial360, 3, true, 0.5f, 0.5f, {0, 0.5f}, {1, 1}},
      {"radial five eighths", true, M::Radial360, 1, true, 0.625f, 0.625f, {0, 0}, {1, 1}},
      {"radial almost full", true, M::Radial360, 0, true, 0.99f, -1.0f, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    eng::Image image;
    image.filled = c.filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const Shape s = Measure(image.FillTriangles());
    if (c.area >= 0)
      EXPECT_NEAR(s.area, c.area, 1e-5f) << c.what;
    else
      EXPECT_GT(s.area, 0.98f) << c.what;
    EXPECT_NEAR(s.min.x, c.min.x, 1e-5f) << c.what;
    EXPECT_NEAR(s.min.y, c.min.y, 1e-5f) << c.what;
    EXPECT_NEAR(s.max.x, c.max.x, 1e-5f) << c.what;
    EXPECT_NEAR(s.max.y, c.max.y, 1e-5f) << c.what;
  }
}

}  // namespace
