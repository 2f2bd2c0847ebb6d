// The level life cycle as the game controller runs it: start-up, the end of a
// level, next, restart, next after a reward, and their guards.

#include <gtest/gtest.h>

#include "core/GameC.h"
#include "core/LevelsController.h"
#include "core/QAConsole.h"
#include "engine/Log.h"
#include "persistence/SLS.h"
#include "services/AnalyticsHelper.h"
#include "tests/support/GameRun.h"

namespace {

// The store's text after a first run is compared as a whole string, so the order of the fields and
// the lack of spaces count as much as the values. A new saved field has to be added here too.
const char* kFreshData =
    R"({"Game":{"Level":{"value":1},"Coins":{"value":0},"CurrentSkinIndex":{"value":0},"UnlockedSkins":[0],)"
    R"("OpenToUnlockSkins":[1]},"Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}})";

// Takes the first trace line of the kind whose key holds the value, so later repeats don't count,
// and gives -1 when there is none. The key is looked for before it is read because lines of one
// kind need not all carry it.
int FrameOf(const test::GameRun& run, const std::string& kind, const std::string& key,
            const std::string& value) {
  for (auto& line : run.Trace(kind))
    if (line.contains(key) && line[key] == value) return line["frame"].get<int>();
  return -1;
}

TEST(GameFlow, StartUpLoadsLevelOneAndRequestsTheBannerThreeSecondsLater) {
  test::GameRun run;
  // The banner is due at frame 2 + 180 = 182, so 200 frames reach it with some to spare.
  run.Frames(200);
  EXPECT_EQ(run.Events(), (std::vector<std::string>{"OnInitComplite", "OnLevelStartLoading(1)",
                                                    "OnLevelLoaded(1)"}));

  const int init = FrameOf(run, "event", "name", "OnInitComplite");
  const int start = FrameOf(run, "event", "name", "OnLevelStartLoading");
  const int loaded = FrameOf(run, "event", "name", "OnLevelLoaded");
  const int sceneLoaded = FrameOf(run, "scene", "name", "Level01");
  const int banner = FrameOf(run, "kit", "call", "NimboMax.ShowBannerAd");
  EXPECT_EQ(init, 2);  // one frame after the controller first ran (frame 1)
  EXPECT_EQ(start, init);
  // The scene is traced as loaded one frame before the game announces the level.
  EXPECT_EQ(loaded, sceneLoaded + 1);
  // The three seconds are 180 frames, at 60 frames a second.
  EXPECT_EQ(banner, start + 180);
  EXPECT_EQ(run.KitCalls("NimboMax.ShowBannerAd").size(), 1u);
  // The level-start report comes before OnLevelStartLoading, with counter 1.
  EXPECT_EQ(run.KitCalls("NimboAnalytics.NewProgressionEvent"),
            (std::vector<nlohmann::json>{{"Start", "1", "", -1}}));
  EXPECT_EQ(run.StoredData(), kFreshData);
}

class EndOfLevel : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the cases below can count on a
  // loaded first level and a live controller.
  void SetUp() override { ASSERT_TRUE(run.RunUntilLevelLoaded(1)); }
  GameC& game() { return *GameC::Instance(); }
  // Drops the three start-up events: the end of initialisation, the start of loading level 1 and
  // its end. SetUp has waited for the third, so stepping three places on stays inside the list.
  std::vector<std::string> EventsAfterStartUp() {
    auto all = run.Events();
    return {all.begin() + 3, all.end()};
  }
  test::GameRun run;
};

TEST_F(EndOfLevel, WinThenContinueAdvancesSavesAtOnceAndLoadsAfterTheInterstitial) {
  // Both start values differ from what the handlers should read, so a handler that is never called
  // fails the test as well.
  float progressSeenByWinHandler = -1;
  bool gameOverSeenByEndHandler = true;
  game().OnLevelWin.Add(
      [&] { progressSeenByWinHandler = eng::Current().prefs().GetFloat("ElementProgress"); });
  game().OnLevelEnd.Add([&](bool) { gameOverSeenByEndHandler = game().GameOver(); });

  // Progress is stored before OnLevelWin is raised, and GameOver turns true only after the
  // OnLevelEnd handlers have run. The handlers above look from the inside, since after the call
  // both values would be set whatever the order.
  game().LevelEnd(true);
  EXPECT_FLOAT_EQ(progressSeenByWinHandler, 0.2f);
  EXPECT_FALSE(gameOverSeenByEndHandler);
  EXPECT_TRUE(game().GameOver());
  // This stored number moves on with the win itself, before anyone asks for the next level.
  EXPECT_EQ(eng::Current().prefs().GetInt("AH_GA_Level"), 2);

  game().NextLevel();
  // No frame has run since NextLevel, so the new counter and its saved copy must both come from
  // the call itself.
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 2);
  EXPECT_NE(run.StoredData().find(R"("Level":{"value":2})"),
            std::string::npos);  // before any advertisement
  EXPECT_EQ(run.KitCalls("NimboMax.ShowInterstitial").size(), 1u);
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(EventsAfterStartUp(),
            (std::vector<std::string>{"OnLevelWin", "OnLevelEnd(true)", "OnLevelStartLoading(2)",
                                      "OnLevelLoaded(2)"}));
  EXPECT_FALSE(game().GameOver());
  auto reports = run.KitCalls("NimboAnalytics.NewProgressionEvent");
  EXPECT_EQ(reports,
            (std::vector<nlohmann::json>{
                {"Start", "1", "", -1}, {"Complete", "1", "", -1}, {"Start", "2", "", -1}}));
  // Exactly the previous level scene went, then the next one came.
  std::vector<std::string> scenes;
  for (auto& s : run.Trace("scene"))
    scenes.push_back(s["op"].get<std::string>() + " " + s["name"].get<std::string>());
  // The boot scene stays loaded throughout, and the old level is gone before the new one arrives.
  EXPECT_EQ(scenes, (std::vector<std::string>{"loaded Boot", "loaded Level01", "unloaded Level01",
                                              "loaded Level02"}));
}

TEST_F(EndOfLevel, LossThenRestartReloadsTheSameLevelWithTheSameCounter) {
  game().LevelEnd(false);
  game().RestartLevel();
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
  // The argument counts the levels loaded since the run began and is no level number: this is the
  // second load, though the level is still 1.
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(EventsAfterStartUp(),
            (std::vector<std::string>{"OnLevelEnd(false)", "OnLevelStartLoading(1)",
                                      "OnLevelLoaded(1)"}));
  auto reports = run.KitCalls("NimboAnalytics.NewProgressionEvent");
  EXPECT_EQ(reports, (std::vector<nlohmann::json>{
                         {"Start", "1", "", -1}, {"Fail", "1", "", -1}, {"Start", "1", "", -1}}));
  // The second argument is the value for a missing key, so a loss may leave the key unwritten or
  // at 1, but may not move it on.
  EXPECT_EQ(eng::Current().prefs().GetInt("AH_GA_Level", 1), 1);
}

TEST_F(EndOfLevel, NextAfterRewardSkipsTheInterstitial) {
  game().LevelEnd(true);
  game().NextAfterReward();
  // Read without running a frame: with no advertisement to wait for, the loading of level 2 starts
  // inside NextAfterReward.
  EXPECT_EQ(EventsAfterStartUp(),
            (std::vector<std::string>{"OnLevelWin", "OnLevelEnd(true)", "OnRewardSkiped",
                                      "OnLevelStartLoading(2)"}));
  EXPECT_TRUE(run.KitCalls("NimboMax.ShowInterstitial").empty());
  EXPECT_NE(run.StoredData().find(R"("Level":{"value":2})"), std::string::npos);
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
}

TEST_F(EndOfLevel, ASecondLevelEndRepeatsEveryStepButAnalyticsReportsOnce) {
  game().LevelEnd(true);
  game().LevelEnd(true);
  // Each win adds 0.2, and the second end is not filtered out: 0.2 + 0.2 = 0.4.
  EXPECT_FLOAT_EQ(eng::Current().prefs().GetFloat("ElementProgress"), 0.4f);
  EXPECT_EQ(EventsAfterStartUp(), (std::vector<std::string>{"OnLevelWin", "OnLevelEnd(true)",
                                                            "OnLevelWin", "OnLevelEnd(true)"}));
  EXPECT_EQ(run.KitCalls("NimboAnalytics.NewProgressionEvent").size(),
            2u);  // Start and one Complete
  // Still 2 and not 3: the repeated win doesn't move this number again.
  EXPECT_EQ(eng::Current().prefs().GetInt("AH_GA_Level"), 2);
}

TEST_F(EndOfLevel, OneLevelChangeAtATime) {
  game().LevelEnd(true);
  // This call opens the level change. No frame runs before the calls below, so each of them meets
  // a change that is still under way.
  game().NextLevel();
  game().NextLevel();        // a double tap
  game().RestartLevel();     // and a stray restart
  game().NextAfterReward();  // and a late reward
  auto* qa = eng::FindObjectOfType<QAConsole>(true);
  qa->levelInputText = "7";
  // The console has to respect the same guard. If it got through, the counter would read 7 below.
  qa->LoadLevel();
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 2);
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  // Extra frames give a wrongly accepted call time to start a second load, which would show in the
  // events and the scene count.
  run.Frames(120);
  EXPECT_EQ(EventsAfterStartUp(),
            (std::vector<std::string>{"OnLevelWin", "OnLevelEnd(true)", "OnLevelStartLoading(2)",
                                      "OnLevelLoaded(2)"}));
  EXPECT_EQ(eng::Current().scenes.sceneCount(), 2);
  // Once loaded, the next change is accepted again.
  game().RestartLevel();
  // The third load of the run: level 1 at start-up, level 2 after the win, and now this restart.
  ASSERT_TRUE(run.RunUntilLevelLoaded(3));
}

TEST(GameFlowKit, AKitThatReportsTwiceStillLoadsOnce) {
  test::GameRun run(AdsMode::DoubleCallback);
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  run.Frames(120);
  // Proves that the kit did report twice, without which the single load below would show nothing.
  EXPECT_EQ(run.KitCalls("NimboMax.Completion").size(), 2u);
  int starts = 0;
  // Finding the name at position 0 means the event begins with it, so starts are counted whatever
  // level number follows. Two are right: one at start-up and one for the restart.
  for (auto& e : run.Events()) starts += e.rfind("OnLevelStartLoading", 0) == 0;
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(eng::Current().scenes.sceneCount(), 2);
}

TEST(GameFlowKit, AnInterstitialThatCannotBeShownStillLoadsTheLevel) {
  test::GameRun run(AdsMode::NoFill);
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  GameC::Instance()->LevelEnd(true);
  GameC::Instance()->NextLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  // The first argument of the first completion is the failure, so the load waits for the kit's
  // answer but doesn't depend on its being a success.
  EXPECT_EQ(run.KitCalls("NimboMax.Completion")[0][0], "fail");
}

TEST(GameFlow, TheStoredLevelIsReportedEvenBeyondTheLevelScenes) {
  test::GameRun run;
  // Set before the run is advanced, so that start-up already finds 57.
  SLS::Data().Game.Level.SetValue(57);
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  // The event carries the stored counter, not the number of the scene that plays it.
  EXPECT_EQ(run.Events().back(), "OnLevelLoaded(57)");
  // Ten level scenes, the first two played once: 57 -> scene 2 + (55 rem 8) = 9.
  EXPECT_EQ(eng::Current().scenes.GetSceneAt(1)->buildIndex(), 9);
}

TEST(GameFlow, TheSceneSwitchUnloadsEveryLevelSceneThatIsLoaded) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  // These two scenes are loaded past the game controller, so the switch can only find them by
  // looking at what is loaded.
  eng::Current().scenes.LoadSceneAsync(5);
  eng::Current().scenes.LoadSceneAsync(6);
  run.Frames(2);
  // Boot, Level01 and the two extra scenes.
  ASSERT_EQ(eng::Current().scenes.sceneCount(), 4);
  GameC::Instance()->RestartLevel();
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(eng::Current().scenes.sceneCount(), 2);
  EXPECT_EQ(eng::Current().scenes.GetSceneAt(1)->buildIndex(), 1);
}

TEST(GameFlow, QAConsoleJumpsAtOnceAndRefusesWhatIsNotALevel) {
  test::GameRun run;
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
  auto* qa = eng::FindObjectOfType<QAConsole>(true);
  ASSERT_NE(qa, nullptr);
  qa->OpenConsole();
  ASSERT_TRUE(qa->isOpen);
  EXPECT_TRUE(qa->qaPanel->activeSelf());
  // A refusal shows as a panel that stays open. Zero fails for its value and not for its spaces,
  // as the padded 7 below is taken, and the last entry is larger than a 32-bit int can hold.
  for (const char* bad : {"abc", "", " 0 ", "-3", "12x", "99999999999"}) {
    qa->levelInputText = bad;
    qa->LoadLevel();
    EXPECT_TRUE(qa->isOpen) << bad;
  }
  qa->levelInputText = " 7 ";
  qa->LoadLevel();
  EXPECT_FALSE(qa->isOpen);
  EXPECT_FALSE(qa->qaPanel->activeSelf());
  // No frame has run since LoadLevel, so the jump starts inside the call.
  EXPECT_EQ(run.Events().back(), "OnLevelStartLoading(7)");
  ASSERT_TRUE(run.RunUntilLevelLoaded(2));
  EXPECT_EQ(SLS::Data().Game.Level.Value(), 7);
  EXPECT_TRUE(run.KitCalls("NimboMax.ShowInterstitial").empty());
}

TEST(MonoSingletonRule, FirstRegisteredWinsAndAMissingOneSaysSo) {
  test::GameRun run;
  GameC* first = GameC::Instance();
  GameC* second = eng::GameObject::Create("Another")->AddComponent<GameC>();
  EXPECT_EQ(GameC::Instance(), first);
  EXPECT_NE(second, first);
  // Both controllers go, as a survivor could still be given out as the instance. The objects are
  // gone only after the frame that follows.
  eng::Destroy(&first->gameObject());
  eng::Destroy(&second->gameObject());
  run.Frames(1);
  EXPECT_EQ(GameC::Instance(), nullptr);
  // The trace is read after Instance has been asked, because the message is expected as the last
  // log line.
  auto logs = run.Trace("log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back()["line"], "GameC MonoSingletons is null");
}

}  // namespace
