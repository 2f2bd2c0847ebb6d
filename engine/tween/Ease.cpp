/*
 * Maps a tween's time share to its eased share with closed formulas and no state. The ends are
 * settled before the curve is chosen, so each formula only has to be right strictly between 0 and
 * 1. Out curves are mostly the matching In curve turned around, 1 - f(1 - t), and in-out curves
 * join two half-size pieces at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas, each shifted to its own lowest point: 0, 0.75, 0.9375 and 0.984375. As n equals
// d * d, neighbouring pieces meet at exactly 1 in theory; at t = 2 / d the second gives 0.25 +
// 0.75. Change n, d or an offset alone and the curve jumps.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Also hides small gaps in the formulas: InExpo at 0 would give 2^-10, about 0.001, and OutExpo
  // at 1 would fall short by as much.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float u = 1.0f - t;          // time left
  // Runs from 1 at the middle to 0 at the end. InOutQuad at t = 0.75 has h = 0.5 and gives 1 -
  // 0.125 = 0.875.
  const float h = -2.0f * t + 2.0f;  // for the second half of the in-out curves
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - h * h / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - h * h * h / 2.0f;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - h * h * h * h / 2.0f;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InBack:
      // The squared term wins early on, which pulls the curve below 0: about -0.088 at t = 0.5.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0f - (kBack + 1.0f) * u * u * u + kBack * u * u;
    case Ease::InOutBack: {
      const float s = 2.0f * t;
      return t < 0.5f ? s * s * ((kBackInOut + 1.0f) * s - kBackInOut) / 2.0f
                      : (h * h * ((kBackInOut + 1.0f) * -h + kBackInOut) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * 2.0f * kPi / 3.0f);
    case Ease::OutElastic:
      // The phase of 0.75 is a quarter of the wave's period of 3, so the sine starts at -1 and
      // cancels the + 1 at t = 0.
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * 2.0f * kPi / 3.0f) + 1.0f;
    case Ease::InOutElastic: {
      // The wave is -1 at t = 0.5, so both halves give 0.5 there and join without a jump.
      const float wave = std::sin((20.0f * t - 11.125f) * 2.0f * kPi / 4.5f);
      return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave / 2.0f
                      : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value that names no curve, which then runs linearly.
  return t;
}

}  // namespace eng
