// The engine's routines: when each kind of wait resumes, and when routines stop.

#include "engine/Routine.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/support/TestWorld.h"

namespace {

// Writes its own callbacks into the list the routines also write to, so one sequence shows where
// in a frame a routine resumed. The pointer must be set before the first frame, since both
// callbacks dereference it unchecked.
class Owner : public eng::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  // The log is attached before the first frame runs, then cleared, so each test starts with an
  // empty list and an owner that has already been through a frame.
  void SetUp() override {
    world.Boot();
    owner = test::Spawn<Owner>();
    owner->log = &log;
    world.Frames(1);
    log.clear();
  }
  std::int64_t frame() const { return eng::GameTime().frameCount; }
  test::TestWorld world;
  Owner* owner = nullptr;
  std::vector<std::string> log;
};

TEST_F(RoutineTest, EachWaitResumesAtItsPointOfTheFrame) {
  // The log comes in as a parameter, not a capture: a coroutine keeps its parameters in its own
  // frame, while captures stay in the lambda object, which may be gone by the time it resumes.
  auto r = [](std::vector<std::string>& out) -> eng::Routine {
    out.push_back("begin");
    co_await eng::EndOfFrame();
    out.push_back("end of frame");
    co_await eng::NextFrame();
    out.push_back("next frame");
    co_await eng::Seconds(0);
    out.push_back("zero seconds");
  };
  owner->StartCoroutine(r(log));
  EXPECT_EQ(log, std::vector<std::string>{"begin"});  // runs at once up to its first wait
  world.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "Update", "LateUpdate", "end of frame"}));
  // Each of these frames adds three entries, so the last three are those of the frame just run.
  world.Frames(1);
  // Routines resume after Update, before LateUpdate.
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"Update", "next frame", "LateUpdate"}));
  world.Frames(1);  // a wait of zero seconds still lasts a frame
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"Update", "zero seconds", "LateUpdate"}));
}

TEST_F(RoutineTest, SecondsCountScaledTimeAndRealSecondsDoNot) {
  std::int64_t scaledAt = 0, realAt = 0;
  const std::int64_t begin = frame();
  owner->StartCoroutine([](std::int64_t& at) -> eng::Routine {
    co_await eng::Seconds(0.5);
    at = eng::GameTime().frameCount;
  }(scaledAt));
  owner->StartCoroutine([](std::int64_t& at) -> eng::Routine {
    co_await eng::RealSeconds(0.5);
    at = eng::GameTime().frameCount;
  }(realAt));
  // At half speed a frame of 1/60 s adds 1/120 s of scaled time, so 0.5 s takes 60 frames scaled
  // but 30 real. Running 70 leaves room for both to finish.
  eng::GameTime().timeScale = 0.5f;
  world.Frames(70);
  EXPECT_EQ(realAt, begin + 30);
  EXPECT_EQ(scaledAt, begin + 60);
}

TEST_F(RoutineTest, UntilAndWaitingForAnotherRoutine) {
  bool open = false;
  eng::RoutineHandle inner = owner->StartCoroutine(
      [](bool& gate) -> eng::Routine { co_await eng::Until([&] { return gate; }); }(open));
  std::int64_t doneAt = 0;
  owner->StartCoroutine([](eng::RoutineHandle h, std::int64_t& at) -> eng::Routine {
    co_await h;
    at = eng::GameTime().frameCount;
  }(inner, doneAt));
  world.Frames(5);
  EXPECT_TRUE(world.engine().routines.IsRunning(inner));
  open = true;
  world.Frames(1);
  EXPECT_FALSE(world.engine().routines.IsRunning(inner));
  // The waiter gets one more frame after the inner routine ends; the check asks only that it
  // resumed, not in which frame.
  world.Frames(1);
  EXPECT_NE(doneAt, 0);
}

TEST_F(RoutineTest, StoppingBetweenStepsNeverRunsTheRest) {
  int steps = 0;
  auto counting = [](int& n) -> eng::Routine {
    for (;;) {
      ++n;
      co_await eng::NextFrame();
    }
  };
  // Counts 1 at the start and one more in each of two frames, giving 3; the two frames after the
  // stop must add nothing.
  eng::RoutineHandle h = owner->StartCoroutine(counting(steps));
  world.Frames(2);
  owner->StopCoroutine(h);
  world.Frames(2);
  EXPECT_EQ(steps, 3);

  // A routine that stops its own owner's routines runs on to its next wait only.
  int after = 0;
  owner->StartCoroutine([](Owner* o, int& n) -> eng::Routine {
    o->StopAllCoroutines();
    ++n;
    co_await eng::NextFrame();
    ++n;
  }(owner, after));
  world.Frames(2);
  EXPECT_EQ(after, 1);

  // Destroying the owner ends its routines with it.
  owner->StartCoroutine(counting(steps));
  // The count covers the whole engine, so zero also shows that the routines stopped earlier are no
  // longer held.
  eng::Destroy(&owner->gameObject());
  world.Frames(3);
  EXPECT_EQ(world.engine().routines.Count(), 0u);
}

}  // namespace
