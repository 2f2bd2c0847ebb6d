// The screen hub of the boot scene: it holds every screen, shows the win or
// the lose screen by the level's end, and its multiplier reports are traced.

#include <gtest/gtest.h>

#include "tests/ui/ScreensGame.h"
#include "ui/CoinsUI.h"
#include "ui/FinalUI.h"
#include "ui/SettingsUI.h"

namespace {

TEST(MenuUI, HoldsEveryScreenAndShowsTheOneTheLevelsEndCallsFor) {
  test::ScreensGame g;
  g.Start();
  MenuUI& menu = g.menu();
  EXPECT_TRUE(menu.settingsUI);
  EXPECT_TRUE(menu.winUI);
  EXPECT_TRUE(menu.loseUI);
  EXPECT_TRUE(menu.levelUI);
  EXPECT_TRUE(menu.coinsUI);
  EXPECT_TRUE(menu.finalUI);

  menu.OnSetMultiplier.Raise(1.6f);
  g.game().LevelEnd(true);
  g.run.Frames(40);
  EXPECT_TRUE(g.win().content->activeInHierarchy());
  EXPECT_FALSE(g.lose().content->activeInHierarchy());
  auto traced = g.run.Trace("event");
  bool seen = false;
  for (auto& e : traced) seen |= e["name"] == "OnSetMultiplier" && e["payload"] == 1.6;
  EXPECT_TRUE(seen);
}

}  // namespace
