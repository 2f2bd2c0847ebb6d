// The duel of an ordinary level: exchanges of a tap window, quarter-bar
// blows, and the result handed to the runner after OnFinishFight.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/fight/FightRig.h"
#include "tests/support/CaseName.h"

namespace {

using test::FightRig;

// Plays the duel through FightRig, whose Frame turns a Punch or Attack trigger into a landed blow.
// The tests reach the fight, feed taps or none, and read the outcome from the bars, the counters
// and the recorded moments. Tests that need a trigger to stay set, or no blow to land, switch the
// relay off first.
bool Has(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
std::ptrdiff_t IndexOf(const std::vector<std::string>& v, const std::string& s) {
  // A name that is absent yields the vector's size, so an order check fails when the earlier
  // moment was never recorded.
  return std::find(v.begin(), v.end(), s) - v.begin();
}

TEST(Duel, NoTapsLetTheEnemyStrikeEveryWindowAndTheFourthBlowKills) {
  FightRig f;
  f.ReachTheFight();
  EXPECT_TRUE(f.bars.runnerCont->gameObject().activeSelf());
  f.Seconds(0.6f);  // the bars fill
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(f.bars.enemy->fillAmount, 1.0f);
  f.Seconds(3.2f);  // the first window runs out: the first blow
  EXPECT_EQ(f.enemyStrikes, 1);
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 0.75f);
  // Three more windows run out, each costing a quarter: 0.75, 0.5, 0.25, 0.
  f.Seconds(12.0f);
  EXPECT_EQ(f.enemyStrikes, 4);
  EXPECT_EQ(f.punches, 0);
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 0.0f);
  EXPECT_TRUE(f.rig.player->IsDead());
  EXPECT_EQ(f.finishFights, 1);
  EXPECT_FALSE(f.bars.runnerCont->gameObject().activeSelf());
  EXPECT_FALSE(f.bars.enemyCont->gameObject().activeSelf());
  const auto moments = f.Moments();
  EXPECT_LT(IndexOf(moments, "DuelLost"), IndexOf(moments, "Death"));
  f.Seconds(3.0f);
  EXPECT_EQ(f.rig.levelEnds, (std::vector<bool>{false}));
}

TEST(Duel, FourPunchesWinAndTheRunnerFinishes) {
  FightRig f;
  f.ReachTheFight();
  // A tap every 20 frames is three a second; the limit of 360 frames keeps a duel that never ends
  // from hanging the test.
  for (int frame = 0; frame < 60 * 6 && !f.duel->isEnd; ++frame) {
    if (frame % 20 == 0) f.Tap();
    f.Frame();
  }
  EXPECT_EQ(f.punches, 4);
  EXPECT_EQ(f.enemyStrikes, 0);
  EXPECT_FLOAT_EQ(f.bars.enemy->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 1.0f);
  EXPECT_EQ(f.finishFights, 1);
  EXPECT_FALSE(f.rig.player->IsDead());
  EXPECT_TRUE(f.rig.player->PlayerAnimator()->GetBool("Attack"));  // the victory strike
  EXPECT_TRUE(Has(f.Moments(), "DuelWon"));
  // The finale stops one frame after OnFinishFight, not inside it, so frames must pass before this
  // check.
  f.Frames(2);
  EXPECT_FALSE(f.finale->finaleStarted);  // the fight's end stopped the finale
}

TEST(Duel, ATapInTheFrameAWindowOpensIsThePunch) {
  FightRig f;
  f.ReachTheFight();
  // With the relay on, Frame would reset the Punch trigger that the last check reads.
  f.relay = false;
  // A tap in every frame until the fill completes and the first window opens.
  for (int i = 0; i < 60 && f.duel->currentTime == 0.0f; ++i) {
    f.Tap();
    f.Frame();
  }
  EXPECT_TRUE(Has(f.Moments(), "DuelPunch"));
  // The loop leaves at the first nonzero time, so one frame's step proves that the tap of the
  // opening frame was taken.
  EXPECT_FLOAT_EQ(f.duel->currentTime, 1.0f / 60.0f);  // in the window's first step
  EXPECT_TRUE(f.rig.player->PlayerAnimator()->IsTriggerSet("Punch"));
}

struct DecisionCase {
  const char* what;
  float runner, enemy;
  const char* outcome;  // the duel's moment
};
void PrintTo(const DecisionCase& c, std::ostream* os) {
  *os << c.what;
}

const DecisionCase kDecisions[] = {
    {"both standing: another exchange", 0.25f, 0.25f, "DuelPunch"},
    {"the runner's bar empty: lost", 0.0f, 0.5f, "DuelLost"},
    {"the enemy's bar empty: won", 0.5f, 0.0f, "DuelWon"},
    {"both bars empty: the runner loses", 0.0f, 0.0f, "DuelLost"},
};

class DuelDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DuelDecision, TheRunnersBarIsTestedFirst) {
  const DecisionCase c = GetParam();
  FightRig f;
  f.relay = false;
  f.ReachTheFight();
  f.Seconds(0.6f);
  // The state is set by hand, bars included, so that the direct FightMoves call below decides on
  // the row's values alone.
  f.duel->isEnd = false;
  f.bars.runner->fillAmount = c.runner;
  f.bars.enemy->fillAmount = c.enemy;
  f.Tap();  // a window that opens now takes this tap
  // Takes in the queued tap without running a world frame, which could move the duel on before
  // FightMoves is called.
  f.rig.world.engine().input.BeginFrame(0);
  f.duel->FightMoves();
  EXPECT_TRUE(Has(f.Moments(), c.outcome));
  // DuelPunch is the one outcome in the table that leaves the duel running.
  const bool over = std::string(c.outcome) != "DuelPunch";
  EXPECT_EQ(f.duel->isEnd, over);
  EXPECT_EQ(f.rig.player->IsDead(), std::string(c.outcome) == "DuelLost");
}

INSTANTIATE_TEST_SUITE_P(Duel, DuelDecision, ::testing::ValuesIn(kDecisions), test::PrintedName());

TEST(Duel, BlowsOutsideTheFightChangeNothing) {
  FightRig f;
  f.rig.game->OnPlayerAttack.Raise();
  f.rig.game->OnBossAttack.Raise();
  f.Frames(40);
  // The rig builds both fills at 0 and they rise only once the fight is reached, so 0 also shows
  // that no fight began.
  EXPECT_FLOAT_EQ(f.bars.runner->fillAmount, 0.0f);
  EXPECT_FALSE(f.rig.player->PlayerAnimator()->IsTriggerSet("Hit"));
  EXPECT_EQ(f.finishFights, 0);
}

TEST(Duel, AfterASkinChangeThePunchesGoToTheNewSkin) {
  FightRig f;
  f.relay = false;
  f.ReachTheFight();
  // The skin changes after the runner has arrived, so an animator remembered from before would
  // still be the old skin's and receive the punches.
  f.rig.skinController->SetCurrentSkinItemIndex(1);
  f.Seconds(0.6f);
  for (int i = 0; i < 10; ++i) {
    f.Tap();
    f.Frame();
  }
  EXPECT_TRUE(f.rig.skins[1].animator->IsTriggerSet("Punch"));
  EXPECT_FALSE(f.rig.skins[0].animator->IsTriggerSet("Punch"));
}

}  // namespace
