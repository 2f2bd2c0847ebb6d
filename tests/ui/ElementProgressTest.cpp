// The element meter of the real game: five wins to an element, each showing
// the meter filling to its share; the fifth opens the element, writing the
// count and the empty meter together; pictures change on the next win.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/ui/ScreensGame.h"
#include "ui/ElementProgress.h"

namespace {

constexpr glm::vec2 kContinue{360, 1090};
constexpr glm::vec2 kNewElement{360, 866};

class ElementMeter : public ::testing::Test, public test::ScreensGame {
 protected:
  void SetUp() override { Start(); }
  /// Wins, waits for the fill, and goes on to the next level.
  void WinAndGoOn() {
    Win(1.0f);
    run.Frames(60 * 13);  // fill, and an opening with its offer
    Tap(kContinue);
    ASSERT_TRUE(WaitForLoad(LoadsSoFar() + 1));
  }
  bool Shows() { return element().content->activeInHierarchy(); }
};

TEST_F(ElementMeter, FiveWinsFillTheMeterInFiveStepsAndOpenTheNextElement) {
  struct Step {
    float meter;   ///< what the meter shows once filled
    float stored;  ///< "ElementProgress" after the showing
    int elements;  ///< "ElementalNum" after the showing
    bool offer;    ///< the new-element offer showed
  } steps[] = {{0.2f, 0.2f, 0, false},
               {0.4f, 0.4f, 0, false},
               {0.6f, 0.6f, 0, false},
               {0.8f, 0.8f, 0, false},
               {1.0f, 0.0f, 1, true}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++i);
    EXPECT_FALSE(Shows());
    Win(1.0f);
    EXPECT_TRUE(Shows());
    EXPECT_EQ(element().elementProgressBar->sprite, "fire");
    run.Frames(60 * 13);
    EXPECT_NEAR(element().ProgressAmount(), s.meter, 1e-6f);
    EXPECT_NEAR(StoredProgress(), s.stored, 1e-6f);
    EXPECT_EQ(StoredElements(), s.elements);
    EXPECT_EQ(element().showRewarded->gameObject().activeInHierarchy(), s.offer);
    Tap(kContinue);
    ASSERT_TRUE(WaitForLoad(LoadsSoFar() + 1));
    EXPECT_FALSE(Shows());  // hidden once the next level has loaded
  }
  // The first win after an opening shows the next element, filling from full.
  game().LevelEnd(true);
  EXPECT_EQ(element().elementProgressBar->sprite, "water");
  EXPECT_EQ(element().openedElement->sprite, "water");
  EXPECT_FLOAT_EQ(element().ProgressAmount(), 1.0f);
  run.Frames(60 * 3);
  EXPECT_NEAR(element().ProgressAmount(), 0.2f, 1e-6f);
}

TEST(ElementMeterStart, AfterALaunchTheMeterStartsFromTheStoredValue) {
  test::ScreensGame g;
  g.run.engine().prefs().SetFloat("ElementProgress", 0.6f);
  g.run.engine().prefs().SetInt("ElementalNum", 2);
  g.Start();
  EXPECT_FLOAT_EQ(g.element().ProgressAmount(), 0.6f);
  EXPECT_EQ(g.element().elementProgressBar->sprite, "rock");
  EXPECT_EQ(g.element().openedElement->sprite, "rock");
}

TEST_F(ElementMeter, TheFillTakesTwoSecondsAndTheOpeningFollowsHalfASecondLater) {
  run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  element().elementProgressBar->fillAmount = 0.8f;  // as four wins left it
  menu().OnSetMultiplier.Raise(1.0f);
  game().LevelEnd(true);
  run.Frames(60);  // 1 s: half way
  EXPECT_GT(element().ProgressAmount(), 0.8f);
  EXPECT_LT(element().ProgressAmount(), 1.0f);
  run.Frames(62);  // 2 s: full, nothing opened yet
  EXPECT_FLOAT_EQ(element().ProgressAmount(), 1.0f);
  EXPECT_TRUE(element().started);
  EXPECT_EQ(StoredElements(), 0);
  EXPECT_FLOAT_EQ(StoredProgress(), 1.0f);
  run.Frames(32);  // 2.5 s
  EXPECT_EQ(StoredElements(), 1);
  EXPECT_FLOAT_EQ(StoredProgress(), 0.0f);
  EXPECT_TRUE(element().showRewarded->gameObject().activeInHierarchy());
}

TEST_F(ElementMeter, OpeningWritesTheCountAndTheEmptyMeterInOneStoreWrite) {
  run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  Win(1.0f);
  run.Frames(60 * 3);
  // The two values are set one after the other with no write of the store
  // between them, and the write that follows holds both.
  std::vector<std::string> ops;
  for (auto& line : run.Trace("prefs")) {
    const std::string op = line["op"];
    if (op == "flush") {
      if (!ops.empty() && ops.back() != "flush") ops.push_back("flush");
    } else if (line["key"] == "ElementalNum" ||
               (line["key"] == "ElementProgress" && line["value"] == 0)) {
      ops.push_back(line["key"].get<std::string>());
    }
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"ElementalNum", "ElementProgress", "flush"}));
  std::ifstream in(run.engine().prefs().path());
  const nlohmann::json file = nlohmann::json::parse(in);
  EXPECT_EQ(file.dump().find("\"ElementalNum\":1") != std::string::npos, true) << file.dump();
}

TEST_F(ElementMeter, ALossNeitherShowsTheMeterNorChangesIt) {
  run.engine().prefs().SetFloat("ElementProgress", 0.4f);
  game().LevelEnd(false);
  run.Frames(200);
  EXPECT_FALSE(Shows());
  EXPECT_FLOAT_EQ(StoredProgress(), 0.4f);
  EXPECT_EQ(StoredElements(), 0);
}

TEST_F(ElementMeter, WithEveryElementOpenedWinsStillFillAndOpenWithTheLastPictures) {
  run.engine().prefs().SetInt("ElementalNum", 10);
  run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  element().elementProgressBar->sprite = "heart";
  Win(1.0f);
  run.Frames(60 * 3);
  EXPECT_EQ(element().elementProgressBar->sprite, "heart");
  EXPECT_EQ(StoredElements(), 11);
  EXPECT_FLOAT_EQ(StoredProgress(), 0.0f);
}

TEST(ElementMeterAds, AFailedNewElementAdvertisementKeepsX3LockedForThatShowing) {
  test::ScreensGame g(AdsMode::RewardedFail);
  g.Start();
  g.run.engine().prefs().SetFloat("ElementProgress", 0.8f);
  g.Win(1.0f);
  g.run.Frames(60 * 3);  // opened: the stored meter is empty again
  ASSERT_FLOAT_EQ(g.StoredProgress(), 0.0f);
  g.Tap(kNewElement);
  g.run.Frames(90);  // the advertisement fails
  EXPECT_FALSE(g.win().leaving());
  EXPECT_FALSE(g.win().getX3Button->interactable);
  EXPECT_TRUE(g.win().openNewElementButton->interactable);
  EXPECT_EQ(g.Level(), 1);
}

}  // namespace
