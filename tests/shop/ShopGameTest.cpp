// The shop of the real game: the HUD's shop button opens it over the waiting
// level, a purchase shows on every coin counter at once, and closing lets the
// game run again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "persistence/SLS.h"
#include "shop/ShopUI.h"
#include "tests/support/GameRun.h"
#include "ui/CoinsUI.h"

namespace {

TEST(ShopInTheGame, APurchaseShowsOnEveryCoinCounterAtOnceAndClosingRunsTheGameAgain) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  SLS::Data().Game.Coins.SetValue(250);
  auto* shop = eng::FindObjectOfType<ShopUI>();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->openButton) << "the HUD's shop button opens the shop";
  shop->openButton->onClick.Raise();
  ASSERT_TRUE(shop->IsOpen());
  EXPECT_EQ(eng::GameTime().timeScale, 0.0f);
  ASSERT_EQ(shop->ShopItems.size(), 3u);
  const auto counters = run.engine().FindObjectsOfType<CoinsUI>(true);
  ASSERT_EQ(counters.size(), 2u) << "the HUD's and the shop's";
  for (CoinsUI* c : counters) EXPECT_EQ(c->coinsText->text, "250");

  shop->ShopItems[1]->unlockButton->onClick.Raise();

  EXPECT_EQ(SLS::Data().Game.Coins.Value(), 0);
  for (CoinsUI* c : counters) EXPECT_EQ(c->coinsText->text, "0") << c->gameObject().name;
  shop->closeButton->onClick.Raise();
  EXPECT_FALSE(shop->IsOpen());
  EXPECT_EQ(eng::GameTime().timeScale, 1.0f);
}

}  // namespace
