#pragma once
// A booted throwaway engine with one owner component for the timed-routine tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

namespace test {

/// A component that owns routines and can run a test's code in its Update.
class RoutineOwner : public eng::Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    owner = Spawn<RoutineOwner>("owner");
  }

  static double Now() { return eng::GameTime().time; }
  static std::int64_t FrameNow() { return eng::GameTime().frameCount; }

  TestWorld world;
  RoutineOwner* owner = nullptr;
};

/// One frame of the test world, in seconds of game time at time scale 1.
constexpr double kFrame = 1.0 / 60.0;

}  // namespace test
