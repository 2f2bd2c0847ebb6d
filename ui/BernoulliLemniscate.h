#pragma once
// The figure-eight path of the drag hint: the lemniscate of Bernoulli.

#include <vector>

#include <glm/glm.hpp>

class BernoulliLemniscate {
 public:
  BernoulliLemniscate() = delete;

  static constexpr float maxRotateAngle = 6.21f;  ///< end of the parameter range, radians
  static constexpr float accuracy = 0.1f;         ///< parameter step

  /// Points of the figure eight about `center` whose foci lie
  /// `distanceFromFocusToCenter` either side of it, for t = 0, 0.1, … below
  /// maxRotateAngle (63 points): once round, stopping just short of closing.
  static std::vector<glm::vec2> GeneratePoint(glm::vec2 center, float distanceFromFocusToCenter);
};
