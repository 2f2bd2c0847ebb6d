// The boss fight: evade windows answered by left and right swipes, leaps
// around the boss, the heavy strike's ray, confused phases of taps, the end
// test at one blow's worth and the slow-motion stun.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/fight/FightRig.h"
#include "tests/support/CaseName.h"

namespace {

using test::FightRig;

int CountOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

class BossLevel : public ::testing::Test {
 protected:
  BossLevel() : f(true) {
    f.bossFight->OnEvadeStart.Add([this] { ++windows; });
    f.ReachTheFight();  // the bars start filling as the runner arrives
    f.Seconds(0.5f);
  }
  // Degrees the runner has gone round the boss from where it stood.
  float AngleRound() const {
    const glm::vec3 from = start_ - f.boss->transform().position();
    const glm::vec3 to = f.rig.player->transform().position() - f.boss->transform().position();
    float a = glm::degrees(std::atan2(to.x, to.z) - std::atan2(from.x, from.z));
    while (a > 180.0f) a -= 360.0f;
    while (a <= -180.0f) a += 360.0f;
    return a;
  }
  void Remember() { start_ = f.rig.player->transform().position(); }

  FightRig f;
  int windows = 0;

 private:
  glm::vec3 start_{0.0f};
};

TEST_F(BossLevel, AWindowThatTimesOutOpensTheNextAtOnceAndTheBossStrikesAfterItsTurn) {
  ASSERT_TRUE(f.bossFight->IsFighting());
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(f.bossFight->needEvade);
  f.Seconds(1.0f);  // the boss turns for 1 s, then "Heavy"
  EXPECT_TRUE(f.enemyAnimator->IsTriggerSet("Heavy"));
  f.Seconds(0.1f);
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(CountOf(f.Moments(), "EvadeMissed"), 1);
  EXPECT_EQ(f.bossFight->currentEvades, 0.0f);
}

TEST_F(BossLevel, UpAndDownSwipesAreNoLeaps) {
  Remember();
  f.bossFight->OnSwipeAction(SwipeDirection::Up);
  f.bossFight->OnSwipeAction(SwipeDirection::Down);
  EXPECT_FALSE(f.bossFight->evading);
  f.Seconds(1.1f);
  EXPECT_EQ(f.bossFight->currentEvades, 0.0f);
  EXPECT_NEAR(AngleRound(), 0.0f, 1e-3f);
}

TEST_F(BossLevel, ALeftSwipeLeapsFortyFiveDegreesToTheRunnersLeftInOneSecond) {
  Remember();
  f.bossFight->OnSwipeAction(SwipeDirection::Left);
  EXPECT_TRUE(f.rig.player->PlayerAnimator()->IsTriggerSet("EvadeLeft"));
  f.Frame();
  EXPECT_EQ(windows, 2);  // the next window opened as the leap was seen
  EXPECT_EQ(f.bossFight->currentEvades, 1.0f);
  f.Seconds(1.1f);
  EXPECT_NEAR(AngleRound(), 45.0f, 0.8f);                    // give or take one frame's step
  EXPECT_LT(f.rig.player->transform().position().x, -1.0f);  // the runner's left, facing +z
}

TEST_F(BossLevel, SwipesAfterAWindowClosedStartNoLeap) {
  f.bossFight->needEvade = false;  // between windows
  Remember();
  f.bossFight->OnSwipeAction(SwipeDirection::Right);
  f.Seconds(0.5f);
  EXPECT_NEAR(AngleRound(), 0.0f, 1e-3f);
}

TEST_F(BossLevel, ABlowsDrainDuringAWindowOpensNoSecondWindowBesideIt) {
  f.rig.game->OnBossAttack.Raise();  // a blow lands; its drain ends inside the window
  f.Frames(2);
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 1.0f - 0.12f);
  f.Seconds(0.7f);
  EXPECT_EQ(windows, 1);
  f.Seconds(0.4f);  // the window times out: one new window
  EXPECT_EQ(windows, 2);
  f.Seconds(1.05f);
  EXPECT_EQ(windows, 3);
}

TEST_F(BossLevel, ThreeLeapsConfuseTheBossAndTapsPunchIt) {
  for (int leap = 0; leap < 3; ++leap) {
    f.bossFight->OnSwipeAction(leap % 2 ? SwipeDirection::Right : SwipeDirection::Left);
    f.Seconds(0.1f);
  }
  EXPECT_EQ(f.bossFight->currentEvades, 3.0f);
  EXPECT_TRUE(f.bossFight->fightStart);
  EXPECT_TRUE(f.enemyAnimator->GetBool("Confused"));
  f.Seconds(1.0f);  // a confused phase opens no windows
  EXPECT_EQ(windows, 3);
  f.Tap();
  f.Frame();
  f.Frame();
  EXPECT_EQ(f.punches, 1);
  EXPECT_NEAR(f.bars.enemy->fillAmount, 0.88f, 1e-5f);
  // That tap counted twice (made and landed): one more tap ends the phase and
  // the next confused phase starts at once.
  f.Tap();
  f.Frames(3);
  EXPECT_EQ(CountOf(f.Moments(), "BossConfused"), 2);
  EXPECT_EQ(windows, 3);
}

struct EndCase {
  const char* what;
  float runner, boss;
  const char* moment;  // "" for a fight that goes on
};
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.what;
}

const EndCase kEndCases[] = {
    {"both above one blow: the fight goes on", 0.13f, 0.13f, ""},
    {"the runner at one blow's worth: lost", 0.12f, 0.5f, "BossFightLost"},
    {"the boss at one blow's worth: won", 0.5f, 0.12f, "BossFightWon"},
    {"the boss below it: won", 0.5f, 0.04f, "BossFightWon"},
    {"both at one blow's worth: the runner loses", 0.12f, 0.12f, "BossFightLost"},
};

class BossFightEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(BossFightEnd, IsTestedAtOneBlowsWorthRunnerFirst) {
  const EndCase c = GetParam();
  FightRig f(true);
  f.ReachTheFight();
  f.Seconds(0.5f);
  f.bars.runner->fillAmount = c.runner;
  f.bars.enemy->fillAmount = c.boss;
  f.Seconds(1.1f);  // the open window times out and decides
  const std::string expected = c.moment;
  EXPECT_EQ(f.bossFight->isEnd, !expected.empty());
  if (expected.empty()) return;
  EXPECT_EQ(CountOf(f.Moments(), expected), 1);
  EXPECT_EQ(f.finishFights, 1);
  EXPECT_FALSE(f.bossFight->needEvade);
  EXPECT_FALSE(f.bars.runner->gameObject().activeSelf());
  EXPECT_TRUE(f.bars.runnerCont->gameObject().activeSelf());  // the containers stay
  EXPECT_EQ(f.rig.player->IsDead(), expected == "BossFightLost");
  EXPECT_EQ(f.enemyAnimator->IsTriggerSet("Stun"), expected == "BossFightWon");
}

INSTANTIATE_TEST_SUITE_P(BossFight, BossFightEnd, ::testing::ValuesIn(kEndCases),
                         test::PrintedName());

TEST(BossFightStun, SlowMotionDipsToAHundredthThenClimbsFromATenthToExactlyOne) {
  FightRig f(true);
  f.ReachTheFight();
  f.Seconds(0.5f);
  f.bars.enemy->fillAmount = 0.1f;
  f.Seconds(1.05f);
  ASSERT_TRUE(f.bossFight->isEnd);
  float lowest = 1.0f;
  bool sawTenth = false;
  for (int i = 0; i < 60 * 12; ++i) {
    f.Frame();
    const float s = eng::GameTime().timeScale;
    lowest = std::min(lowest, s);
    if (s >= 0.1f && s < 0.12f) sawTenth = true;
  }
  EXPECT_NEAR(lowest, 0.01f, 0.005f);
  EXPECT_TRUE(sawTenth);
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
}

TEST(BossFightStrike, TheHeavyRayHurtsARunnerInFrontAndMissesOneThatLeapt) {
  for (bool leap : {false, true}) {
    FightRig f(true);
    f.ReachTheFight();
    f.Seconds(0.5f);
    if (leap) {
      f.bossFight->OnSwipeAction(SwipeDirection::Left);
      f.Seconds(1.05f);
      f.bossFight->needEvade = false;
    }
    f.boss->transform().SetEulerAngles({0, 180, 0});  // facing where the runner stood
    f.Frames(2);
    f.rig.game->OnBossHeavy.Raise();
    f.Frames(2);
    EXPECT_EQ(f.bars.runner->fillAmount < 1.0f, !leap) << (leap ? "leapt" : "in front");
  }
}

}  // namespace
