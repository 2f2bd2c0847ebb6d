#include "ui/BernoulliLemniscate.h"

#include <cmath>

std::vector<glm::vec2> BernoulliLemniscate::GeneratePoint(glm::vec2 center,
                                                          float distanceFromFocusToCenter) {
  const float scale = distanceFromFocusToCenter * std::sqrt(2.0f);
  std::vector<glm::vec2> points;
  // The parameter is summed in single precision, step by step: that is what
  // makes the last one 6.2 and the count 63.
  for (float t = 0.0f; t < maxRotateAngle; t += accuracy) {
    const float s = std::sin(t);
    const float c = std::cos(t);
    const float d = s * s + 1.0f;
    points.emplace_back(center.x + scale * c / d, center.y + scale * c * s / d);
  }
  return points;
}
