/*
 * Runs the timed-routine helpers against a small booted engine, stepping it by hand with
 * world.Frames and checking what was called, in which frame and with which value. Most tests start
 * a routine on the fixture's owner, look at what happened inside the call itself, then advance
 * frames and compare again. Recorder gathers value and end callbacks in one list, so their order
 * relative to each other can be checked too. Times are game time at 60 frames per second, so 0.5 s
 * is 30 frames, and tolerances absorb the rounding of summed frame times.
 */
#include "util/CoroutineTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "tests/util/RoutineTestSupport.h"

namespace {

using test::kFrame;
using Settings = CoroutineTemplate::Settings;
using Axis = CoroutineTemplate::Axis;

// Everything a routine reports, in order: values ('v') and onEnd calls ('e').
struct Recorder {
  // Frame and time are read when the callback fires, so a test can tell two events in one frame
  // from events a frame apart.
  struct Event {
    char kind;
    float value;
    std::int64_t frame;
    double time;
  };
  std::vector<Event> events;

  // The returned callback holds a pointer to this recorder, so the recorder has to outlive any
  // routine that can still call it and must not be moved meanwhile.
  std::function<void(float)> Value() {
    return [this](float v) { events.push_back({'v', v, Frame(), Time()}); };
  }
  std::function<void(int)> Index() {
    return [this](int i) { events.push_back({'v', static_cast<float>(i), Frame(), Time()}); };
  }
  std::function<void()> End() {
    return [this] { events.push_back({'e', 0.0f, Frame(), Time()}); };
  }
  // Drops the end events, so positions in the result match positions in events only up to the
  // first end.
  std::vector<float> Values() const {
    std::vector<float> out;
    for (auto& e : events)
      if (e.kind == 'v') out.push_back(e.value);
    return out;
  }
  int Ends() const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == 'e'; }));
  }
  static std::int64_t Frame() { return eng::GameTime().frameCount; }
  static double Time() { return eng::GameTime().time; }
};

// Takes fn by value because the coroutine suspends before using it; a reference to the caller's
// temporary would dangle by the time the routine resumes.
eng::Routine CallAfterOneFrame(std::function<void()> fn) {
  co_await eng::NextFrame();
  fn();
}

class CoroutineTemplateTest : public test::RoutineTest {
 protected:
  bool Running(const std::shared_ptr<CoroutineItem>& item) {
    return world.engine().routines.IsRunning(item->Coroutine());
  }
};

// --- next frame, wait and do ---------------------------------------------------------------

TEST_F(CoroutineTemplateTest, NextFrameActionRunsInTheFollowingFrameWhereverItIsCalledFrom) {
  // The three places differ in how much of the current frame is still to come. A call from Update
  // is the delicate one, because the action must not slip into the routine step of that same
  // frame.
  enum class Site { BetweenFrames, FromUpdate, FromRoutineStep };
  for (Site site : {Site::BetweenFrames, Site::FromUpdate, Site::FromRoutineStep}) {
    SCOPED_TRACE(static_cast<int>(site));
    world.Frames(2);
    // Minus one means "not yet", which lets the loop below tell a pending call from a pending
    // action.
    std::int64_t callFrame = -1, actionFrame = -1;
    auto call = [&] {
      callFrame = FrameNow();
      CoroutineTemplate::DoAfterNextFrameCoroutine(owner, [&] { actionFrame = FrameNow(); });
    };
    switch (site) {
      case Site::BetweenFrames:
        call();
        break;
      case Site::FromUpdate:  // routines resume later in this same frame
        owner->onUpdate = [&] {
          owner->onUpdate = nullptr;
          call();
        };
        break;
      // Here the call itself happens one frame later, inside a routine that is being resumed, so a
      // routine gets started while others are being stepped.
      case Site::FromRoutineStep:
        owner->StartCoroutine(CallAfterOneFrame(call));
        break;
    }
    // Several frames are allowed because two of the sites make their call only once a frame is
    // running. The loop ends as soon as the action has run.
    for (int i = 0; i < 5 && actionFrame < 0; ++i) {
      world.Frames(1);
      if (callFrame >= 0 && actionFrame < 0) {
        // While the action is pending, the clock may be at most one frame past the call.
        EXPECT_LE(FrameNow(), callFrame + 1);
      }
    }
    ASSERT_GE(callFrame, 0);
    EXPECT_EQ(actionFrame, callFrame + 1);
  }
}

// The expected frames are time / timeScale * 60: 1.0 s at scale 0.5 is 120 frames, at scale 2 it
// is 30. Zero, negative and shorter-than-a-frame waits still take one frame, and at scale 0 game
// time stands still, so the action stays pending.
TEST_F(CoroutineTemplateTest, WaitAndDoWaitsScaledGameTimeAndAtLeastOneFrame) {
  struct Case {
    float time, timeScale;
    int frames;  // frames after the call in which the action runs; -1: not within 300 frames
  } cases[] = {{0.5f, 1, 30}, {1.0f, 0.5f, 120}, {1.0f, 2, 30}, {0.005f, 1, 1},
               {0.0f, 1, 1},  {-2.0f, 1, 1},     {0.1f, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << " scale " << c.timeScale);
    eng::GameTime().timeScale = c.timeScale;
    int ranAfter = -1;
    int frames = 0;
    auto item = CoroutineTemplate::WaitAndDoCoroutine(owner, c.time, [&] { ranAfter = frames; });
    EXPECT_EQ(ranAfter, -1) << "ran inside the call";
    while (ranAfter < 0 && frames < 300) {
      // Counted before the frame runs, so an action in the first frame after the call records 1,
      // not 0.
      ++frames;
      world.Frames(1);
    }
    EXPECT_EQ(ranAfter, c.frames);
    // At scale 0 the wait is still pending here. Its action refers to locals of this iteration, so
    // it has to be stopped before they go away.
    item->Stop();
    // The time scale belongs to the shared clock and would otherwise carry over into later frames.
    eng::GameTime().timeScale = 1;
  }
}

// --- repeats -------------------------------------------------------------------------------

TEST_F(CoroutineTemplateTest, CountedRepeatWaitsBeforeEachCallAndEndsRightAfterTheLast) {
  Recorder r;
  const double t0 = Now();
  auto item = CoroutineTemplate::RepeatCoroutine(owner, 3, 0.5f, r.Index(), r.End());
  EXPECT_TRUE(r.events.empty());
  world.Frames(150);
  ASSERT_EQ(r.events.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.events[i].kind, 'v');
    EXPECT_EQ(r.events[i].value, i);
    EXPECT_NEAR(r.events[i].time - t0, 0.5 * (i + 1), 1e-4);
  }
  EXPECT_EQ(r.events[3].kind, 'e');
  EXPECT_EQ(r.events[3].frame, r.events[2].frame);
  EXPECT_FALSE(Running(item));
}

// The end callback comes inside the call itself, before any frame has run. The 30 frames
// afterwards span several 0.1 s intervals and must add nothing.
TEST_F(CoroutineTemplateTest, CountedRepeatWithoutRepetitionsOnlyEndsAtOnce) {
  for (int repetitions : {0, -3}) {
    Recorder r;
    CoroutineTemplate::RepeatCoroutine(owner, repetitions, 0.1f, r.Index(), r.End());
    ASSERT_EQ(r.events.size(), 1u) << repetitions;
    EXPECT_EQ(r.events[0].kind, 'e');
    world.Frames(30);
    EXPECT_EQ(r.events.size(), 1u);
  }
}

// Unlike the counted form, this one makes its first call before waiting. With interval 0.5 the 70
// frames reach about 1.17 s, giving calls at 0, 0.5 and 1.0. With interval 0 there is one call per
// frame, so 4 frames give 5 calls in all.
TEST_F(CoroutineTemplateTest, EndlessRepeatCallsAtOnceThenEveryIntervalUntilStopped) {
  struct Case {
    float interval;
    int frames;
    std::vector<double> times;  // after the call
  } cases[] = {{0.5f, 70, {0.0, 0.5, 1.0}},
               {0.0f, 4, {0.0, kFrame, 2 * kFrame, 3 * kFrame, 4 * kFrame}},
               {0.25f, 40, {0.0, 0.25, 0.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    Recorder r;
    const double t0 = Now();
    auto item = CoroutineTemplate::RepeatCoroutine(owner, c.interval, r.Index());
    ASSERT_EQ(r.events.size(), 1u) << "the first call runs at once";
    world.Frames(c.frames);
    ASSERT_EQ(r.events.size(), c.times.size());
    for (std::size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(r.events[i].value, static_cast<float>(i));
      EXPECT_NEAR(r.events[i].time - t0, c.times[i], 1e-4);
    }
    item->Stop();
    // Forty frames outlast the longest interval of 30 frames, so a routine that survived Stop
    // would be caught.
    world.Frames(40);
    EXPECT_EQ(r.events.size(), c.times.size());
  }
}

// --- interpolation -------------------------------------------------------------------------

TEST_F(CoroutineTemplateTest, SettingsDefaultsAndNoCurveMeaningLinear) {
  Settings d;
  EXPECT_FALSE(d.invokeOnceBeforeDelay);
  EXPECT_EQ(d.delay, 0.0f);
  EXPECT_FALSE(d.pingPong);
  EXPECT_FALSE(d.repeat);
  EXPECT_EQ(d.interval, 0.0f);
  EXPECT_FLOAT_EQ(d.curve.Evaluate(0.25f), 0.25f);

  // Every argument differs from its default except the curve, where nullopt has to give the same
  // straight line as a default Settings.
  Settings s(true, 0.5f, true, true, 2.0f, std::nullopt);
  EXPECT_TRUE(s.invokeOnceBeforeDelay);
  EXPECT_EQ(s.delay, 0.5f);
  EXPECT_TRUE(s.pingPong);
  EXPECT_TRUE(s.repeat);
  EXPECT_EQ(s.interval, 2.0f);
  EXPECT_FLOAT_EQ(s.curve.Evaluate(0.25f), 0.25f);
  // Ease-in-out at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which cannot be mistaken for the
  // linear 0.25.
  EXPECT_FLOAT_EQ(Settings(false, 0, false, false, 0, CoroutineTemplate::EaseInOutCurve())
                      .curve.Evaluate(0.25f),
                  0.15625f);
}

TEST_F(CoroutineTemplateTest, OnePassDeliversStartAtOnceThenEachFrameThenExactlyOneEnd) {
  struct Case {
    const char* name;
    ValueCurve curve;
    float (*f)(float);
  } cases[] = {{"linear", CoroutineTemplate::LinearCurve(), [](float t) { return t; }},
               {"ease", CoroutineTemplate::EaseInOutCurve(),
                [](float t) { return 3 * t * t - 2 * t * t * t; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    const std::int64_t f0 = FrameNow();
    auto item = CoroutineTemplate::LerpCoroutine(owner, 1.0f, 0.0f, 1.0f, r.Value(), r.End(),
                                                 Settings(false, 0, false, false, 0, c.curve));
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].value, 0.0f);
    EXPECT_EQ(r.events[0].frame, f0);
    world.Frames(75);
    // The start value, 60 frame values and the end make 62 events. Rounding in the summed time can
    // leave frame 60 just short of 1 s, and then one more value brings it to 63.
    ASSERT_GE(r.events.size(), 62u);
    ASSERT_LE(r.events.size(), 63u);
    // The final event is the end call, so the last value sits just before it.
    const std::size_t last = r.events.size() - 2;
    for (std::size_t k = 1; k <= last; ++k) {
      EXPECT_EQ(r.events[k].kind, 'v');
      EXPECT_GT(r.events[k].value, r.events[k - 1].value) << k;
      if (k < last) {
        EXPECT_EQ(r.events[k].frame, f0 + static_cast<std::int64_t>(k));
        EXPECT_NEAR(r.events[k].value, c.f(static_cast<float>(k) / 60.0f), 1e-4f) << k;
        // Only the last delivery may reach 1, so the end value is not delivered twice.
        EXPECT_LT(r.events[k].value, 1.0f);
      }
    }
    // Compared exactly: the pass has to finish on the end value itself, not on a rounded
    // neighbour.
    EXPECT_EQ(r.events[last].value, 1.0f);
    EXPECT_EQ(r.events.back().kind, 'e');
    EXPECT_EQ(r.events.back().frame, r.events[last].frame);
    EXPECT_FALSE(Running(item));
  }
}

// Each direction takes the full 0.5 s, so the whole run lasts 1 s and the end is called once,
// after the way back and not at the turn.
TEST_F(CoroutineTemplateTest, PingPongRunsBackAndEndsOnTheStartValue) {
  Recorder r;
  const double t0 = Now();
  CoroutineTemplate::LerpCoroutine(owner, 0.5f, 0.0f, 10.0f, r.Value(), r.End(),
                                   Settings(false, 0, true, false, 0, std::nullopt));
  world.Frames(80);
  std::vector<float> v = r.Values();
  ASSERT_GT(v.size(), 60u);
  auto peak = std::max_element(v.begin(), v.end());
  EXPECT_EQ(*peak, 10.0f);
  // The peak must be hit exactly, yet only once, so the turn may neither skip the end value nor
  // repeat it.
  EXPECT_EQ(std::count(v.begin(), v.end(), 10.0f), 1);
  // The peak belongs to both ranges: values rise up to and including it, then fall from it.
  EXPECT_TRUE(std::is_sorted(v.begin(), peak + 1));
  EXPECT_TRUE(std::is_sorted(peak, v.end(), std::greater<float>()));
  EXPECT_EQ(v.back(), 0.0f);
  ASSERT_EQ(r.Ends(), 1);
  EXPECT_EQ(r.events.back().kind, 'e');
  EXPECT_NEAR(r.events.back().time - t0, 1.0, 1.5 * kFrame);
}

// With a real delay, invokeOnceBeforeDelay adds an extra start value at once, and the pass
// delivers the start again at 0.5 s. Without a delay the two fall together and the start comes
// just once, so the next value is one frame on: 2 + 2 / 60, about 2.033. A negative delay counts
// as none.
TEST_F(CoroutineTemplateTest, DelayWaitsBeforeTheFirstPassAndMayDeliverTheStartFirst) {
  struct Case {
    bool invokeOnce;
    float delay;
    std::vector<float> atOnce;
    double nextAt;  // time of the next delivery after the call
    float nextValue;
  } cases[] = {{true, 0.5f, {2.0f}, 0.5, 2.0f},
               {false, 0.5f, {}, 0.5, 2.0f},
               {true, 0.0f, {2.0f}, kFrame, 2.0f + 2.0f * kFrame},
               {false, -1.0f, {2.0f}, kFrame, 2.0f + 2.0f * kFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.invokeOnce << " " << c.delay);
    Recorder r;
    const double t0 = Now();
    auto item = CoroutineTemplate::LerpCoroutine(
        owner, 1.0f, 2.0f, 4.0f, r.Value(), r.End(),
        Settings(c.invokeOnce, c.delay, false, false, 0, std::nullopt));
    EXPECT_EQ(r.Values(), c.atOnce);
    const std::size_t before = r.events.size();
    // Steps only until something new arrives, so events[before] is the first delivery after the
    // call.
    for (int i = 0; i < 60 && r.events.size() == before; ++i) world.Frames(1);
    ASSERT_GT(r.events.size(), before);
    EXPECT_NEAR(r.events[before].time - t0, c.nextAt, 1e-4);
    EXPECT_NEAR(r.events[before].value, c.nextValue, 1e-4f);
    item->Stop();
  }
}

// One cycle is 0.5 s of pass plus 0.25 s of interval. The run stops at 2.4 s, just before a fourth
// pass would begin at 2.5 s, which keeps the expected lists at full passes.
TEST_F(CoroutineTemplateTest, RepeatEndsEveryPassWaitsTheIntervalAndNeverRepeatsTheDelay) {
  Recorder r;
  const double t0 = Now();
  auto item =
      CoroutineTemplate::LerpCoroutine(owner, 0.5f, 0.0f, 1.0f, r.Value(), r.End(),
                                       Settings(true, 0.25f, false, true, 0.25f, std::nullopt));
  world.Frames(144);  // 2.4 s
  std::vector<double> starts, ends;
  for (auto& e : r.events) {
    if (e.kind == 'e') ends.push_back(e.time - t0);
    // Only the beginning of a pass, or the delivery before the delay, gives exactly 0, so this
    // value marks the starts.
    if (e.kind == 'v' && e.value == 0.0f) starts.push_back(e.time - t0);
  }
  // Start value before the delay, then passes at 0.25, 1.0, 1.75 (0.5 s each, 0.25 s apart).
  const std::vector<double> wantStarts{0.0, 0.25, 1.0, 1.75};
  const std::vector<double> wantEnds{0.75, 1.5, 2.25};
  ASSERT_EQ(starts.size(), wantStarts.size());
  ASSERT_EQ(ends.size(), wantEnds.size());
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_NEAR(starts[i], wantStarts[i], 1.5 * kFrame);
  for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], wantEnds[i], 1.5 * kFrame);
  // Every end follows a delivery of the end value.
  for (std::size_t i = 1; i < r.events.size(); ++i)
    if (r.events[i].kind == 'e') {
      EXPECT_EQ(r.events[i - 1].value, 1.0f);
    }
  // A repeating routine has no end of its own and keeps running until it is stopped or its owner
  // goes.
  EXPECT_TRUE(Running(item));
}

// Zero and negative times both give a single value and the end inside the call. The value is where
// the pass would have finished: 4 for one way, but the start value 2 for ping-pong, with no visit
// to 4.
TEST_F(CoroutineTemplateTest, PassWithoutLengthDeliversTheEndAtOnce) {
  struct Case {
    float time;
    bool pingPong;
    float expected;
  } cases[] = {{0.0f, false, 4.0f}, {0.0f, true, 2.0f}, {-1.0f, false, 4.0f}, {-1.0f, true, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " " << c.pingPong);
    Recorder r;
    auto item =
        CoroutineTemplate::LerpCoroutine(owner, c.time, 2.0f, 4.0f, r.Value(), r.End(),
                                         Settings(false, 0, c.pingPong, false, 0, std::nullopt));
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].kind, 'v');
    EXPECT_EQ(r.events[0].value, c.expected);
    EXPECT_EQ(r.events[1].kind, 'e');
    world.Frames(1);
    EXPECT_EQ(r.events.size(), 2u);
    EXPECT_FALSE(Running(item));
  }
}

// With nothing to wait for, the routine still has to give way once per pass, or it would loop
// forever in one step. One pass inside the call plus one in each of 3 frames makes 4 ends.
TEST_F(CoroutineTemplateTest, RepeatingPassesWithoutLengthOrIntervalRunOncePerFrame) {
  Recorder r;
  CoroutineTemplate::LerpCoroutine(owner, 0.0f, 0.0f, 1.0f, r.Value(), r.End(),
                                   Settings(false, 0, false, true, 0, std::nullopt));
  EXPECT_EQ(r.Ends(), 1);
  world.Frames(3);
  EXPECT_EQ(r.Ends(), 4);
}

TEST_F(CoroutineTemplateTest, ValuesFollowTheCurveUnclamped) {
  // Overshoots to 1.5 at the middle.
  ValueCurve overshoot(
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  Recorder r;
  CoroutineTemplate::LerpCoroutine(owner, 1.0f, 10.0f, 20.0f, r.Value(), nullptr,
                                   Settings(false, 0, false, false, 0, overshoot));
  world.Frames(70);
  std::vector<float> v = r.Values();
  // At the middle the curve gives 1.5, so the value is 10 + 10 * 1.5 = 25. Clamping to the range
  // would stop it at 20.
  EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 25.0f, 0.01f);
  EXPECT_EQ(v.back(), 20.0f);
}

// The bool says whether the item is the head of a chain: true starts it inside the call, false
// leaves it idle until Start.
TEST_F(CoroutineTemplateTest, VectorChainFormInterpolatesEachComponentAndStartsOnlyAsHead) {
  const glm::vec3 from(1, -2, 3), to(3, 2, -1);
  std::vector<glm::vec3> head, tail;
  auto a = CoroutineTemplate::LerpCoroutine(owner, true, 0.5f, from, to,
                                            [&](glm::vec3 v) { head.push_back(v); });
  auto b = CoroutineTemplate::LerpCoroutine(owner, false, 0.5f, from, to,
                                            [&](glm::vec3 v) { tail.push_back(v); });
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(head[0], from);
  world.Frames(40);
  EXPECT_TRUE(tail.empty());
  ASSERT_GT(head.size(), 30u);
  // Index 0 is the start value, so index 15 is the 15th of 30 frames, and halfway between the two
  // points is (2, 0, 1).
  const glm::vec3 mid = from + (to - from) * (15.0f / 30.0f);
  EXPECT_NEAR(glm::length(head[15] - mid), 0.0f, 1e-4f);
  EXPECT_EQ(head.back(), to);
  b->Start();
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0], from);
}

// --- scale and alpha -----------------------------------------------------------------------

TEST_F(CoroutineTemplateTest, ScaleToChangesOnlyTheSelectedAxes) {
  struct Case {
    Axis axis;
    glm::vec3 expected;
  } cases[] = {{Axis::X, {5, 2, 3}},  {Axis::Y, {1, 5, 3}},  {Axis::Z, {1, 2, 5}},
               {Axis::XY, {5, 5, 3}}, {Axis::XZ, {5, 2, 5}}, {Axis::YZ, {1, 5, 5}},
               {Axis::ALL, {5, 5, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    eng::Transform& plain = eng::GameObject::Create("plain")->transform();
    eng::Transform& chained = eng::GameObject::Create("chained")->transform();
    plain.SetLocalScale({1, 2, 3});
    chained.SetLocalScale({1, 2, 3});
    int ends = 0;
    CoroutineTemplate::ScaleTo(owner, &plain, {5, 5, 5}, 0.25f, c.axis, [&] { ++ends; });
    CoroutineTemplate::ScaleTo(owner, true, &chained, {5, 5, 5}, 0.25f, c.axis, [&] { ++ends; });
    world.Frames(8);  // half way
    for (eng::Transform* t : {&plain, &chained}) {
      glm::vec3 s = t->localScale();
      for (int i = 0; i < 3; ++i) {
        // The target 5 differs from every starting component, so an expected value equal to the
        // start marks an axis that was not selected. Such an axis has to stay exactly as it was
        // during the run too.
        if (c.expected[i] == glm::vec3(1, 2, 3)[i]) {
          EXPECT_EQ(s[i], c.expected[i]);
        } else {
          EXPECT_GT(s[i], glm::vec3(1, 2, 3)[i]);
          EXPECT_LT(s[i], 5.0f);
        }
      }
    }
    world.Frames(10);
    EXPECT_EQ(plain.localScale(), c.expected);
    EXPECT_EQ(chained.localScale(), c.expected);
    EXPECT_EQ(ends, 2);
  }
}

// The other axes are changed by hand while the scaling runs. If the routine wrote back a scale
// remembered from its start, 7 and 0.5 would revert to 2 and 3.
TEST_F(CoroutineTemplateTest, ScaleToKeepsUnselectedAxesAsTheyAreAtEachStep) {
  eng::Transform& t = owner->transform();
  t.SetLocalScale({1, 2, 3});
  CoroutineTemplate::ScaleTo(owner, &t, {5, 5, 5}, 0.5f, Axis::X);
  world.Frames(10);
  t.SetLocalScale({t.localScale().x, 7, 0.5f});
  world.Frames(30);
  EXPECT_EQ(t.localScale(), glm::vec3(5, 7, 0.5f));
}

// Starts from alpha 0.8 so that one case fades down, one up, and the ping-pong case returns to
// 0.8. The 70 frames cover the 1 s that ping-pong needs.
TEST_F(CoroutineTemplateTest, ChangeAlphaFadesOnlyTheAlpha) {
  struct Case {
    float to;
    bool pingPong;
    float endAlpha;
  } cases[] = {{0.0f, false, 0.0f}, {1.0f, false, 1.0f}, {0.0f, true, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to << " " << c.pingPong);
    auto* g = test::Spawn<eng::Graphic>("image");
    const glm::vec4 start(0.2f, 0.4f, 0.6f, 0.8f);
    g->color = start;
    int ends = 0;
    CoroutineTemplate::ChangeAlpha(
        owner, 0.5f, g, c.to, [&] { ++ends; },
        Settings(false, 0, c.pingPong, false, 0, std::nullopt));
    bool between = false;
    for (int i = 0; i < 70; ++i) {
      world.Frames(1);
      EXPECT_EQ(g->color.x, start.x);
      EXPECT_EQ(g->color.y, start.y);
      EXPECT_EQ(g->color.z, start.z);
      const float lo = std::min(start.w, c.to), hi = std::max(start.w, c.to);
      EXPECT_GE(g->color.w, lo);
      EXPECT_LE(g->color.w, hi);
      // Without a value strictly inside the range, an alpha that jumped straight to its target
      // would pass the other checks.
      between = between || (g->color.w > lo && g->color.w < hi);
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(g->color.w, c.endAlpha);
    EXPECT_EQ(ends, 1);
  }
}

// --- owner life ----------------------------------------------------------------------------

TEST_F(CoroutineTemplateTest, RoutinesEndWithTheirOwnerAndNeverCallTheRest) {
  enum class How { Deactivate, Destroy, StopAll };
  for (How how : {How::Deactivate, How::Destroy, How::StopAll}) {
    SCOPED_TRACE(static_cast<int>(how));
    // A separate owner for each way of ending, since the routines are to stop with it while the
    // fixture's own owner stays.
    auto* o = test::Spawn<test::RoutineOwner>("doomed");
    Recorder lerp, counted, endless, waited;
    CoroutineTemplate::LerpCoroutine(o, 1.0f, 0.0f, 1.0f, lerp.Value(), lerp.End());
    CoroutineTemplate::RepeatCoroutine(o, 3, 0.25f, counted.Index(), counted.End());
    CoroutineTemplate::RepeatCoroutine(o, 0.0f, endless.Index());
    CoroutineTemplate::WaitAndDoCoroutine(o, 0.5f, waited.End());
    // Ten frames are about 0.17 s: the lerp and the endless repeat are under way, while the
    // counted repeat and the wait have not fired yet.
    world.Frames(10);
    switch (how) {
      case How::Deactivate:
        o->gameObject().SetActive(false);
        break;
      case How::Destroy:
        eng::Destroy(&o->gameObject());
        world.Frames(1);  // it goes at the end of the frame
        break;
      case How::StopAll:
        o->StopAllCoroutines();
        break;
    }
    // Counted after the shutdown, because in the Destroy case one more frame has run and may have
    // delivered values.
    const std::size_t l = lerp.events.size(), e = endless.events.size();
    // Two seconds outlast each finite routine above, so a survivor would have called something by
    // now.
    world.Frames(120);
    EXPECT_EQ(lerp.events.size(), l);
    EXPECT_EQ(lerp.Ends(), 0);
    EXPECT_TRUE(counted.events.empty());
    EXPECT_EQ(endless.events.size(), e);
    EXPECT_TRUE(waited.events.empty());
    // The scheduler must also have let go of the routines, not just kept them silent.
    EXPECT_EQ(world.engine().routines.Count(), 0u);
  }
}

}  // namespace
