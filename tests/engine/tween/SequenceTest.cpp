/*
 * Checks how a Sequence plays the tweens put into it: their start times, loops, callbacks and what
 * happens when it or a target goes away. Each test builds transforms and a timeline, lets the
 * world run whole frames with Seconds, and then compares positions with the timeline worked out by
 * hand. Callbacks append names to a shared log, whose order shows which tween ended first. The
 * world has to be booted before objects and tweens are made, which the fixture does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestWorld.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;

// Each test gets a fresh world and an empty log, since gtest makes a new fixture object for every
// test.
class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { w.Boot(); }

  eng::Transform* Make() { return &eng::GameObject::Create("thing")->transform(); }
  // Runs whole frames at 60 a second, rounded to the nearest: 1.2 seconds is 72 frames.
  void Seconds(float seconds) { w.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
  /// A linear slide of local x from where it stands to `x`.
  Tween SlideX(eng::Transform* t, float x, float duration, const std::string& name = "") {
    // With a linear curve the position is the share of the time gone by, which keeps the expected
    // numbers simple.
    Tween tw = Tween::LocalMoveX(t, x, duration).SetEase(Ease::Linear);
    // The name is copied into the callback, because the argument is gone by the time the tween
    // ends.
    if (!name.empty()) tw.OnComplete([this, name] { log.push_back(name); });
    return tw;
  }

  test::TestWorld w;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, JoinStartsBesideTheLastAppendedTween) {
  // Timeline: a runs from 0 to 1 s, b from 1 to 2 s, and c from 1 to 1.5 s, as Join takes the
  // start of b.
  eng::Transform *a = Make(), *b = Make(), *c = Make();
  Sequence s = Sequence::Create()
                   .Append(SlideX(a, 1, 1.0f, "a"))
                   .Append(SlideX(b, 1, 1.0f, "b"))
                   .Join(SlideX(c, 1, 0.5f, "c"));
  s.OnComplete([this] { log.push_back("sequence"); });
  Seconds(0.5f);
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(b->localPosition().x, 0.0f);
  EXPECT_EQ(c->localPosition().x, 0.0f);
  // Now at 1.25 s: b is a quarter through its second and c halfway through its half second.
  Seconds(0.75f);
  EXPECT_EQ(a->localPosition().x, 1.0f);
  EXPECT_NEAR(b->localPosition().x, 0.25f, 1e-4f);
  EXPECT_NEAR(c->localPosition().x, 0.5f, 1e-4f);
  Seconds(0.5f);
  EXPECT_EQ(c->localPosition().x, 1.0f);
  EXPECT_NEAR(b->localPosition().x, 0.75f, 1e-4f);
  EXPECT_TRUE(s.IsActive());
  Seconds(0.25f);
  EXPECT_FALSE(s.IsActive());
  // c ends before b although it was added later, and the sequence reports after its last tween.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b", "sequence"}));
}

TEST_F(SequenceTest, IntervalsAndDelaysShiftWhatFollows) {
  eng::Transform *a = Make(), *b = Make();
  Sequence::Create()
      .Append(SlideX(a, 1, 0.5f))
      .AppendInterval(0.5f)
      .Append(SlideX(b, 1, 0.5f).SetDelay(0.25f));  // starts at 1.25 s
  Seconds(1.2f);
  EXPECT_EQ(b->localPosition().x, 0.0f);
  // At 1.5 s b has run for 0.25 of its 0.5 seconds.
  Seconds(0.3f);
  EXPECT_NEAR(b->localPosition().x, 0.5f, 1e-4f);
}

// A patrol there and back: the way back starts from where the way there ended.
TEST_F(SequenceTest, EachTweenTakesItsStartWhenTheSequenceReachesIt) {
  eng::Transform* t = Make();
  Sequence::Create()
      .Append(Tween::Move(t, {4, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
        log.push_back("there");
      }))
      .Append(Tween::Move(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
  Seconds(0.5f);
  EXPECT_EQ(log, std::vector<std::string>{"there"});
  Seconds(0.25f);
  // The way back is half done between 4 and 0. Had its start been taken when the tween was made,
  // at 0, it would not move at all.
  EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
  Seconds(0.25f);
  EXPECT_EQ(t->position().x, 0.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheFirstStart) {
  eng::Transform *a = Make(), *b = Make();
  int aDone = 0, loopsDone = 0;
  Sequence s = Sequence::Create()
                   .Append(SlideX(a, 1, 0.5f).OnComplete([&] { ++aDone; }))
                   .Append(SlideX(b, 2, 0.5f));
  s.SetLoops(3).OnStepComplete([&] { ++loopsDone; });
  // One loop lasts 1 second. In the third, a is halfway again and b has been put back to 0 to wait
  // for its turn.
  Seconds(2.25f);  // a quarter into the third loop
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(b->localPosition().x, 0.0f);
  EXPECT_EQ(aDone, 2);
  EXPECT_EQ(loopsDone, 2);
  Seconds(1.0f);
  EXPECT_EQ(aDone, 3);
  EXPECT_EQ(b->localPosition().x, 2.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackwards) {
  // The move fills 0 to 0.5 s and the scaling 0.5 to 1 s. Played backwards, 1.25 s stands for 0.75
  // s, where the scale is halfway between 1 and 3, and 1.75 s stands for 0.25 s, where x is 0.5.
  eng::Transform* t = Make();
  Sequence::Create()
      .Append(Tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::Scale(t, 3, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Seconds(1.25f);  // back a quarter: halfway back down the scale
  EXPECT_EQ(t->localPosition().x, 1.0f);
  EXPECT_NEAR(t->localScale().x, 2.0f, 1e-3f);
  Seconds(0.5f);  // the scale is back; halfway back along x
  EXPECT_EQ(t->localScale().x, 1.0f);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-3f);
  Seconds(0.5f);
  EXPECT_EQ(t->localPosition().x, 0.0f);
}

// A turning decoration: a relative turn in an endless sequence keeps adding.
TEST_F(SequenceTest, EndlessSequenceOfRelativeTurnsKeepsTurning) {
  eng::Transform* t = Make();
  Sequence::Create()
      .Append(Tween::RotateBy(t, {0, 90, 0}, 1.0f).SetEase(Ease::Linear))
      .SetLoops(-1);
  Seconds(2.5f);
  // Two and a half turns of 90 degrees make 225. If each loop began at the first start again, the
  // angle would be 45.
  const glm::quat expected = eng::Transform::FromEuler({0, 225, 0});
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_GT(std::abs(glm::dot(t->rotation(), expected)), 1.0f - 1e-5f);
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsTweens) {
  for (bool complete : {false, true}) {
    log.clear();
    eng::Transform *a = Make(), *b = Make();
    // The handle is kept so that the tween can still be asked about after the sequence has taken
    // it in.
    Tween first = SlideX(a, 1, 1.0f, "a");
    Sequence s = Sequence::Create().Append(first).Append(SlideX(b, 1, 1.0f, "b"));
    s.OnComplete([this] { log.push_back("sequence"); });
    Seconds(0.5f);
    // Killing with `complete` finishes every tween, even b, which had not started, and runs the
    // callbacks in order. Without it everything stays where it stands and no callback runs.
    s.Kill(complete);
    EXPECT_FALSE(first.IsActive());
    // Long enough for both tweens to have ended, had anything been left running.
    Seconds(2.0f);
    if (complete) {
      EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "sequence"}));
      EXPECT_EQ(b->localPosition().x, 1.0f);
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
      EXPECT_EQ(b->localPosition().x, 0.0f);
    }
  }
  EXPECT_EQ(w.engine().tweens().Count(), 0);
}

TEST_F(SequenceTest, KillTweensOfATargetKillsSequencesHoldingIt) {
  eng::Transform *a = Make(), *b = Make();
  Sequence s = Sequence::Create().Append(SlideX(a, 1, 1.0f)).Append(SlideX(b, 1, 1.0f));
  // b's tween is still waiting for its turn, yet it is found and takes the whole sequence with it,
  // as one kill.
  EXPECT_EQ(Tween::KillTweensOf(b), 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TweenOfADestroyedTargetIsSkipped) {
  eng::Transform *a = Make(), *b = Make();
  Sequence s = Sequence::Create().Append(SlideX(a, 1, 1.0f, "a")).Append(SlideX(b, 1, 1.0f, "b"));
  s.OnComplete([this] { log.push_back("sequence"); });
  Seconds(0.5f);
  // Destroyed halfway through its slide: a's callback does not run, while b still plays and the
  // sequence completes.
  eng::Destroy(&a->gameObject());
  Seconds(2.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "sequence"}));
  EXPECT_EQ(b->localPosition().x, 1.0f);
}

TEST_F(SequenceTest, AppendLeavesUnfitTweensAlone) {
  eng::Transform *a = Make(), *b = Make();
  Tween inFirst = SlideX(a, 1, 1.0f);
  Sequence first = Sequence::Create().Append(inFirst);
  Tween ended = SlideX(b, 1, 1.0f);
  ended.Kill();
  Sequence second = Sequence::Create();
  // None of the three may go in: one is held by `first` already, one has ended, and the last is
  // the sequence itself.
  second.Append(inFirst).Append(ended).Append(second);
  first.Append(first);
  Sequence outer = Sequence::Create().Append(first);
  first.Append(outer);  // would hold itself
  Seconds(0.5f);
  EXPECT_FALSE(second.IsActive());  // nothing went in: done at once
  EXPECT_TRUE(outer.IsActive());
  // Half way after half a second shows that the tween still runs once and at normal speed, despite
  // the refused appends.
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
  Seconds(0.5f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_EQ(a->localPosition().x, 1.0f);
}

TEST_F(SequenceTest, SequenceDecidesWhetherItsTweensIgnoreTheTimeScale) {
  eng::Transform *a = Make(), *b = Make();
  // At a time scale of 0 only what ignores the scale still moves.
  eng::GameTime().timeScale = 0.0f;
  Sequence::Create().Append(SlideX(a, 1, 1.0f)).SetIgnoreTimeScale();
  // Here just the tween asks to ignore the scale, and its sequence does not, so it stands still.
  Sequence::Create().Append(SlideX(b, 1, 1.0f).SetIgnoreTimeScale());
  Seconds(0.5f);
  EXPECT_NEAR(a->localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(b->localPosition().x, 0.0f);
}

}  // namespace
