// The lose screen of the real game: it shows after a loss, and its restart,
// pressed where it is drawn, restarts the same level once however often it is
// tapped.

#include <gtest/gtest.h>

#include "tests/ui/ScreensGame.h"

namespace {

constexpr glm::vec2 kRestart{360, 800};

TEST(LoseScreen, ShowsAfterALossAndADoubleTapRestartsTheSameLevelOnce) {
  test::ScreensGame g;
  g.Start();
  EXPECT_FALSE(g.lose().content->activeInHierarchy());
  g.game().LevelEnd(false);
  g.run.Frames(40);
  EXPECT_TRUE(g.lose().content->activeInHierarchy());
  EXPECT_FALSE(g.win().content->activeInHierarchy());
  EXPECT_TRUE(g.lose().restartButton->interactable);
  g.Tap(kRestart);
  EXPECT_FALSE(g.lose().restartButton->interactable);
  g.Tap(kRestart);
  ASSERT_TRUE(g.WaitForLoad(2));
  g.run.Frames(60);
  EXPECT_EQ(g.Count("OnLevelStartLoading"), 2);
  EXPECT_EQ(g.Interstitials(), 1u);
  EXPECT_EQ(g.Level(), 1);
  EXPECT_EQ(g.Coins(), 0);
  EXPECT_FALSE(g.lose().content->activeInHierarchy());
}

TEST(LoseScreen, AQuickShowAfterAHideIsNotSwitchedOffByTheOldFade) {
  test::ScreensGame g;
  g.Start();
  g.lose().Show();
  g.run.Frames(40);
  g.lose().Hide();
  g.run.Frames(5);
  g.lose().Show();
  g.run.Frames(60);
  EXPECT_TRUE(g.lose().content->activeInHierarchy());
  EXPECT_FLOAT_EQ(g.lose().canvasGroup->alpha, 1.0f);
}

TEST(LoseScreen, AnEndScreenHidesWhenALevelStartsLoadingWhateverLedThere) {
  test::ScreensGame g;
  g.Start();
  g.game().LevelEnd(false);
  g.run.Frames(40);
  g.game().LoadLevel();  // as the QA console's level jump does
  g.run.Frames(40);
  EXPECT_FALSE(g.lose().content->activeInHierarchy());
  EXPECT_FALSE(g.lose().restartButton->interactable);
}

}  // namespace
