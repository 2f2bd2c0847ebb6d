#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

void Quad(std::vector<glm::vec2>& out, glm::vec2 min, glm::vec2 max) {
  out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

/// Where the ray from the centre at `degrees` (counter-clockwise from +x) leaves the unit square.
glm::vec2 Edge(float degrees) {
  const float r = glm::radians(degrees);
  const glm::vec2 d(std::cos(r), std::sin(r));
  const float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return glm::clamp(glm::vec2(0.5f) + d * k, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

std::vector<glm::vec2> Image::FillTriangles() const {
  std::vector<glm::vec2> out;
  const float a = filled ? std::clamp(fillAmount, 0.0f, 1.0f) : 1.0f;
  if (a <= 0.0f) return out;
  if (!filled || a >= 1.0f) {
    Quad(out, {0, 0}, {1, 1});
    return out;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        Quad(out, {1.0f - a, 0.0f}, {1.0f, 1.0f});
      else
        Quad(out, {0.0f, 0.0f}, {a, 1.0f});
      return out;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        Quad(out, {0.0f, 1.0f - a}, {1.0f, 1.0f});
      else
        Quad(out, {0.0f, 0.0f}, {1.0f, a});
      return out;
    case FillMethod::Radial360:
      break;
  }
  // Start direction by origin: bottom, right, top, left.
  static constexpr float kStart[] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = a * 360.0f;
  // The square's corners met on the way, by how far along the sweep they lie.
  std::vector<float> along;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    float u = std::fmod(dir * (corner - start) + 720.0f, 360.0f);
    if (u > 0.0f && u < sweep) along.push_back(u);
  }
  std::sort(along.begin(), along.end());
  std::vector<glm::vec2> rim{Edge(start)};
  for (float u : along) rim.push_back(Edge(start + dir * u));
  rim.push_back(Edge(start + dir * sweep));
  const glm::vec2 c(0.5f);
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {c, rim[i], rim[i + 1]});
  return out;
}

}  // namespace eng
