/*
 * Drives routines frame by frame and checks how they start, stop, get copied and run one after
 * another. The plain items are watched through counters that rise with each step. The chained ones
 * report to a log shared by the fixture, whose entries carry the frame they came in, so order,
 * delay and number of runs can be read back afterwards. Because a started routine runs its first
 * step inside the call, several checks come before any frame has passed.
 */
#include "util/CoroutineItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/util/RoutineTestSupport.h"
#include "util/CoroutineChainItem.h"
#include "util/CoroutineTemplate.h"

namespace {

using Settings = CoroutineTemplate::Settings;

// Counts up once per frame, starting at 1 in the first step.
eng::Routine CountFrames(int* counter) {
  // Has no end of its own, so such a routine stops running only when something stops it. Each step
  // writes through the pointer, so the counter must live as long as frames are run.
  for (;;) {
    ++*counter;
    co_await eng::NextFrame();
  }
}

class CoroutineItemTest : public test::RoutineTest {
 protected:
  bool Running(eng::RoutineHandle h) { return world.engine().routines.IsRunning(h); }

  // Events of the routines in a chain, stamped with the frame.
  struct Event {
    std::string what;
    std::int64_t frame;
  };
  std::vector<Event> log;
  // The name is captured by value because the callback outlives the call. to_string writes six
  // decimals, so the value 0 for "a" is logged as "a=0.000000".
  std::function<void(float)> Deliver(const std::string& name) {
    return [this, name](float v) { log.push_back({name + "=" + std::to_string(v), FrameNow()}); };
  }
  std::function<void()> End(const std::string& name) {
    return [this, name] { log.push_back({name + ".end", FrameNow()}); };
  }
  std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (auto& e : log) out.push_back(e.what);
    return out;
  }
  // Frame of the first event whose text is `what`, or -1.
  std::int64_t FrameOf(const std::string& what) const {
    // Looks for the exact text. As -1 is also a number, tests check for it before doing sums with
    // the frames.
    for (auto& e : log)
      if (e.what == what) return e.frame;
    return -1;
  }
  // Has to format exactly as Deliver does, or the lookups would find nothing.
  static std::string V(const std::string& name, float v) { return name + "=" + std::to_string(v); }
};

TEST_F(CoroutineItemTest, StartsAtOnceOnlyWhenAskedAndStopsBetweenSteps) {
  int started = 0, waiting = 0;
  CoroutineItem now(
      owner, [&] { return CountFrames(&started); }, true);
  CoroutineItem later(
      owner, [&] { return CountFrames(&waiting); }, false);
  // Creating the item already ran the routine to its first wait, so the count is 1 with no frame
  // run; two frames later it is 3.
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(Running(now.Coroutine()));
  EXPECT_EQ(waiting, 0);
  EXPECT_FALSE(later.Coroutine());
  later.Stop();  // nothing to stop yet

  world.Frames(2);
  EXPECT_EQ(started, 3);
  later.Start();
  EXPECT_EQ(waiting, 1);
  now.Stop();
  world.Frames(2);
  // The stopped counter keeps its 3, while the one started later has gone from 1 to 3 over the
  // same two frames.
  EXPECT_EQ(started, 3);
  EXPECT_FALSE(Running(now.Coroutine()));
  EXPECT_EQ(waiting, 3);
}

TEST_F(CoroutineItemTest, CopyTakesTheRecipeButNotTheRunningRoutine) {
  int runs = 0;
  CoroutineItem original(
      owner,
      [&] {
        // Raised by the recipe and again by the routine's first step, so one start makes 2. A copy
        // that started by itself would make it 4.
        ++runs;
        return CountFrames(&runs);
      },
      true);
  CoroutineItem copy(original);
  EXPECT_FALSE(copy.Coroutine());
  EXPECT_EQ(runs, 2);  // the copy did not start
  // The copy has no routine yet, so stopping it must not reach the one the original is running.
  copy.Stop();
  EXPECT_TRUE(Running(original.Coroutine()));
  copy.Start();
  EXPECT_NE(copy.Coroutine(), original.Coroutine());
  EXPECT_TRUE(Running(copy.Coroutine()));
  EXPECT_TRUE(Running(original.Coroutine()));
}

TEST_F(CoroutineItemTest, StartDoesNothingOnceTheOwnerIsGone) {
  int counter = 0;
  CoroutineItem item(
      owner, [&] { return CountFrames(&counter); }, false);
  eng::Destroy(&owner->gameObject());
  world.Frames(1);
  // With the owner destroyed, Start returns without running the recipe: the counter stays 0 and
  // there is no handle. Stop is harmless then too.
  item.Start();
  item.Stop();
  EXPECT_EQ(counter, 0);
  EXPECT_FALSE(item.Coroutine());
}

TEST_F(CoroutineItemTest, ChainRunsEachItemAfterThePreviousOneAndItsIntervalEnded) {
  {
    // The caller keeps no reference: a running chain holds its own items.
    auto a =
        CoroutineTemplate::LerpCoroutine(owner, true, 0.1f, 0.0f, 1.0f, Deliver("a"), End("a"),
                                         Settings(false, 0, false, false, 0.25f, std::nullopt));
    auto b =
        CoroutineTemplate::LerpCoroutine(owner, false, 0.1f, 0.0f, 1.0f, Deliver("b"), End("b"));
    auto c = CoroutineTemplate::ScaleTo(owner, false, &owner->transform(), glm::vec3(2), 0.0f,
                                        CoroutineTemplate::Axis::ALL, End("c"));
    // Then returns the newly linked item, so the second call hangs c behind b's place in the chain
    // and not directly behind a.
    a->Then(b)->Then(c);
    // Only a was started, and it has delivered its first value at once; b and c have done nothing
    // so far.
    EXPECT_EQ(What(), std::vector<std::string>{V("a", 0)});
  }
  world.Frames(40);
  const std::int64_t aEnd = FrameOf("a.end"), bStart = FrameOf(V("b", 0)), bEnd = FrameOf("b.end"),
                     cEnd = FrameOf("c.end");
  ASSERT_GE(aEnd, 0);
  ASSERT_GE(bStart, 0);
  ASSERT_GE(cEnd, 0);
  // b waits for a's 0.25 s interval (15 frames); c for b's one-frame interval.
  EXPECT_GE(bStart, aEnd + 15);
  // Two frames of room for the hand-over from one routine to the next.
  EXPECT_LE(bStart, aEnd + 17);
  EXPECT_GT(cEnd, bEnd);
  EXPECT_LE(cEnd, bEnd + 3);
  EXPECT_EQ(owner->transform().localScale(), glm::vec3(2));
  // Each routine ran exactly once.
  std::vector<std::string> what = What();
  for (const char* end : {"a.end", "b.end", "c.end"})
    EXPECT_EQ(std::count(what.begin(), what.end(), end), 1) << end;
  // The routines that ran the items and those that waited for them are all gone, so a finished
  // chain leaves nothing behind.
  EXPECT_EQ(world.engine().routines.Count(), 0u);
}

TEST_F(CoroutineItemTest, ThenHaltsAStartedItemAndRunsAFreshCopyAfterTheCurrentOne) {
  auto head = CoroutineTemplate::LerpCoroutine(owner, true, 0.25f, 0.0f, 1.0f, Deliver("head"),
                                               End("head"));
  auto started =
      CoroutineTemplate::LerpCoroutine(owner, 0.25f, 10.0f, 20.0f, Deliver("next"), End("next"));
  // The item really is running before it is chained: its first value came in this very frame.
  ASSERT_EQ(FrameOf(V("next", 10)), FrameNow());
  auto copy = head->Then(started);
  EXPECT_FALSE(Running(started->Coroutine()));
  // Drops that first value, so the next 10 in the log can only come from the fresh copy.
  log.clear();
  world.Frames(40);
  std::vector<std::string> what = What();
  const auto headEnd = std::find(what.begin(), what.end(), "head.end");
  ASSERT_NE(headEnd, what.end());
  // Nothing of the halted run before the head ends; then one full fresh run.
  EXPECT_TRUE(std::none_of(what.begin(), headEnd,
                           [](const std::string& s) { return s.rfind("next", 0) == 0; }));
  ASSERT_NE(headEnd + 1, what.end());
  // The copy begins again at 10 straight after the head's end; a resumed run would carry on from a
  // later value.
  EXPECT_EQ(*(headEnd + 1), V("next", 10));
  EXPECT_EQ(what.back(), "next.end");
  EXPECT_EQ(std::count(what.begin(), what.end(), V("next", 20)), 1);
}

TEST_F(CoroutineItemTest, StoppingAChainItemStopsOnlyItsOuterRoutine) {
  auto a = CoroutineTemplate::LerpCoroutine(owner, true, 0.25f, 0.0f, 1.0f, Deliver("a"), End("a"));
  a->Then(
      CoroutineTemplate::LerpCoroutine(owner, false, 0.25f, 0.0f, 1.0f, Deliver("b"), End("b")));
  world.Frames(3);
  // Each chain item has an outer routine that waits for the item's own one and then starts the
  // next. Stop ends just the outer one, so a finishes its 15 frames but nobody starts b.
  a->Stop();
  // One second is longer than both items need together, so a missing event means it never came,
  // not that the test looked too early.
  world.Frames(60);
  EXPECT_GE(FrameOf("a.end"), 0) << "the item's own routine runs on";
  EXPECT_EQ(FrameOf(V("b", 0)), -1) << "the next item never starts";
}

TEST_F(CoroutineItemTest, OwnerStoppingItsRoutinesEndsTheWholeChain) {
  auto a = CoroutineTemplate::LerpCoroutine(owner, true, 0.25f, 0.0f, 1.0f, Deliver("a"), End("a"));
  a->Then(
      CoroutineTemplate::LerpCoroutine(owner, false, 0.25f, 0.0f, 1.0f, Deliver("b"), End("b")));
  world.Frames(3);
  // Unlike Stop on the item, this reaches the inner routine as well, so even the end of a is
  // missing.
  owner->StopAllCoroutines();
  world.Frames(60);
  EXPECT_EQ(FrameOf("a.end"), -1);
  EXPECT_EQ(FrameOf(V("b", 0)), -1);
}

TEST_F(CoroutineItemTest, ThenLinksTheNewItemToItsParent) {
  // None of these items is started, so the null callback is never called.
  auto a = CoroutineTemplate::LerpCoroutine(owner, false, 1.0f, 0.0f, 1.0f, nullptr);
  auto b = CoroutineTemplate::LerpCoroutine(owner, false, 1.0f, 0.0f, 1.0f, nullptr);
  auto c = a->Then(b);
  // Then links a copy and leaves b without a parent. Inherit, in contrast, sets the parent on b
  // itself.
  EXPECT_NE(c, b);
  EXPECT_EQ(c->ParrentCoroutine(), a);
  EXPECT_EQ(a->ParrentCoroutine(), nullptr);
  EXPECT_EQ(b->ParrentCoroutine(), nullptr);
  b->Inherit(c);
  EXPECT_EQ(b->ParrentCoroutine(), c);
}

}  // namespace
