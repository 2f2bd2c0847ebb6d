// The win screen of the real game: the reward and its texts, the three ways
// on (each pressed with a finger where the button is drawn), the one leaving
// press per showing, and what advertisements that do not succeed leave.

#include <gtest/gtest.h>

#include "tests/support/CaseName.h"
#include "tests/ui/ScreensGame.h"
#include "ui/WinUI.h"

namespace {

// Where the buttons are drawn, in design pixels from the top left.
constexpr glm::vec2 kX3{360, 866};
constexpr glm::vec2 kContinue{360, 1090};
constexpr glm::vec2 kNewElement{360, 866};

struct RewardCase {
  int level;
  float mult;
  int reward;
};

TEST(WinReward, IsTheLevelsBaseTimesTheMultiplierRoundedUpOnlyForATrueFraction) {
  const RewardCase cases[] = {
      {1, 1.0f, 15},  {7, 1.0f, 105}, {4, 1.4f, 84},  {3, 1.1f, 50}, {3, 1.2f, 54},
      {3, 1.3f, 59},  {2, 1.5f, 45},  {5, 2.0f, 150}, {1, 1.1f, 17}, {10, 1.7f, 255},
      {6, 1.9f, 171}, {3, 1.25f, 57}, {1, 0.0f, 0},   {1, -2.0f, 0}, {0, 1.5f, 0},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " x " + std::to_string(c.mult));
    EXPECT_EQ(WinUI::Reward(15, c.level, c.mult), c.reward);
  }
  // Every multiplier a finish platform can have, on every early level: an
  // exact product is paid exactly.
  for (int level = 1; level <= 40; ++level)
    for (int tenths = 10; tenths <= 30; ++tenths) {
      const int base = 15 * level;
      const int exact = (base * tenths + 9) / 10;
      EXPECT_EQ(WinUI::Reward(15, level, static_cast<float>(tenths) / 10.0f), exact)
          << level << " x " << tenths;
    }
}

class WinScreen : public ::testing::Test, public test::ScreensGame {
 protected:
  WinScreen() : ScreensGame(AdsMode::Fill) {}
  void SetUp() override { Start(); }
  void GoToLevel(int level) {
    SLS::Data().Game.Level.SetValue(level);
    game().RestartLevel();
    ASSERT_TRUE(WaitForLoad(LoadsSoFar() + 1));
  }
};

TEST_F(WinScreen, ShowsTheBaseTheMultiplierAndTheTotal) {
  GoToLevel(4);
  Win(1.4f);
  EXPECT_TRUE(win().content->activeInHierarchy());
  EXPECT_EQ(win().coins->text, "60");
  EXPECT_EQ(win().multiplyer->text, "X1.4");
  EXPECT_EQ(win().total->text, "84");
  EXPECT_FLOAT_EQ(win().canvasGroup->alpha, 1.0f);
}

TEST_F(WinScreen, LevelSevenWithoutASegmentShowsAndPaysItsBase) {
  GoToLevel(7);
  Win(0);
  EXPECT_EQ(win().coins->text, "105");
  EXPECT_EQ(win().multiplyer->text, "X1");
  EXPECT_EQ(win().total->text, "105");
  Tap(kContinue);
  EXPECT_EQ(Coins(), 105);
}

TEST_F(WinScreen, ContinuePaysTheRewardOnceAndTheNextLevelLoadsAfterTheInterstitial) {
  GoToLevel(4);
  Win(1.4f);
  const std::size_t ads = Interstitials();
  Tap(kContinue);
  Tap(kContinue);  // a double tap
  run.Frames(5);
  EXPECT_EQ(Coins(), 84);
  EXPECT_EQ(Level(), 5);
  EXPECT_EQ(Interstitials(), ads + 1);
  EXPECT_EQ(Count("OnLevelStartLoading"), 2);  // the next one waits for the advertisement
  ASSERT_TRUE(WaitForLoad(3));
  EXPECT_EQ(Coins(), 84);
  EXPECT_EQ(Level(), 5);
  EXPECT_FALSE(win().content->activeInHierarchy());
  EXPECT_NE(run.StoredData().find(R"("Coins":{"value":84})"), std::string::npos);
}

TEST_F(WinScreen, TheTripledRewardPaysThreeTimesInsteadOfOnceWithNoInterstitial) {
  GoToLevel(4);
  Win(1.4f);
  const std::size_t ads = Interstitials();
  Tap(kX3);
  Tap(kContinue);  // too late: the screen is on its way out
  Tap(kX3);
  ASSERT_TRUE(WaitForLoad(3));
  EXPECT_EQ(Coins(), 252);
  EXPECT_EQ(Level(), 5);
  EXPECT_EQ(Rewardeds(), 1u);
  EXPECT_EQ(run.KitCalls("NimboMax.ShowRewarded")[0][0], "GetX3");
  EXPECT_EQ(Interstitials(), ads);
  EXPECT_EQ(Count("OnRewardSkiped"), 1);
}

TEST_F(WinScreen, EveryLevelPaysItsOwnBaseUntilASegmentReports) {
  GoToLevel(4);
  Win(1.4f);
  Tap(kContinue);
  ASSERT_TRUE(WaitForLoad(3));
  ASSERT_EQ(Coins(), 84);
  // Level 5 ends with no segment (as a boss level does): 75, not 84 again.
  Win(0);
  EXPECT_EQ(win().total->text, "75");
  EXPECT_EQ(win().multiplyer->text, "X1");
  Tap(kContinue);
  EXPECT_EQ(Coins(), 84 + 75);
}

TEST_F(WinScreen, TheFifthWinOfAnElementLocksX3AndContinueUntilTheOfferHasHadItsTime) {
  run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  Win(1.0f);
  ASSERT_FLOAT_EQ(StoredProgress(), 1.0f);
  EXPECT_FALSE(win().getX3Button->interactable);
  EXPECT_FALSE(win().skipButton->interactable);
  Tap(kContinue);
  Tap(kX3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Rewardeds(), 0u);
  // The meter fills (2 s), the element opens (0.5 s), the offer stays 10 s:
  // skip comes back 12.5 s after the win.
  run.Frames(600);  // 10.7 s
  EXPECT_FALSE(win().skipButton->interactable);
  run.Frames(120);  // 12.7 s
  EXPECT_TRUE(win().skipButton->interactable);
  EXPECT_FALSE(win().getX3Button->interactable);
  Tap(kContinue);
  EXPECT_EQ(Coins(), 15);
  EXPECT_EQ(Level(), 2);
}

TEST_F(WinScreen, TheNewElementOfferMovesOnWithoutCoinsOrInterstitial) {
  run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  Win(1.0f);
  run.Frames(60 * 3);  // the offer shows
  ASSERT_TRUE(element().showRewarded->gameObject().activeInHierarchy());
  const std::size_t ads = Interstitials();
  Tap(kNewElement);
  Tap(kNewElement);
  ASSERT_TRUE(WaitForLoad(2));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(Rewardeds(), 1u);
  EXPECT_EQ(Interstitials(), ads);
}

class WinScreenAds : public ::testing::TestWithParam<AdsMode> {};

TEST_P(WinScreenAds, AnAdvertisementThatDidNotPayLeavesTheScreenAndContinueStillPaysOnce) {
  test::ScreensGame g(GetParam());
  g.Start();
  g.Win(1.4f);
  g.Tap(kX3);
  g.run.Frames(120);  // the advertisement, if any, has ended
  EXPECT_EQ(g.Coins(), 0);
  EXPECT_EQ(g.Level(), 1);
  EXPECT_TRUE(g.win().content->activeInHierarchy());
  EXPECT_TRUE(g.win().getX3Button->interactable);
  EXPECT_TRUE(g.win().skipButton->interactable);
  EXPECT_FALSE(g.win().leaving());
  g.Tap(kContinue);
  g.Tap(kContinue);
  ASSERT_TRUE(g.WaitForLoad(2));
  EXPECT_EQ(g.Coins(), 21);  // level 1 x 1.4
  EXPECT_EQ(g.Level(), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, WinScreenAds,
                         ::testing::Values(AdsMode::RewardedFail, AdsMode::RewardedNotReady,
                                           AdsMode::NoFill),
                         [](const auto& info) {
                           return test::CaseName(PublisherKit::ModeName(info.param));
                         });

}  // namespace
