#include <gtest/gtest.h>

#include "engine/Input.h"

namespace {

using T = eng::PointerEvent::Type;

eng::PointerEvent Finger(T type, std::int64_t id, glm::vec2 p) {
  return {type, p, true, id};
}
eng::PointerEvent Mouse(T type, glm::vec2 p) {
  return {type, p, false, 0};
}

TEST(InputTest, FirstFingerIsPrimaryAndFingersWinOverTheMouse) {
  struct Step {
    std::vector<eng::PointerEvent> events;
    bool down, held, up;
    int touches;
    glm::vec2 position;
  } steps[] = {
      {{Mouse(T::Down, {5, 5})}, true, true, false, 0, {5, 5}},
      {{Finger(T::Down, 3, {10, 10})}, false, true, false, 1, {10, 10}},  // the finger takes the
                                                                          // press over
      {{Mouse(T::Move, {99, 99}), Mouse(T::Up, {99, 99})},
       false,
       true,
       false,
       1,
       {10, 10}},  // mouse ignored
      {{Finger(T::Down, 4, {50, 50}), Finger(T::Move, 4, {60, 60})},
       false,
       true,
       false,
       2,
       {10, 10}},
      {{Finger(T::Move, 3, {20, 30})}, false, true, false, 2, {20, 30}},
      {{Finger(T::Up, 3, {21, 31})}, false, false, true, 1, {21, 31}},
      {{Finger(T::Move, 4, {70, 70})}, false, false, false, 1, {21, 31}},  // the other finger does
                                                                           // not take over
      {{Finger(T::Up, 4, {70, 70}), Finger(T::Down, 5, {1, 2})}, true, true, false, 1, {1, 2}},
      {{Finger(T::Up, 5, {1, 2}), Mouse(T::Move, {8, 9})}, false, false, true, 0, {8, 9}},
  };
  eng::Input in;
  std::int64_t frame = 0;
  for (const Step& s : steps) {
    for (auto& e : s.events) in.Push(e);
    in.BeginFrame(++frame);
    EXPECT_EQ(in.GetMouseButtonDown(), s.down) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButton(), s.held) << "frame " << frame;
    EXPECT_EQ(in.GetMouseButtonUp(), s.up) << "frame " << frame;
    EXPECT_EQ(in.touchCount(), s.touches) << "frame " << frame;
    EXPECT_EQ(in.touchPosition(), s.position) << "frame " << frame;
  }
}

}  // namespace
