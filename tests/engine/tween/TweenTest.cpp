/*
 * Runs tweens in a booted test world, frame by frame, and compares transforms, UI components and
 * the time scale with values worked out by hand. A typical test makes objects, starts tweens with
 * their options chained on, lets a number of 1/60 s frames pass, and then reads the target, the
 * tween's handle and the counters its callbacks changed. Nothing moves between frames, apart from
 * a kill that jumps to the end. Many callbacks write to locals of the test, so a tween must be
 * over before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::RotateMode;
using eng::Tween;

// An empty component, needed because a coroutine is started on a component.
class Host : public eng::Component {};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Boot(); }

  eng::Transform* Make(const glm::vec3& at = glm::vec3(0.0f)) {
    eng::Transform* t = &eng::GameObject::Create("thing")->transform();
    t->SetPosition(at);
    return t;
  }
  /// Runs frames of 1/60 s until `seconds` of them have passed.
  void Seconds(float seconds) { w.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  test::TestWorld w;
};

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. That product is the cosine of half the angle between the two, so a slack of 1e-5 lets
// them differ by about half a degree.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  EXPECT_GT(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f - 1e-5f)
      << "angles " << glm::degrees(glm::angle(actual * glm::inverse(expected))) << " apart";
}

TEST_F(TweenTest, MoveEasesOutQuadByDefaultAndCompletesOnce) {
  eng::Transform* t = Make();
  int completions = 0;
  Tween move = Tween::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Seconds(0.5f);
  EXPECT_NEAR(t->position().x, 7.5f, 1e-3f);  // out-quad is three quarters there at half time
  EXPECT_TRUE(move.IsActive());
  Seconds(0.5f);
  // Compared exactly: the last frame must write the goal itself, not a value that easing brought
  // close to it.
  EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(move.IsActive());
  // A further second of frames would show a second completion if the ended tween were still being
  // run.
  Seconds(1.0f);
  EXPECT_EQ(completions, 1);
}

// A tween made during a frame starts counting with the next frame, as a
// routine's wait does.
TEST_F(TweenTest, TweenMadeDuringAFrameMovesFromTheNextFrame) {
  struct Maker : eng::Component {
    eng::Transform* target = nullptr;
    Tween made;
    void Update() override {
      // An empty handle has id 0, so the first Update makes the tween and the following ones leave
      // it alone.
      if (!made.id()) made = Tween::Move(target, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    }
  };
  eng::Transform* t = Make();
  auto* maker = t->gameObject().AddComponent<Maker>();
  // Must be set before the first frame, because Update hands it to the tween.
  maker->target = t;
  w.Frames(1);
  ASSERT_TRUE(maker->made.IsActive());
  EXPECT_EQ(t->position().x, 0.0f);
  // The tween lasts 30 frames and was made in frame 1, so frame 16 is its 15th step: 15/30 of the
  // way.
  w.Frames(15);
  EXPECT_NEAR(t->position().x, 0.5f, 1e-4f);
  // 29 of 30 steps are done here, and the frame after this is the last one. Had the frame of its
  // making counted, the tween would already be over.
  w.Frames(14);
  EXPECT_TRUE(maker->made.IsActive());
  w.Frames(1);
  EXPECT_FALSE(maker->made.IsActive());
}

struct LoopCase {
  LoopType type;
  int loops;
  float midSeconds;  // a moment within a later loop
  float atMid;
  float atEnd;  // after the last loop (ignored for endless ones)
};

// Each case looks once inside a later loop and once after the end. For example, 1.25 s is two and
// a half loops of 0.5 s: Restart stands at 0.5, while Incremental has two whole loops behind it
// and stands at 2.5.
TEST_F(TweenTest, LoopsRestartGoBackAndForthOrAddUp) {
  // 0 -> 1 in 0.5 s, linear.
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 1.25f, 0.5f, 1.0f},
      {LoopType::Yoyo, 4, 1.6667f, 0.6667f, 0.0f},  // on the way back in the fourth loop
      {LoopType::Yoyo, 3, 1.1667f, 0.3333f, 1.0f},  // an odd count ends at the goal
      {LoopType::Incremental, 3, 1.25f, 2.5f, 3.0f},
      {LoopType::Incremental, -1, 10.25f, 20.5f, 0.0f},
      {LoopType::Restart, -1, 10.1667f, 0.3333f, 0.0f},
  };
  for (const LoopCase& c : cases) {
    eng::Transform* t = Make();
    int steps = 0, completions = 0;
    Tween tw = Tween::LocalMoveX(t, 1.0f, 0.5f)
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completions; });
    Seconds(c.midSeconds);
    EXPECT_NEAR(t->localPosition().x, c.atMid, 1e-3f)
        << "type " << static_cast<int>(c.type) << " loops " << c.loops;
    // The division cut to a whole number counts the finished loops, as in 1.6667 / 0.5 = 3. The
    // times chosen lie well away from a loop's end, so rounding can't shift the count.
    EXPECT_EQ(steps, static_cast<int>(c.midSeconds / 0.5f));
    if (c.loops > 0) {
      // Runs the rest of the loops and one second more, so that extra steps or a second completion
      // would show.
      Seconds(c.loops * 0.5f - c.midSeconds + 1.0f);
      EXPECT_FLOAT_EQ(t->localPosition().x, c.atEnd) << "type " << static_cast<int>(c.type);
      // The last loop reports its step too, besides the completion.
      EXPECT_EQ(steps, c.loops);
      EXPECT_EQ(completions, 1);
      EXPECT_FALSE(tw.IsActive());
    } else {
      EXPECT_TRUE(tw.IsActive());
      // An endless tween would run on into the next cases and call back into counters that belong
      // to this pass of the loop.
      tw.Kill();
    }
  }
}

// After a quarter of the way to 8 a plain kill leaves y at 2 with no completion; a completing kill
// puts it at 8 and calls back once.
TEST_F(TweenTest, KillStopsWhereItStandsOrJumpsToTheEnd) {
  for (bool complete : {false, true}) {
    eng::Transform* t = Make();
    int completions = 0;
    Tween tw =
        Tween::Move(t, {0, 8, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Seconds(0.25f);
    tw.Kill(complete);
    EXPECT_FALSE(tw.IsActive());
    Seconds(1.0f);
    EXPECT_NEAR(t->position().y, complete ? 8.0f : 2.0f, 1e-4f) << complete;
    EXPECT_EQ(completions, complete ? 1 : 0);
    // A stale handle is harmless, however it is used.
    tw.Kill(true);
    // If these calls still reached a tween, the count would jump by 10.
    tw.SetEase(Ease::InBack).SetLoops(3).OnComplete([&] { completions += 10; });
    w.Frames(1);
    EXPECT_EQ(completions, complete ? 1 : 0);
  }
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Kill(true);
}

// At 2.5 s the tween is in its third loop, which runs from 2 to 3. An endless tween has no last
// loop, so the goal of the current one counts as its end.
TEST_F(TweenTest, KillCompletingAnEndlessTweenEndsItsCurrentLoop) {
  eng::Transform* t = Make();
  bool completed = false;
  Tween tw = Tween::LocalMoveX(t, 1.0f, 1.0f).SetLoops(-1, LoopType::Incremental).OnComplete([&] {
    completed = true;
  });
  Seconds(2.5f);
  tw.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3.0f);
}

TEST_F(TweenTest, UnscaledTweensMoveWhileTheGameIsPaused) {
  eng::Transform* scaled = Make();
  eng::Transform* unscaled = Make();
  // Scaled time now stands still, so just the tween that ignores the scale can advance.
  eng::GameTime().timeScale = 0.0f;
  Tween::LocalMoveX(scaled, 1.0f, 1.0f);
  Tween real = Tween::LocalMoveX(unscaled, 1.0f, 1.0f).SetIgnoreTimeScale();
  Seconds(0.5f);
  EXPECT_EQ(scaled->localPosition().x, 0.0f);
  EXPECT_NEAR(unscaled->localPosition().x, 0.75f, 1e-3f);
  Seconds(0.5f);
  EXPECT_FALSE(real.IsActive());
  EXPECT_EQ(unscaled->localPosition().x, 1.0f);
}

// Starting from 2, half of the way to 10 is 6. Had the start value been read when the tween was
// made, it would be 5.
TEST_F(TweenTest, DelayedTweenTakesItsStartValueWhenItStarts) {
  eng::Transform* t = Make();
  Tween::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Seconds(0.25f);
  t->SetLocalPosition({2, 0, 0});  // moved by someone else during the delay
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);
  Seconds(0.5f);
  EXPECT_NEAR(t->localPosition().x, 6.0f, 1e-3f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCompleting) {
  eng::Transform* t = Make();
  auto* image = t->gameObject().AddComponent<eng::Image>();
  int completions = 0;
  // Two tweens aim at the transform and one at a component beside it; destroying the game object
  // has to end both kinds.
  std::vector<Tween> tweens = {
      Tween::Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; }),
      Tween::Shake(t, 1.0f, 1.0f).OnComplete([&] { ++completions; }),
      Tween::Fade(image, 0.0f, 1.0f).OnComplete([&] { ++completions; }),
  };
  Seconds(0.25f);
  eng::Destroy(&t->gameObject());
  Seconds(1.0f);
  for (const Tween& tw : tweens) EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completions, 0);
  // The manager must have let go of them as well, not merely report their handles as inactive.
  EXPECT_EQ(w.engine().tweens().Count(), 0);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
  eng::Transform* a = Make();
  eng::Transform* b = Make();
  bool bCompleted = false;
  // Declared ahead of the tweens because a completion callback assigns to it during a frame.
  Tween made;
  Tween slow = Tween::LocalMoveX(b, 1.0f, 2.0f).OnComplete([&] { bCompleted = true; });
  Tween::LocalMoveX(a, 1.0f, 0.5f).OnComplete([&] {
    // Both calls happen while the manager is stepping its tweens, so its list changes under it:
    // one tween goes and another comes.
    slow.Kill();
    made = Tween::LocalMoveX(a, 3.0f, 0.5f).SetEase(Ease::Linear);
  });
  // A tween that kills itself at the end of its first loop.
  Tween selfKilling = Tween::Scale(b, 2.0f, 0.25f).SetLoops(5);
  // Set apart from the line that makes the tween, because the lambda copies the handle and so
  // needs it to be filled already.
  selfKilling.OnStepComplete([selfKilling] { selfKilling.Kill(); });
  Seconds(0.5f);
  EXPECT_TRUE(made.IsActive());
  EXPECT_FALSE(slow.IsActive());
  EXPECT_FALSE(selfKilling.IsActive());
  // The new tween starts in the same frame in which the first one ended, and must not have moved
  // yet. A quarter second later it is halfway from 1 to 3.
  EXPECT_FLOAT_EQ(a->localPosition().x, 1.0f);
  Seconds(0.25f);
  EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_FALSE(bCompleted);
  EXPECT_FLOAT_EQ(a->localPosition().x, 3.0f);
}

TEST_F(TweenTest, KillTweensOfReachesOnlyThatTarget) {
  eng::Transform* a = Make();
  eng::Transform* b = Make();
  auto* group = a->gameObject().AddComponent<eng::CanvasGroup>();
  float value = 0;
  Tween aMove = Tween::Move(a, {1, 0, 0}, 1.0f);
  Tween aScale = Tween::Scale(a, 2.0f, 1.0f);
  Tween groupFade = Tween::Fade(group, 0.0f, 1.0f);
  // This tween works through a getter and a setter and doesn't touch the transform; the last
  // argument ties it to `a`, so that killing by target finds it.
  Tween aFloat = Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f, a);
  Tween bMove = Tween::Move(b, {1, 0, 0}, 1.0f);
  EXPECT_EQ(Tween::KillTweensOf(a), 3);
  EXPECT_FALSE(aMove.IsActive());
  EXPECT_FALSE(aScale.IsActive());
  EXPECT_FALSE(aFloat.IsActive());
  EXPECT_TRUE(groupFade.IsActive());  // the group is another object on the same game object
  EXPECT_TRUE(bMove.IsActive());
  // The completing form writes the goal at once: no frame has run, yet alpha is already 0.
  EXPECT_EQ(Tween::KillTweensOf(group, true), 1);
  EXPECT_EQ(group->alpha, 0.0f);
}

// The tween lasts one second, so `at` serves as the seconds to run as well.
struct TurnCase {
  RotateMode mode;
  glm::vec3 goal;
  float at;  // share of the time, linear easing
  glm::vec3 expected;
};

// Beyond360 scales the Euler angles themselves: 40/60 of 720° is 480°, which looks the same as
// 120°. Shortest sees the goal just as an orientation, and for 720° that is the one it starts
// with.
TEST_F(TweenTest, RotationTakesTheShortWayOrTurnsBeyond360) {
  const TurnCase cases[] = {
      {RotateMode::Shortest, {0, 270, 0}, 0.5f, {0, -45, 0}},  // the short way is back by 90°
      {RotateMode::Beyond360, {0, 270, 0}, 0.5f, {0, 135, 0}},
      {RotateMode::Beyond360, {0, 0, 720}, 10 / 60.0f, {0, 0, 120}},  // two full turns
      {RotateMode::Beyond360, {0, 0, 720}, 25 / 60.0f, {0, 0, 300}},
      {RotateMode::Beyond360, {0, 0, 720}, 40 / 60.0f, {0, 0, 120}},
      {RotateMode::Shortest, {0, 0, 720}, 0.5f, {0, 0, 0}},  // already there
  };
  for (const TurnCase& c : cases) {
    eng::Transform* t = Make();
    Tween::Rotate(t, c.goal, 1.0f, c.mode).SetEase(Ease::Linear);
    Seconds(c.at);
    ExpectSameRotation(t->rotation(), eng::Transform::FromEuler(c.expected));
    Seconds(1.0f);
    ExpectSameRotation(t->rotation(), eng::Transform::FromEuler(c.goal));
  }
}

// A swing from +a to -a: at a = 90 the two ways round are equally short, and
// rounding must not send the pendulum over the top.
TEST_F(TweenTest, PendulumSwingsThroughTheBottom) {
  // The two values next to 90 put the whole swing slightly above and slightly below 180°, where a
  // plain shortest way would change sides.
  for (float a : {90.0f, 90.0004f, 89.9996f, 60.0f}) {
    eng::Transform* t = Make();
    t->SetLocalEulerAngles({0, 0, a});
    Tween::LocalRotate(t, {0, 0, -a}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Seconds(0.5f);
    ExpectSameRotation(t->localRotation(), eng::Transform::FromEuler({0, 0, 0}));
    Seconds(0.75f);  // on the way back
    // At 1.25 s a quarter of the way back is done: -a + 2a / 4 = -a / 2.
    ExpectSameRotation(t->localRotation(), eng::Transform::FromEuler({0, 0, -a / 2}));
    Tween::KillTweensOf(t);
  }
}

TEST_F(TweenTest, IncrementalSpinKeepsTurning) {
  eng::Transform* t = Make();
  // The goal of 360° is the same orientation as the start, so without Beyond360 there would be no
  // turn to repeat.
  Tween::LocalRotate(t, {0, 0, 360}, 1.0f, RotateMode::Beyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // Each round adds 450°, which is 90° more to the eye; the fourth comes to 1800°, or 0°.
  for (float turned : {90.0f, 180.0f, 270.0f, 0.0f, 90.0f}) {
    Seconds(1.25f);  // one full turn and a quarter more each time
    ExpectSameRotation(t->localRotation(), eng::Transform::FromEuler({0, 0, turned}));
  }
}

// The two tweens overlap on one transform for half a second. Each adds its own share of turning
// instead of writing an absolute rotation, so neither wipes out the other: 30 + 60 = 90.
TEST_F(TweenTest, RotateByAddsToOtherTurns) {
  eng::Transform* t = Make();
  Tween::RotateBy(t, {0, 30, 0}, 1.0f).SetEase(Ease::Linear);
  Tween::RotateBy(t, {0, 60, 0}, 0.5f);
  Seconds(2.0f);
  ExpectSameRotation(t->rotation(), eng::Transform::FromEuler({0, 90, 0}));

  // Restarted loops turn on from where the previous one ended.
  eng::Transform* spinner = Make();
  Tween::RotateBy(spinner, {0, 90, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(3);
  Seconds(1.5f);
  ExpectSameRotation(spinner->rotation(), eng::Transform::FromEuler({0, 135, 0}));
  Seconds(2.0f);
  ExpectSameRotation(spinner->rotation(), eng::Transform::FromEuler({0, 270, 0}));
}

// The point lies 10 away along both x and z, which is a yaw of 45°, so half the time gives 22.5°.
TEST_F(TweenTest, LookAtTurnsToFaceThePoint) {
  eng::Transform* t = Make({1, 0, 1});
  Tween::LookAt(t, {11, 0, 11}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.5f);
  ExpectSameRotation(t->rotation(), eng::Transform::FromEuler({0, 22.5f, 0}));
  Seconds(0.5f);
  const glm::vec3 f = t->forward();
  EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

struct JumpCase {
  int jumps;
  float at;
  glm::vec3 expected;
};

// The height follows a parabola over each jump, 4 * height * s * (1 - s): a quarter into a single
// jump of height 2 gives 4 * 2 * 0.25 * 0.75 = 1.5. With two jumps that same moment is the middle
// of the first one.
TEST_F(TweenTest, JumpArcsAboveTheLineAndLands) {
  const JumpCase cases[] = {
      {1, 0.5f, {5, 2, 0}},  // the top of the one arc
      {1, 0.25f, {2.5f, 1.5f, 0}},
      {2, 0.25f, {2.5f, 2, 0}},  // the top of the first of two arcs
      {2, 0.5f, {5, 0, 0}},      // touching down between them
  };
  for (const JumpCase& c : cases) {
    eng::Transform* t = Make();
    Tween::Jump(t, {10, 0, 0}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
    Seconds(c.at);
    const glm::vec3 p = t->position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.jumps << " jumps at " << c.at;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.jumps << " jumps at " << c.at;
    Seconds(1.0f);
    EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));
  }
}

// Plays one shake in a world of its own and returns the position after each frame, so that runs
// with different seeds can be compared whole.
std::vector<glm::vec3> ShakePath(std::uint64_t seed) {
  test::TestWorld w;
  w.Boot();
  // Seeded before the shake is made, so that the run depends on the seed alone.
  w.engine().random.Seed(seed);
  eng::Transform* t = &eng::GameObject::Create("camera")->transform();
  const glm::vec3 start(1, 2, 3);
  t->SetLocalPosition(start);
  Tween shake = Tween::Shake(t, 0.5f, 0.7f);
  std::vector<glm::vec3> path;
  // The shake takes 30 frames; the other ten show that it stays at rest afterwards.
  for (int i = 0; i < 40; ++i) {
    w.Frames(1);
    path.push_back(t->localPosition());
    EXPECT_LE(glm::length(t->localPosition() - start), 0.7f + 1e-4f);
  }
  EXPECT_FALSE(shake.IsActive());
  EXPECT_EQ(path.back(), start);  // exactly, not nearly
  return path;
}

TEST(TweenShakeTest, ShakeMovesAboutAndReturnsExactlyToItsStart) {
  const std::vector<glm::vec3> path = ShakePath(7);
  float farthest = 0;
  for (const glm::vec3& p : path)
    farthest = std::max(farthest, glm::length(p - glm::vec3(1, 2, 3)));
  // Rules out a shake that keeps within its bounds by hardly moving.
  EXPECT_GT(farthest, 0.3f);
  EXPECT_EQ(ShakePath(7), path);  // the engine's seeded random numbers: the same run again
  EXPECT_NE(ShakePath(8), path);
}

TEST_F(TweenTest, UserInterfaceTweensStayInRange) {
  eng::GameObject* go = eng::GameObject::Create("widget");
  auto* image = go->AddComponent<eng::Image>();
  auto* group = go->AddComponent<eng::CanvasGroup>();
  auto* rect = go->AddComponent<eng::RectTransform>();
  image->fillAmount = 0.3f;
  Tween::Fade(image, 0.0f, 1.0f);
  Tween::Fill(image, -0.5f, 0.5f).SetEase(Ease::Linear);  // aims below empty
  Tween::Fade(group, 0.0f, 1.0f).SetEase(Ease::InBack);   // would dip above 1 first
  Tween::AnchorPos(rect, {100, -50}, 1.0f).SetEase(Ease::Linear);
  Seconds(0.1f);
  EXPECT_LE(group->alpha, 1.0f);
  Seconds(0.15f);
  EXPECT_NEAR(image->fillAmount, 0.0f, 1e-4f);  // 0.3 - 0.8 / 2, held at empty
  Seconds(0.25f);
  // The default out-quad has covered three quarters at half time, which leaves a quarter of the
  // alpha.
  EXPECT_NEAR(image->color.w, 0.25f, 1e-3f);
  EXPECT_NEAR(rect->anchoredPosition.x, 50.0f, 1e-2f);
  EXPECT_NEAR(rect->anchoredPosition.y, -25.0f, 1e-2f);
  Seconds(0.5f);
  EXPECT_EQ(image->color.w, 0.0f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(image->fillAmount, 0.0f);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(100, -50));
}

// The time-scale tween runs in scaled time, so slowing the game slows it too.
TEST_F(TweenTest, TimeScaleTweenEndsExactlyAtItsGoal) {
  eng::GameTime().timeScale = 0.1f;
  Tween up = Tween::TimeScale(1.0f, 3.0f).SetEase(Ease::Linear);
  int frames = 0;
  // The cap turns a tween that never ends into a failed check instead of a hanging test.
  while (up.IsActive() && frames < 10000) {
    w.Frames(1);
    ++frames;
  }
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
  // The scale climbs from 0.1 to 1 over 3 scaled seconds, which takes about ln(10) / 0.3 = 7.7 s
  // of real time, or some 460 frames.
  EXPECT_GT(frames, 3 * 60 * 2);  // far longer than 3 s of real time
}

// Time-scale tweens belong to no object, so they are ended by kind; other
// tweens and sequences without one go on.
TEST_F(TweenTest, KillTimeScaleTweensEndsThemAloneAndSequencesHoldingOne) {
  eng::Transform* t = Make();
  Tween slow = Tween::TimeScale(0.2f, 1.0f);
  // After a quarter second this sequence is still in its opening interval, so its time-scale tween
  // has to be found before it has begun.
  eng::Sequence held =
      eng::Sequence::Create().AppendInterval(0.5f).Append(Tween::TimeScale(0.5f, 1.0f));
  Tween move = Tween::MoveY(t, 5.0f, 1.0f);
  eng::Sequence other = eng::Sequence::Create().Append(Tween::MoveY(t, 2.0f, 2.0f));
  Seconds(0.25f);
  const float scale = eng::GameTime().timeScale;
  // Without a change by now, the later check that the scale stays put would prove nothing.
  ASSERT_LT(scale, 1.0f);

  // One for the lone tween and one for the sequence, which goes as a whole.
  EXPECT_EQ(Tween::KillTimeScaleTweens(), 2);
  EXPECT_FALSE(slow.IsActive());
  EXPECT_FALSE(held.IsActive());
  EXPECT_TRUE(move.IsActive());
  EXPECT_TRUE(other.IsActive());
  Seconds(1.0f);
  EXPECT_EQ(eng::GameTime().timeScale, scale);  // left where they stood
  EXPECT_EQ(Tween::KillTimeScaleTweens(), 0);
}

TEST_F(TweenTest, RoutineWaitsForCompletionOrKill) {
  Host* host = test::Spawn<Host>();
  // The handle is passed by value, so the suspended routine keeps its own copy. The lambda
  // captures nothing, and `resumedAt` has to outlive the wait.
  auto waiter = [](Tween t, int& resumedAt) -> eng::Routine {
    co_await t.WaitForCompletion();
    resumedAt = static_cast<int>(eng::GameTime().frameCount);
  };
  eng::Transform* t = Make();
  int completedAt = -1, killedAt = -1;
  Tween runs = Tween::Move(t, {1, 0, 0}, 1.0f);
  Tween killed = Tween::Scale(t, 3.0f, 1.0f);
  host->StartCoroutine(waiter(runs, completedAt));
  host->StartCoroutine(waiter(killed, killedAt));
  Seconds(0.5f);
  killed.Kill();
  // Kill itself doesn't resume the waiter; that happens within the next frame, number 31.
  EXPECT_EQ(killedAt, -1);
  w.Frames(1);
  EXPECT_EQ(killedAt, 31);
  w.Frames(29);
  EXPECT_EQ(completedAt, -1);  // ended in frame 60; the routine goes on in the next
  w.Frames(1);
  EXPECT_EQ(completedAt, 61);
}

}  // namespace
