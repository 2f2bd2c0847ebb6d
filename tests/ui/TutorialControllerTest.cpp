// The hints of the real game: the start hint over the start button of the
// boot scene's tutorial UI, the run's start by a tap, and the finale hint.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameRun.h"
#include "tests/support/TestWorld.h"
#include "ui/TutorialController.h"
#include "ui/Tutorial_DragToMove.h"
#include "ui/Tutorial_TapTapTap.h"
#include "ui/Tutorial_TypeText.h"

namespace {

// The real game with its tutorial controller at hand.
class TutorialGame {
 public:
  TutorialGame() : controller(eng::FindObjectOfType<TutorialController>()) {}

  TutorialItem& startHint() { return *controller->tutorialItems.at(0); }
  TutorialItem& tapHint() { return *controller->tutorialItems.at(1); }
  eng::Button& startButton() { return *controller->hideTutorial; }
  bool StartHintShows() { return startHint().gameObject().activeInHierarchy(); }
  bool TapHintShows() { return tapHint().gameObject().activeInHierarchy(); }

  /// A finger down and, a frame later, up at a point of the 720x1280 design
  /// (origin top left); then `framesAfter` frames.
  void Tap(glm::vec2 design, int framesAfter = 1) {
    eng::Input& input = run.engine().input;
    const glm::vec2 p = input.FromDesign(design);
    input.Push({eng::PointerEvent::Type::Down, p, true, 0});
    run.Frames(1);
    input.Push({eng::PointerEvent::Type::Up, p, true, 0});
    run.Frames(framesAfter);
  }
  int StartRuns() const {
    int n = 0;
    for (auto& e : run.Trace("event")) n += e["name"] == "StartRun";
    return n;
  }

  test::GameRun run;
  TutorialController* controller;
};

class Tutorial : public ::testing::Test, public TutorialGame {
 protected:
  void SetUp() override {
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->tutorialItems.size(), 2u);
  }
};

TEST_F(Tutorial, TheStartHintShowsOnceTheLevelHasLoadedAndTheRunWaitsForATap) {
  run.Frames(1);
  EXPECT_FALSE(StartHintShows());
  EXPECT_FALSE(TapHintShows());
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  EXPECT_TRUE(StartHintShows());
  EXPECT_TRUE(startButton().interactable);
  EXPECT_TRUE(startButton().enabled());
  EXPECT_FALSE(TapHintShows());

  // The hand moves along its figure while the game waits, for as long as it waits.
  auto& drag = static_cast<Tutorial_DragToMove&>(startHint());
  std::vector<glm::vec2> hand;
  for (int i = 0; i < 10; ++i) {
    run.Frames(60);
    hand.push_back(drag.hand->anchoredPosition);
  }
  for (std::size_t i = 1; i < hand.size(); ++i) EXPECT_NE(hand[i], hand[i - 1]) << i;
  EXPECT_EQ(StartRuns(), 0);
  EXPECT_TRUE(StartHintShows());
}

TEST(TutorialTaps, TapsOnTheMiddleOfTheScreenStartTheRunOnce) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> taps;  // design points, origin top left
    int framesBetween;
    int startRuns;
  } cases[] = {
      {"a tap in the middle", {{360, 640}}, 1, 1},
      {"a tap near the left edge, low", {{30, 1000}}, 1, 1},
      {"a tap near the right edge, high", {{690, 300}}, 1, 1},
      {"a double tap", {{360, 640}, {362, 641}}, 1, 1},
      {"two taps a second apart", {{360, 640}, {300, 700}}, 60, 1},
      {"a tap at the top, outside the button", {{360, 100}}, 1, 0},
      {"a tap at the bottom, outside the button", {{360, 1200}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TutorialGame game;  // a fresh game for each case
    ASSERT_TRUE(game.run.RunUntilLevelLoaded(1));
    for (glm::vec2 d : c.taps) game.Tap(d, c.framesBetween);
    game.run.Frames(30);
    EXPECT_EQ(game.StartRuns(), c.startRuns);
    EXPECT_EQ(game.StartHintShows(), c.startRuns == 0);
    EXPECT_EQ(game.startButton().interactable, c.startRuns == 0);
    EXPECT_EQ(game.startButton().enabled(), c.startRuns == 0);
    // Once the run is on, the start button no longer covers the middle of the
    // screen: taps there reach what lies below it.
    const eng::Graphic* hit = eng::UiRaycast({360, 640});
    EXPECT_EQ(hit && &hit->gameObject() == &game.startButton().gameObject(), c.startRuns == 0);
  }
}

TEST_F(Tutorial, TheStartRunEventFollowsTheClickOfTheStartButton) {
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  Tap({360, 640});
  std::vector<std::string> seen;
  for (auto& line : run.engine().trace.lines()) {
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == "ui")
      seen.push_back("ui " + j["event"].get<std::string>() + " " + j["object"].get<std::string>());
    if (j["kind"] == "event" && j["name"] == "StartRun") seen.push_back("StartRun");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"ui down Start Button", "ui up Start Button",
                                            "ui click Start Button", "StartRun"}));
}

TEST_F(Tutorial, ATapWhileNoStartHintShowsDoesNothing) {
  // Before the level has loaded: the button is there, the hint is not.
  run.Frames(1);
  ASSERT_FALSE(StartHintShows());
  Tap({360, 640});
  EXPECT_EQ(StartRuns(), 0);
  EXPECT_FALSE(StartHintShows());

  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  Tap({360, 640});
  ASSERT_EQ(StartRuns(), 1);
  // After the run has started, even a button made live again starts nothing more.
  startButton().interactable = true;
  startButton().SetEnabled(true);
  Tap({360, 640});
  controller->HideStartTutorial();
  EXPECT_EQ(StartRuns(), 1);
  EXPECT_FALSE(StartHintShows());
}

TEST_F(Tutorial, EveryLevelWaitsForItsOwnTap) {
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  Tap({360, 640});
  ASSERT_EQ(StartRuns(), 1);
  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_TRUE(StartHintShows());
  EXPECT_TRUE(startButton().interactable);
  run.Frames(120);
  EXPECT_EQ(StartRuns(), 1);
  Tap({360, 640});
  EXPECT_EQ(StartRuns(), 2);
  EXPECT_FALSE(StartHintShows());
}

TEST_F(Tutorial, AControllerStopsEveryItemWhenItFirstRunsAndLetsGoWhenDestroyed) {
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  GameC& game = *GameC::Instance();
  const std::size_t loadedHandlers = game.OnLevelLoaded.Count();
  // Three hints showing, the third one of a kind the controller never plays.
  std::vector<TutorialItem*> items;
  auto hint = [&](auto* item, const char* name) {
    item->gameObject().name = name;
    items.push_back(item);
    return item;
  };
  auto* drag = hint(test::Spawn<Tutorial_DragToMove>(), "Drag");
  auto* tap = hint(test::Spawn<Tutorial_TapTapTap>(), "Tap");
  auto* type = hint(test::Spawn<Tutorial_TypeText>(), "Type");
  (void)drag, (void)tap, (void)type;
  auto* button = test::Spawn<eng::Button>("Button");
  auto* second = test::Spawn<TutorialController>("Second Tutorial");
  for (TutorialItem* item : items) second->tutorialItems.emplace_back(item);
  second->hideTutorial = button;
  for (TutorialItem* item : items) ASSERT_TRUE(item->gameObject().activeSelf());

  run.Frames(1);  // its Start
  for (TutorialItem* item : items) EXPECT_FALSE(item->gameObject().activeSelf()) << item->name();
  EXPECT_EQ(game.OnLevelLoaded.Count(), loadedHandlers + 1);
  EXPECT_EQ(button->onClick.Count(), 1u);

  eng::Destroy(&second->gameObject());
  run.Frames(1);
  EXPECT_EQ(game.OnLevelLoaded.Count(), loadedHandlers);
  EXPECT_EQ(button->onClick.Count(), 0u);
  // The game's own controller still shows the hint of the next level.
  Tap({360, 640});
  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_TRUE(StartHintShows());
}

TEST_F(Tutorial, TheFinaleHintPlaysAndStopsOnRequest) {
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  Tap({360, 640});
  auto& tap = static_cast<Tutorial_TapTapTap&>(tapHint());
  eng::Transform& hand = tap.hand->transform();

  controller->ShowTapTutorial();
  EXPECT_TRUE(TapHintShows());
  float smallest = 1.0f;
  for (int i = 0; i < 60; ++i) {
    run.Frames(1);
    smallest = std::min(smallest, hand.localScale().x);
  }
  EXPECT_NEAR(smallest, 0.9f, 0.002f);  // the hand presses

  controller->HideTapTutorial();
  EXPECT_FALSE(TapHintShows());
  EXPECT_FALSE(StartHintShows());
  // Taps during the finale are the finale's: the tap hint does not start a run.
  Tap({360, 640});
  EXPECT_EQ(StartRuns(), 1);
}

}  // namespace
