// The stand-alone HUD handler: its setters, the start panel on game time, the
// targets of the pick-up flight and the flight's copy, and its instance.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"
#include "ui/UiHandler.h"

namespace {

// Makes a child of the given parent with only a rect on it. The caller adds the text or image
// afterwards, and may switch the object off once it is complete.
eng::GameObject* Widget(const char* name, eng::Transform* parent, glm::vec2 pos, glm::vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->transform().SetParent(parent, false);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}

class Handler : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Boot();
    canvas = test::Spawn<eng::Canvas>("Canvas");
    camera = test::Spawn<eng::Camera>("Camera");
    camera->gameObject().tag = "MainCamera";
    eng::GameObject* root = eng::GameObject::Create("HUD");
    root->transform().SetParent(&canvas->transform(), false);
    eng::Transform* t = &root->transform();
    root->AddComponent<eng::RectTransform>()->sizeDelta = {720, 1280};
    eng::GameObject* coins = Widget("Coins", t, {250, 580}, {200, 80});
    eng::GameObject* other = Widget("Other", t, {-250, 580}, {160, 60});
    eng::GameObject* bar = Widget("Bar", t, {0, 500}, {400, 30});
    eng::GameObject* start = Widget("Start", t, {0, 0}, {400, 200});
    eng::GameObject* done = Widget("Done", t, {0, 0}, {400, 400});
    eng::GameObject* over = Widget("Over", t, {0, 0}, {400, 400});
    eng::GameObject* feedback = Widget("Coin Feedback", t, {0, 0}, {40, 40});
    feedback->AddComponent<eng::Image>()->sprite = "coin";
    // The pick-up picture stays hidden because it serves only as the pattern for copies; the
    // flight test expects each copy it looks at to be active although this one is not.
    feedback->SetActive(false);
    done->SetActive(false);
    over->SetActive(false);

    // The fields are filled after the component is added but before a frame has run. A test can
    // therefore still change the enable flags and have the first run see them.
    handler = root->AddComponent<UiHandler>();
    handler->panelCoins = coins;
    handler->textCoins = coins->AddComponent<eng::Text>();
    handler->textOther = other->AddComponent<eng::Text>();
    handler->progressBarFG = bar->AddComponent<eng::Image>();
    handler->panelProgressBar = bar;
    handler->panelStart = start;
    handler->panelLevelCompleted = done;
    handler->textCoinsLevelCompleted = done->AddComponent<eng::Text>();
    handler->panelLevelGameOver = over;
    handler->pickUpFeedbackImagePrefab = feedback;
  }
  // Runs after each test of this fixture, while the world still exists, so no test may leave
  // another handler, or none, as the instance. A test that removes the handler has to stand
  // outside the fixture.
  void TearDown() override { ASSERT_EQ(UiHandler::Instance.get(), handler); }

  // The world is declared first and the pointers below own nothing; they are usable only after
  // SetUp has booted the world and filled them.
  test::TestWorld world;
  eng::Canvas* canvas = nullptr;
  eng::Camera* camera = nullptr;
  UiHandler* handler = nullptr;
};

TEST_F(Handler, SettersReachTheLiveHandlersWidgets) {
  world.Frames(1);
  UiHandler::CoinsSetValue("120");
  UiHandler::OtherTextSetValue("x2");
  EXPECT_EQ(handler->textCoins->text, "120");
  EXPECT_EQ(handler->textOther->text, "x2");
  // With the flag true the bar shows the rest, 1 - 0.25 = 0.75; with false it shows the value
  // itself. A value of 0.5 would give the same fill both ways and prove nothing.
  UiHandler::ProgressBarSetValue(0.25f, true);
  EXPECT_FLOAT_EQ(handler->progressBarFG->fillAmount, 0.75f);
  UiHandler::ProgressBarSetValue(0.25f, false);
  EXPECT_FLOAT_EQ(handler->progressBarFG->fillAmount, 0.25f);
  UiHandler::ShowLevelComplete();
  // The number is the one handed to CoinsSetValue above, now with a plus in front, so the coins
  // have to be set before the level is completed.
  EXPECT_EQ(handler->textCoinsLevelCompleted->text, "+120");
  EXPECT_TRUE(handler->panelLevelCompleted->activeSelf());
  UiHandler::ShowLevelGameOver();
  EXPECT_TRUE(handler->panelLevelGameOver->activeSelf());
}

TEST_F(Handler, TheFlagsSwitchTheirPanelsAtTheFirstRun) {
  // Set before the first frame, since that is when the panels are switched. All three start out
  // active, so finding them off shows the flags at work. The other text has no panel of its own;
  // its own object goes.
  handler->enableCoins = false;
  handler->enableProgressBar = false;
  handler->enableTextOther = false;
  world.Frames(1);
  EXPECT_FALSE(handler->panelCoins->activeSelf());
  EXPECT_FALSE(handler->panelProgressBar->activeSelf());
  EXPECT_FALSE(handler->textOther->gameObject().activeSelf());
}

TEST_F(Handler, TheStartPanelShowsForThreeSecondsOfGameTime) {
  world.Frames(1);
  EXPECT_TRUE(handler->panelStart->activeSelf());
  eng::GameTime().timeScale = 0.0f;
  // 300 frames are five seconds at 60 frames a second, well past the panel's three, so a timer on
  // real time would have hidden it here.
  world.Frames(300);
  EXPECT_TRUE(handler->panelStart->activeSelf());  // a paused clock does not run it down
  eng::GameTime().timeScale = 1.0f;
  // Together with the very first frame this makes 171 frames, or 2.85 s of game time; the 15 that
  // follow bring it to 186 frames, or 3.1 s. The limit of 3 s lies between the two checks.
  world.Frames(170);
  EXPECT_TRUE(handler->panelStart->activeSelf());
  world.Frames(15);
  EXPECT_FALSE(handler->panelStart->activeSelf());
}

TEST_F(Handler, FlightTargetsSitBesideTheCoinPanelAndInsideTheOtherTextsCorner) {
  world.Frames(1);
  // Half the image, 20, is what separates a target from the panel's edges: 150 - 20 = 130 and 540
  // + 20 = 560 for the coins, -170 - 20 = -190 and 610 - 20 = 590 for the other text.
  const glm::vec2 image{40, 40};
  // Coins at (250, 580), 200x80: left edge 150, bottom 540.
  EXPECT_EQ(handler->PanelTarget("coin", image), glm::vec2(130, 560));
  // Other at (-250, 580), 160x60: right edge -170, top 610.
  EXPECT_EQ(handler->PanelTarget("other", image), glm::vec2(-190, 590));
  // A name that matches no target gives the origin and not an error.
  EXPECT_EQ(handler->PanelTarget("stars", image), glm::vec2(0, 0));
}

TEST_F(Handler, AFlightMovesACopyToItsTargetInHalfASecondAndThenRemovesIt) {
  world.Frames(1);
  // The copy is added as the last child, so the old count is also its index.
  const std::size_t before = handler->transform().childCount();
  eng::Tween flight = UiHandler::ShowPickUpFeedback(glm::vec3(0, 0, 10), "coin");
  ASSERT_TRUE(flight.IsActive());
  ASSERT_EQ(handler->transform().childCount(), static_cast<int>(before) + 1);
  eng::Transform* copy = handler->transform().GetChild(static_cast<int>(before));
  // Held as a Ref because the copy is destroyed during the test: the reference then turns false,
  // where a plain pointer would dangle.
  eng::Ref<eng::RectTransform> rect = copy->gameObject().GetComponent<eng::RectTransform>();
  EXPECT_TRUE(copy->gameObject().activeSelf());
  world.Frames(30);  // half a second: arrived
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(130, 560));
  world.Frames(2);
  EXPECT_FALSE(rect);
  EXPECT_EQ(handler->transform().childCount(), static_cast<int>(before));

  // A flight killed half way goes as well.
  eng::Tween second = UiHandler::ShowPickUpFeedback(glm::vec3(0, 0, 10), glm::vec3(5, 5, 99));
  // Ten frames are short of the half second a flight takes, so the removal checked below has to
  // come from the kill and cannot wait for an arrival.
  world.Frames(10);
  second.Kill();
  world.Frames(2);
  EXPECT_EQ(handler->transform().childCount(), static_cast<int>(before));
}

TEST_F(Handler, TheFirstHandlerIsTheInstanceUntilItGoes) {
  world.Frames(1);
  auto* second = test::Spawn<UiHandler>("Second");
  // This handler has no widgets assigned, so its start panel is switched off before its first
  // frame.
  second->enableStartPanel = false;
  world.Frames(1);
  EXPECT_EQ(UiHandler::Instance.get(), handler);
  // Removing a handler that is not the instance must leave the instance alone; clearing it without
  // comparing would fail here.
  eng::Destroy(&second->gameObject());
  world.Frames(1);
  EXPECT_EQ(UiHandler::Instance.get(), handler);
}

TEST_F(Handler, RetryNeverReloadsTheBootSceneAndPutsTheClockBack) {
  world.Frames(1);
  eng::GameTime().timeScale = 0.3f;
  handler->OnClickRetry();
  world.Frames(2);
  EXPECT_FLOAT_EQ(eng::GameTime().timeScale, 1.0f);
  // The handler is still there two frames after the press, so the scene it lives in was not loaded
  // anew.
  EXPECT_TRUE(UiHandler::Instance);
}

// Stands outside the fixture because the fixture's TearDown demands a living handler.
TEST(HandlerInstance, IsClearedWhenTheHandlerGoes) {
  test::TestWorld world;
  world.Boot();
  auto* h = test::Spawn<UiHandler>("Handler");
  h->enableStartPanel = false;
  // No frame has run yet: the handler registers as soon as it is spawned.
  EXPECT_EQ(UiHandler::Instance.get(), h);
  eng::Destroy(&h->gameObject());
  world.Frames(1);
  EXPECT_FALSE(UiHandler::Instance);
}

}  // namespace
