// The runner's powers, rage and life cycle: the power and rage rules with the
// pick-ups, portals and demons that feed them, the bars and technique name, the
// rage mode's speed, stance counting, death, progress and the move to the
// fight position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/RunnerRig.h"
#include "tests/support/CaseName.h"

namespace {

// Selects how a case delivers its gain. Power-ups and portals are raised as events on the hub, so
// the player's subscription is tested too, while a demon is a direct call on the player.
enum class Gain { Powerup, Portal, Demon };

// One row of the rule table: the state written into the player, one gain, and the full state
// expected afterwards. Fields are filled by position, so a new field in the middle shifts the
// meaning of each row below.
struct RuleCase {
  const char* what;
  PowerType power;  // the runner carries this ...
  float value;      // ... filled this far ...
  float rage;       // ... with this rage
  Gain gain;
  PowerType element;  // the gain's element
  PowerType powerAfter;
  float valueAfter;
  float rageAfter;
  bool ragingAfter;
  int stanceAfter;
  const char* burst;  // the pick-up burst shown, "" for none
  const char* title;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RuleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.what;
}

class PowerAndRageRules : public ::testing::TestWithParam<RuleCase> {};

// Writes the starting state straight into the player's fields, applies a single gain and checks
// everything that gain may touch. Each case builds its own rig, so neither rage nor stance carries
// over from one row to the next.
TEST_P(PowerAndRageRules, SettleTheElementThenTheRage) {
  const RuleCase c = GetParam();
  test::RunnerRig rig;
  Player* p = rig.player;
  p->currentPower = c.power;
  p->currentPowerValue = c.value;
  p->currentRagePowerValue = c.rage;
  switch (c.gain) {
    case Gain::Powerup:
      rig.game->OnPowerupPickup.Raise(c.element);
      break;
    case Gain::Portal:
      rig.game->OnPortalPickup.Raise(c.element);
      break;
    case Gain::Demon:
      p->Demon(c.element);
      break;
  }
  EXPECT_EQ(p->currentPower, c.powerAfter);
  // The bar values are sums of floats such as 0.9 and 0.1, which have no exact binary form, hence
  // a small tolerance instead of equality.
  EXPECT_NEAR(p->currentPowerValue, c.valueAfter, 1e-6f);
  EXPECT_NEAR(p->currentRagePowerValue, c.rageAfter, 1e-6f);
  EXPECT_EQ(p->IsRageMode(), c.ragingAfter);
  EXPECT_EQ(p->stance, c.stanceAfter);
  // The stance is kept twice, in the player and as an animator parameter, and the two must agree
  // after each gain.
  EXPECT_EQ(rig.Worn().animator->GetInteger("RunStance"), c.stanceAfter);
  std::vector<std::string> bursts;
  // Looks at the first character, so a row without a burst needs an empty string and never a null
  // pointer. The whole list is compared, which also catches a burst too many.
  if (*c.burst) bursts.push_back(c.burst);
  EXPECT_EQ(rig.Bursts(), bursts);
  EXPECT_EQ(rig.powerName->text, c.title);
}

// The rows follow from two step sizes: a power-up or demon moves the bar by 0.1 and the rage by
// 0.2, a portal by 0.25 and 0.5. Fire 0.1 hit by a Water portal gives 0.1 - 0.25 = -0.15, so Water
// takes over with 0.15 and the rage rises from 0.3 to 0.8. The burst is chosen after the element
// has settled: the first row shows the Water burst, the second, where Water stays, the dust. Only
// portals move the stance, and only a full bar earns a title.
INSTANTIATE_TEST_SUITE_P(
    Table, PowerAndRageRules,
    ::testing::Values(
        // A fresh runner: Water takes over with the remainder, and the rage rule sees Water.
        RuleCase{"fresh runner, Water power-up", PowerType::Fire, 0, 0, Gain::Powerup,
                 PowerType::Water, PowerType::Water, 0.1f, 0.2f, false, 0, "WaterPoof",
                 "NO TECHNIQUE"},
        // Exactly zero keeps the old element; another element empties the rage.
        RuleCase{"Water 0.1, Fire power-up", PowerType::Water, 0.1f, 0.2f, Gain::Powerup,
                 PowerType::Fire, PowerType::Water, 0, 0, false, 0, "DustPoof", "NO TECHNIQUE"},
        RuleCase{"Water 0.9, Water portal", PowerType::Water, 0.9f, 0, Gain::Portal,
                 PowerType::Water, PowerType::Water, 1, 0.5f, false, 1, "", "WATER BREATHING"},
        RuleCase{"Fire 0.1, Water portal takes over", PowerType::Fire, 0.1f, 0.3f, Gain::Portal,
                 PowerType::Water, PowerType::Water, 0.15f, 0.8f, false, -1, "", "NO TECHNIQUE"},
        RuleCase{"Fire 0.25, Water portal drains to exactly 0", PowerType::Fire, 0.25f, 0.3f,
                 Gain::Portal, PowerType::Water, PowerType::Fire, 0, 0, false, -1, "",
                 "NO TECHNIQUE"},
        RuleCase{"Fire 0.5, Rock demon", PowerType::Fire, 0.5f, 0.4f, Gain::Demon, PowerType::Rock,
                 PowerType::Fire, 0.4f, 0, false, 0, "", "NO TECHNIQUE"},
        RuleCase{"Rock 0.5, Rock demon", PowerType::Rock, 0.5f, 0.4f, Gain::Demon, PowerType::Rock,
                 PowerType::Rock, 0.6f, 0.6f, false, 0, "", "NO TECHNIQUE"},
        RuleCase{"full Fire bar, Fire power-up", PowerType::Fire, 1, 0, Gain::Powerup,
                 PowerType::Fire, PowerType::Fire, 1, 0.2f, false, 0, "FirePoof", "FIRE BREATHING"},
        // The rage starts at exactly a full meter and empties it; the bar goes on filling.
        RuleCase{"Water 0.5 and rage 0.5, Water portal fills the rage to exactly 1",
                 PowerType::Water, 0.5f, 0.5f, Gain::Portal, PowerType::Water, PowerType::Water,
                 0.75f, 0, true, 1, "", "NO TECHNIQUE"}),
    test::PrintedName());

// Starts at 0.9 so that one portal overshoots, 0.9 + 0.25 = 1.15, and the bar has to stop at 1.
TEST(PowerBars, AFullBarSwitchesItsSwordOnAtEveryGainAndShowsTheTechnique) {
  test::RunnerRig rig;
  Player* p = rig.player;
  p->currentPower = PowerType::Water;
  p->currentPowerValue = 0.9f;
  rig.game->OnPortalPickup.Raise(PowerType::Water);
  EXPECT_EQ(rig.fx->currentSwordFx.get(), rig.Worn().item->waterBreath.get());
  EXPECT_TRUE(rig.Worn().item->waterBreath->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(rig.waterBar->fillAmount, 1.0f);
  EXPECT_FLOAT_EQ(rig.fireBar->fillAmount, 0.0f);
  EXPECT_EQ(rig.powerName->color, rig.waterBar->color);

  // The sword is called again by a later gain although the bar is already full.
  rig.fx->StopSwordFx();
  // The bar stays at 1 here, so code that reacted only to a change of the bar's value would leave
  // the sword off.
  p->Demon(PowerType::Water);
  EXPECT_TRUE(rig.Worn().item->waterBreath->gameObject().activeSelf());
}

TEST(PowerBars, AnElementWithoutABarShowsEveryBarEmptyAndKeepsTheTextColour) {
  test::RunnerRig rig;
  Player* p = rig.player;
  // A fresh runner carries Fire at 0, so this makes Water the current element with 0.5 and gives
  // the text a colour to compare with later.
  p->AddPowerScore(PowerType::Water, 0.5f);
  const glm::vec4 colour = rig.powerName->color;
  // The rig registers bars for Water and Fire only, so Snake has no fill image and no colour to
  // lend. The technique name still changes, because it depends on the element and not on a bar.
  p->AddPowerScore(PowerType::Snake, 1.5f);  // 0.5 - 1.5 < 0: Snake takes over with 1
  EXPECT_EQ(p->currentPower, PowerType::Snake);
  EXPECT_FLOAT_EQ(rig.waterBar->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(rig.fireBar->fillAmount, 0.0f);
  EXPECT_EQ(rig.powerName->color, colour);
  EXPECT_EQ(rig.powerName->text, "SNAKE BREATHING");
}

TEST(PowerBars, TheTechniqueNamesOfTheTenElements) {
  // The order must match the numeric values of PowerType, since the loop casts its index to the
  // enumeration. A new element needs a name here as well, because the index is not checked against
  // the list.
  const std::vector<std::string> names{"FIRE BREATHING", "WATER BREATHING", "ROCK BREATHING",
                                       "WIND BREATHING", "CLOUD BREATHING", "LIGHTNING BREATHING",
                                       "NOTE BREATHING", "BUG BREATHING",   "SNAKE BREATHING",
                                       "HEART BREATHING"};
  for (int i = 0; i < kPowerTypeCount; ++i)
    EXPECT_EQ(Player::TechniqueName(static_cast<PowerType>(i)), names[static_cast<std::size_t>(i)]);
}

// Follows one rage from its start to its end. The rig's forward speed of 7 is the value that has
// to come back, and the power bar is traced alongside: 0.5, then 0.75 after the portal, 0.85 after
// the Water power-up and 0.75 after the Fire one.
TEST(RageMode, RunsAtTwentyFourForFiveSecondsThenGivesTheOldSpeedBack) {
  test::RunnerRig rig;
  Player* p = rig.player;
  p->currentPower = PowerType::Water;
  p->currentPowerValue = 0.5f;
  p->currentRagePowerValue = 0.7f;
  rig.game->OnPortalPickup.Raise(PowerType::Water);  // 0.7 + 0.5 ≥ 1
  EXPECT_TRUE(p->IsRageMode());
  EXPECT_FLOAT_EQ(rig.movement->ForwardSpeed, 24.0f);
  EXPECT_FLOAT_EQ(p->currentRagePowerValue, 0.0f);
  EXPECT_EQ(rig.catFace->color, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(rig.rageBarFull->gameObject().activeSelf());
  EXPECT_TRUE(rig.fx->rageMode->isPlaying());

  // Gains still fill the power bar but leave the rage meter alone, even gains of the
  // rage's own element that would fill it again.
  rig.game->OnPowerupPickup.Raise(PowerType::Water);
  EXPECT_FLOAT_EQ(p->currentRagePowerValue, 0.0f);
  rig.game->OnPowerupPickup.Raise(PowerType::Fire);
  EXPECT_NEAR(p->currentPowerValue, 0.75f, 1e-6f);
  EXPECT_FLOAT_EQ(p->currentRagePowerValue, 0.0f);

  // 4.9 seconds are 294 frames and the next 0.2 are 12 more, so the two checks enclose the end at
  // 300 frames without depending on the exact frame.
  rig.Seconds(4.9f);
  EXPECT_TRUE(p->IsRageMode());
  EXPECT_FLOAT_EQ(rig.movement->ForwardSpeed, 24.0f);
  rig.Seconds(0.2f);
  EXPECT_FALSE(p->IsRageMode());
  EXPECT_FLOAT_EQ(rig.movement->ForwardSpeed, 7.0f);
  EXPECT_EQ(rig.catFace->color, glm::vec4(1.0f));
  EXPECT_FALSE(rig.rageBarFull->gameObject().activeSelf());
  // Asks for emission rather than playing, because a stopped particle system may still show
  // particles that have not yet died out.
  EXPECT_FALSE(rig.fx->rageMode->isEmitting());

  // The meter fills again after the rage mode.
  rig.game->OnPowerupPickup.Raise(PowerType::Water);
  EXPECT_NEAR(p->currentRagePowerValue, 0.2f, 1e-6f);
}

TEST(RageMode, TheRageBarGoesFromBlackToRed) {
  test::RunnerRig rig;
  // Writing the field raises no event, so the bar can only follow through the player's own update
  // in the next frame. The red channel equals the fill.
  rig.player->currentRagePowerValue = 0.6f;
  rig.world.Frames(1);
  EXPECT_FLOAT_EQ(rig.rageBar->fillAmount, 0.6f);
  EXPECT_EQ(rig.rageBar->color, glm::vec4(0.6f, 0, 0, 1));
}

// The step is judged against the element held before the portal, which is why the portal that
// brings Water in still counts down. The second Fire portal also fills the rage, 0.5 + 0.5 = 1, so
// the later steps show that the stance keeps counting during the rage mode.
TEST(Stance, EachPortalCountsUpForTheCurrentElementAndDownForAnother) {
  test::RunnerRig rig;
  const std::vector<std::pair<PowerType, int>> portals{
      {PowerType::Fire, 1},    // Fire 0.25
      {PowerType::Fire, 2},    // Fire 0.5
      {PowerType::Water, 1},   // Fire 0.25
      {PowerType::Water, 0},   // exactly 0: still Fire
      {PowerType::Water, -1},  // Water takes over, still a step down
      {PowerType::Water, 0},   // Water's own portal
      {PowerType::Rock, -1}};
  for (auto [element, stance] : portals) {
    rig.game->OnPortalPickup.Raise(element);
    EXPECT_EQ(rig.player->stance, stance) << PowerTypeName(element);
    EXPECT_EQ(rig.Worn().animator->GetInteger("RunStance"), stance);
  }
}

TEST(RunLifeCycle, TheRunStartsTheRunAnimationOfTheSkinWorn) {
  // Starts with the second skin, so an animator fixed to the first skin would fail at once.
  test::RunnerRig rig(1);
  EXPECT_EQ(rig.player->PlayerAnimator(), rig.skins[1].animator);
  rig.game->StartRun.Raise();
  EXPECT_TRUE(rig.skins[1].animator->GetBool("Run"));
  EXPECT_TRUE(rig.movement->runStarted);
  // Swapped while running, the new skin runs on.
  rig.skinController->SetCurrentSkinItemIndex(0);
  EXPECT_EQ(rig.player->PlayerAnimator(), rig.skins[0].animator);
  EXPECT_TRUE(rig.skins[0].animator->GetBool("Run"));
}

TEST(RunLifeCycle, ProgressIsReportedEveryFrameWithinZeroAndOne) {
  test::RunnerRig rig;
  // The later cases put the runner on the gate's position and beyond it, and reaching the gate
  // must not start the finish here.
  rig.finish->GetComponent<eng::BoxCollider>()->SetEnabled(false);  // so that it can pass the gate
  const std::vector<std::pair<float, float>> cases{
      {0.0f, 0.0f}, {25.0f, 0.5f}, {50.0f, 1.0f}, {60.0f, 1.0f}, {-5.0f, 0.0f}};
  // The run is 50 units long, so z 25 gives 25 / 50 = 0.5, while 60 and -5 lie outside it and must
  // be clamped. The run is never started, so the reports do not depend on it.
  for (auto [z, expected] : cases) {
    rig.progress.clear();
    rig.runner->transform().SetPosition({0, 0, z});
    rig.world.Frames(3);
    // Three frames must give exactly three reports. This is an ASSERT because back() on an empty
    // list would be undefined.
    ASSERT_EQ(rig.progress.size(), 3u);
    EXPECT_FLOAT_EQ(rig.progress.back(), expected) << "z " << z;
  }
}

// The loss is due 2 seconds after the first death. The checks stand at 1.9 and 2.1 seconds, and a
// last one at 5.1 seconds would reveal a second loss.
TEST(Death, TheRunnerDiesOnceAndTheLevelIsLostTwoSecondsLaterOnce) {
  test::RunnerRig rig(1);
  rig.game->StartRun.Raise();
  rig.player->Die();
  EXPECT_TRUE(rig.player->IsDead());
  EXPECT_FALSE(rig.movement->runStarted);
  EXPECT_FALSE(rig.skins[1].animator->enabled());
  EXPECT_TRUE(rig.skins[1].ragdoll->isRagdollEnabled);  // the worn skin's ragdoll
  EXPECT_FALSE(rig.skins[0].ragdoll->isRagdollEnabled);
  EXPECT_FALSE(rig.ui->activeSelf());

  rig.Seconds(1.0f);
  // Comes 1 second into the delay. If it restarted the countdown, the loss would move to 3 seconds
  // and be missing at the 2.1 second check; if it began another one, the last check would find two
  // losses.
  rig.player->Die();  // a second hazard
  rig.Seconds(0.9f);
  EXPECT_TRUE(rig.levelEnds.empty());
  rig.Seconds(0.2f);
  EXPECT_EQ(rig.levelEnds, std::vector<bool>{false});
  rig.Seconds(3.0f);
  EXPECT_EQ(rig.levelEnds, std::vector<bool>{false});
  // The progress goes on after death.
  rig.progress.clear();
  rig.world.Frames(1);
  EXPECT_EQ(rig.progress.size(), 1u);
}

TEST(FightPosition, TheRunnerStopsTurnsStraightAndMovesThereInHalfASecond) {
  test::RunnerRig rig;
  // The run has to be on first, otherwise the check that it stops would pass without proving
  // anything.
  rig.game->StartRun.Raise();
  // Starts off the centre line and turned by 30 degrees, so both the sideways move and the turn
  // have something to correct.
  rig.runner->transform().SetPosition({1, 0, 49});
  rig.runner->transform().SetEulerAngles({0, 30, 0});
  rig.player->FightBoss(rig.finish->ToFightPosition(), rig.finish->CameraFinishPos1());
  EXPECT_FALSE(rig.movement->runStarted);
  EXPECT_FALSE(rig.rageBar->gameObject().activeSelf());
  EXPECT_FALSE(rig.ui->activeSelf());
  // The run animation stays on while the runner is being moved, although its own movement has
  // stopped. It goes off only on arrival.
  EXPECT_TRUE(rig.Worn().animator->GetBool("Run"));
  rig.Seconds(0.6f);
  const glm::vec3 at = rig.runner->transform().position();
  // The gate stands at z 50 and its fight point 5 units further, hence 55. The 0.6 seconds leave a
  // margin over the half second of the move.
  EXPECT_NEAR(glm::distance(at, glm::vec3(0, 0, 55)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(rig.runner->transform().eulerAngles()), 0.0f, 1e-2f);
  EXPECT_FALSE(rig.Worn().animator->GetBool("Run"));
}

TEST(FightPosition, ADeadRunnerStaysWhereItFell) {
  test::RunnerRig rig;
  rig.runner->transform().SetPosition({0, 0, 49});
  rig.player->Die();
  rig.player->FightBoss(rig.finish->ToFightPosition(), rig.finish->CameraFinishPos1());
  // Long enough for a living runner to have reached z 55, so staying at 49 means that the move
  // never began.
  rig.Seconds(0.6f);
  EXPECT_NEAR(rig.runner->transform().position().z, 49.0f, 1e-3f);
}

}  // namespace
