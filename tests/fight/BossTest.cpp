// The enemy: its flight scaled by the finale's result, one knock-out and one
// won level however many dragons, punches and walls reach it.

#include <gtest/gtest.h>

#include <vector>

#include "tests/fight/FightRig.h"
#include "tests/support/CaseName.h"

namespace {

using test::FightRig;

// Checks the enemy's knock-out flight and the level win that follows. The tests knock the enemy
// out with Dead or a raised event, step 60 frames a second, then compare its z position or the
// recorded level ends. A table row pairs a power with the flight length and time it must give.
struct FlightCase {
  const char* what;
  float totalPower;
  float length, seconds;
};
void PrintTo(const FlightCase& c, std::ostream* os) {
  *os << c.what;
}

const FlightCase kFlights[] = {
    {"no power: the shortest and quickest", 0.0f, 88.0f, 1.0f},
    {"half power", 0.5f, 291.0f, 2.5f},
    {"full power: the longest and slowest", 1.0f, 494.0f, 4.0f},
};

class EnemyFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(EnemyFlight, FliesLerpedLengthOverLerpedTime) {
  const FlightCase c = GetParam();
  FightRig f;
  f.finale->levelPower = 1.0f;
  // Total power is hit power times level power, so a level power of 1 passes the row's value
  // through: 0.5 gives 291, midway between 88 and 494.
  f.finale->SetHitPower(c.totalPower);
  const float z0 = f.enemy->transform().position().z;
  f.boss->Dead();
  EXPECT_TRUE(f.enemyAnimator->IsInState(Boss::FloatingState));
  f.Seconds(c.seconds - 0.1f);
  EXPECT_LT(f.enemy->transform().position().z, z0 + c.length - 0.01f);  // not there yet
  f.Seconds(0.15f);
  EXPECT_NEAR(f.enemy->transform().position().z, z0 + c.length, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Boss, EnemyFlight, ::testing::ValuesIn(kFlights), test::PrintedName());

TEST(Boss, IsKnockedOutOnceByADragonAndAPunch) {
  FightRig f;
  const float z0 = f.enemy->transform().position().z;
  f.rig.game->DragonKill.Raise();
  f.Seconds(0.5f);
  // The flight is half over here; starting it again would carry the enemy past 88.
  f.boss->Dead();  // the finishing punch lands too
  f.Seconds(1.0f);
  EXPECT_NEAR(f.enemy->transform().position().z, z0 + 88.0f, 1e-3f);
}

TEST(Boss, TwoWallsWinTheLevelOnceWinDelayAfterTheFirstCrash) {
  FightRig f;
  f.boss->Dead();
  f.Seconds(0.5f);
  f.rig.game->WallHit.Raise();
  f.Frames(10);
  f.rig.game->WallHit.Raise();  // a second wall in the flight's way
  // That makes 88 frames since the first crash, just short of the 90 in 1.5 s; the 6 frames below
  // pass it, while a delay restarted by the second wall would still be running.
  f.Seconds(1.3f);
  EXPECT_TRUE(f.rig.levelEnds.empty());
  f.Seconds(0.1f);
  EXPECT_EQ(f.rig.levelEnds, (std::vector<bool>{true}));
  f.Seconds(3.0f);
  EXPECT_EQ(f.rig.levelEnds, (std::vector<bool>{true}));
  EXPECT_FALSE(f.enemyAnimator->enabled());
}

TEST(Boss, AFlightThatMeetsNoWallStillWinsTheLevel) {
  FightRig f;
  f.boss->Dead();
  f.Seconds(1.0f + 1.5f + 0.1f);  // the flight, then the delay
  EXPECT_EQ(f.rig.levelEnds, (std::vector<bool>{true}));
  f.Seconds(2.0f);
  EXPECT_EQ(f.rig.levelEnds.size(), 1u);
}

TEST(Boss, EveryLandedPunchMakesItFlinch) {
  FightRig f;
  f.rig.game->OnPlayerAttack.Raise();
  EXPECT_TRUE(f.enemyAnimator->IsTriggerSet("Hit"));
}

}  // namespace
