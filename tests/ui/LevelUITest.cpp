// The HUD of the real game through levels: caption, restart lock, shop button,
// progress bar and coin counter, with the restart pressed where it is drawn.

#include <gtest/gtest.h>

#include "tests/ui/ScreensGame.h"
#include "ui/CoinsUI.h"

namespace {

// Plays the real game by raising its events and tapping fixed screen points, then reads the HUD's
// widgets. Each test calls Start itself, which brings in the first level. Load counts run from
// there, so the first restart or next level is load number 2.
constexpr glm::vec2 kHudRestart{74, 76};
constexpr glm::vec2 kLoseRestart{360, 800};

class Hud : public ::testing::Test, public test::ScreensGame {
 protected:
  // Asking for the state in the hierarchy also covers a button hidden through one of its parents.
  bool ShopShows() { return hud().shopButton->gameObject().activeInHierarchy(); }
  bool BarShows() { return hud().progressBar->gameObject().activeInHierarchy(); }
};

TEST_F(Hud, TheCaptionShowsTheStoredLevelAndTheNextOneAfterAWin) {
  Start();
  EXPECT_EQ(hud().levelText->text, "Level 1");
  Win(1.0f);
  Tap({360, 1090});  // continue
  ASSERT_TRUE(WaitForLoad(2));
  EXPECT_EQ(hud().levelText->text, "Level 2");
}

TEST_F(Hud, RestartIsLockedWhileALevelLoadsAndFromTheLevelsEnd) {
  Start();
  EXPECT_TRUE(hud().restartButton->interactable);
  bool lockedAtStartOfLoading = false;
  // The lock has to be sampled inside the event, because the button is free again once the level
  // has loaded.
  game().OnLevelStartLoading.Add(
      [&](int) { lockedAtStartOfLoading = !hud().restartButton->interactable; });
  game().LoadLevel();  // as the QA console's level jump does
  EXPECT_TRUE(lockedAtStartOfLoading);
  ASSERT_TRUE(WaitForLoad(2));
  EXPECT_TRUE(hud().restartButton->interactable);

  game().LevelEnd(false);
  EXPECT_FALSE(hud().restartButton->interactable);
  run.Frames(40);
  Tap(kHudRestart);  // under the lose screen's dim: nothing
  // The two are the first load and the LoadLevel call above; the covered button added none.
  EXPECT_EQ(Count("OnLevelStartLoading"), 2);
  Tap(kLoseRestart);
  ASSERT_TRUE(WaitForLoad(3));
  EXPECT_TRUE(hud().restartButton->interactable);
  EXPECT_EQ(Count("OnLevelStartLoading"), 3);
}

TEST_F(Hud, ARestartPressLocksTheButtonSoADoubleTapRestartsOnce) {
  Start();
  Tap(kHudRestart);
  EXPECT_FALSE(hud().restartButton->interactable);
  Tap(kHudRestart);
  ASSERT_TRUE(WaitForLoad(2));
  // The extra frames give an unwanted second restart time to show up in the counts.
  run.Frames(120);
  EXPECT_EQ(Count("OnLevelStartLoading"), 2);
  EXPECT_EQ(Interstitials(), 1u);
  EXPECT_EQ(Level(), 1);
  EXPECT_TRUE(hud().restartButton->interactable);
}

TEST_F(Hud, TheShopButtonShowsFromLoadingUntilTheRunStarts) {
  Start();
  EXPECT_TRUE(ShopShows());
  Tap({360, 640});  // the start hint
  EXPECT_EQ(Count("StartRun"), 1);
  EXPECT_FALSE(ShopShows());
  game().LevelEnd(false);
  EXPECT_FALSE(ShopShows());
  game().RestartLevel();
  // Waits only for the second load to begin, since the button must be back by then.
  run.RunUntil([&] { return Count("OnLevelStartLoading") == 2; });
  EXPECT_TRUE(ShopShows());
}

TEST_F(Hud, TheProgressBarFollowsTheRunGoesAtTheFightAndComesBackEmpty) {
  Start();
  game().OnProgress.Raise(0.4f);
  EXPECT_FLOAT_EQ(hud().progressFill->fillAmount, 0.4f);
  game().OnStartFight.Raise();
  EXPECT_FALSE(BarShows());
  Win(1.0f);
  Tap({360, 1090});
  ASSERT_TRUE(run.RunUntil([&] { return Count("OnLevelStartLoading") == 2; }));
  EXPECT_TRUE(BarShows());
  EXPECT_FLOAT_EQ(hud().progressFill->fillAmount, 0.0f);
}

TEST_F(Hud, TheCoinCounterShowsEveryChangeOfTheBalanceAtOnce) {
  Start();
  CoinsUI& coins = *menu().coinsUI;
  EXPECT_EQ(coins.coinsText->text, "0");
  SLS::Data().Game.Coins.SetValue(120);
  EXPECT_EQ(coins.coinsText->text, "120");
  Win(1.0f);
  Tap({360, 1090});
  // The win adds 15 to the 120 set above.
  EXPECT_EQ(coins.coinsText->text, "135");
}

TEST(HudCaption, FollowsItsFormat) {
  test::ScreensGame g;
  g.Start();
  g.hud().SetLevel(12);
  EXPECT_EQ(g.hud().levelText->text, "Level 12");
  // Every {0} in the format is replaced, not just the first.
  g.hud().levelFormat = "Stage {0} of {0}";
  g.hud().SetLevel(3);
  EXPECT_EQ(g.hud().levelText->text, "Stage 3 of 3");
}

}  // namespace
