// The per-frame drag delta read from the primary pointer.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "player/PlayerInput.h"
#include "tests/support/TestWorld.h"

namespace {

using Type = eng::PointerEvent::Type;

struct Ev {
  Type type;
  float x, y;
};
struct FrameCase {
  std::vector<Ev> events;  // applied at the start of the frame, in order
  glm::vec3 delta;         // MouseDelta after the frame
};

class DragDelta : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    input = test::Spawn<PlayerInput>("Runner");
  }
  void Play(const std::vector<FrameCase>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      for (const Ev& e : frames[i].events) world.engine().input.Push({e.type, {e.x, e.y}, true, 0});
      world.Frames(1);
      const glm::vec3 d = input->MouseDelta();
      EXPECT_EQ(d, frames[i].delta) << "frame " << i << ": " << d.x << ", " << d.y << ", " << d.z;
    }
  }
  test::TestWorld world;
  PlayerInput* input = nullptr;
};

TEST_F(DragDelta, FollowsThePointerFrameByFrameInRawPixels) {
  Play({
      {{}, {0, 0, 0}},                         // nothing pressed
      {{{Type::Down, 100, 200}}, {0, 0, 0}},   // press: only remembers where
      {{{Type::Move, 103, 210}}, {3, 10, 0}},  // held and moved
      {{{Type::Move, 104, 210}, {Type::Move, 110, 190}}, {7, -20, 0}},  // the frame's net movement
      {{}, {0, 0, 0}},                                                  // held still
      {{{Type::Move, 90, 190}}, {-20, 0, 0}},
      {{{Type::Up, 95, 190}}, {0, 0, 0}},  // release clears everything
      {{}, {0, 0, 0}},
      {{{Type::Down, 400, 400}}, {0, 0, 0}},  // a new press far away does not jump
      {{{Type::Move, 401, 400}}, {1, 0, 0}},
  });
}

TEST_F(DragDelta, APressTakesPrecedenceOverAReleaseInTheSameFrame) {
  Play({
      {{{Type::Down, 100, 100}}, {0, 0, 0}},
      {{{Type::Move, 107, 100}}, {7, 0, 0}},
      // lifted and put down again within one frame: only the press is seen, so
      // the last delta stays and the new position is remembered
      {{{Type::Up, 107, 100}, {Type::Down, 300, 100}}, {7, 0, 0}},
      {{{Type::Move, 302, 100}}, {2, 0, 0}},
      // a tap within one frame leaves the delta alone
      {{{Type::Up, 302, 100}}, {0, 0, 0}},
      {{{Type::Down, 500, 100}, {Type::Up, 500, 100}}, {0, 0, 0}},
      {{}, {0, 0, 0}},
  });
}

TEST_F(DragDelta, TouchPositionIsThePrimaryPointer) {
  world.engine().input.Push({Type::Down, {123, 456}, true, 0});
  world.engine().input.Push({Type::Down, {10, 10}, true, 1});  // a second finger does not count
  world.Frames(1);
  EXPECT_EQ(input->GetTouchPosition(), glm::vec2(123, 456));
}

}  // namespace
