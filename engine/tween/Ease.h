#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) is
// spread over its time. Scene files name them ("Linear", "InOutCubic", ...).

#include <utility>

namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The curve at `t` in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1.
/// Back and Elastic overshoot in between (below 0 or above 1).
float Evaluate(Ease ease, float t);

template <class E>
struct EnumNames;

template <>
struct EnumNames<Ease> {
  static constexpr std::pair<const char*, Ease> table[] = {
      {"Linear", Ease::Linear},          {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad},        {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic},        {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic},  {"InQuart", Ease::InQuart},
      {"OutQuart", Ease::OutQuart},      {"InOutQuart", Ease::InOutQuart},
      {"InSine", Ease::InSine},          {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},    {"InExpo", Ease::InExpo},
      {"OutExpo", Ease::OutExpo},        {"InOutExpo", Ease::InOutExpo},
      {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
      {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
      {"InOutBounce", Ease::InOutBounce}};
};

}  // namespace eng
