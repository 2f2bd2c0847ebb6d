#pragma once
// The four directions a finished stroke on the input surface can be swiped in.

#include <cstdint>
#include <utility>

enum class SwipeDirection : std::int32_t {
  Up = 0,
  Down = 1,
  Right = 2,
  Left = 3,
};

namespace eng {
template <class E>
struct EnumNames;

template <>
struct EnumNames<SwipeDirection> {
  static constexpr std::pair<const char*, SwipeDirection> table[] = {
      {"Up", SwipeDirection::Up},
      {"Down", SwipeDirection::Down},
      {"Right", SwipeDirection::Right},
      {"Left", SwipeDirection::Left}};
};
}  // namespace eng
