// Headless runs of the runner through the real input path: level 1 played to
// its end by a recorded finger, then the end screens' buttons tapped where
// they are drawn; checked on the trace and on the store the run leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

namespace {

// What one run leaves behind. The trace keeps the order of the file, so comparing a whole list
// checks order and count together, and a repeated payment or load shows up as an extra entry.
struct RunResult {
  int status = -1;
  std::vector<nlohmann::json> trace;
  nlohmann::json prefs;  ///< the store the run left
  nlohmann::json data;   ///< its saved game

  // Filters the trace by kind and, unless the name is empty, by name. A line without a "name" is
  // matched on its "call" instead, so one filter serves both events and kit calls.
  std::vector<nlohmann::json> Of(const std::string& kind, const std::string& name = "") const {
    std::vector<nlohmann::json> out;
    for (auto& l : trace)
      if (l["kind"] == kind && (name.empty() || l.value("name", l.value("call", "")) == name))
        out.push_back(l);
    return out;
  }
  std::vector<int> Stored(const std::string& name) const {
    std::vector<int> out;
    for (auto& l : Of("stored", name)) out.push_back(l["value"].get<int>());
    return out;
  }
  std::vector<nlohmann::json> Payloads(const std::string& event) const {
    std::vector<nlohmann::json> out;
    // An event without a payload yields a null entry, so the result still has one entry per event.
    for (auto& l : Of("event", event)) out.push_back(l.value("payload", nlohmann::json()));
    return out;
  }
};

// Gives each test its own temporary folder, removed afterwards, so no save carries over from one
// test to the next.
class EndScreensRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("end-screens"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  static constexpr int kTimeLimitSeconds = 90;

  // Runs the game to its end in a shell, then reads back the trace and the store. The save folder
  // is named after both script and ads mode, so one script played under two modes starts from
  // separate saves; playing the same pair twice in a test would continue the first save.
  RunResult Play(const std::string& script, int frames, const std::string& ads = "fill") {
    const std::string save = dir_ + "/" + script + "-" + ads;
    const std::string out = save + ".trace";
    const std::string cmd = "timeout -k 5 " + std::to_string(kTimeLimitSeconds) + " " +
                            std::string(RUNNER_EXE) + " --headless --frames " +
                            std::to_string(frames) + " --ads " + ads + " --input " +
                            RUNNER_SOURCE_DIR "/tests/app/scripts/" + script + " --trace " + out +
                            " --save-dir " + save + " >/dev/null 2>&1 </dev/null";
    const int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // timeout exits with 124 when the limit passes, and 137 (128 + 9) means the process had to be
    // killed, here 5 seconds later. ADD_FAILURE does not stop the function, so the files are still
    // read.
    if (r.status == 124 || r.status == 137)
      ADD_FAILURE() << script << " did not finish within " << kTimeLimitSeconds << " s";
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);)
      r.trace.push_back(nlohmann::json::parse(line));
    std::ifstream prefs(save + "/prefs.json");
    r.prefs = nlohmann::json::parse(prefs);
    // The saved game is a JSON text held as a string inside prefs.json, hence the second parse. A
    // missing or malformed file makes parse throw, which fails the test.
    r.data = nlohmann::json::parse(r.prefs["Data"].get<std::string>());
    return r;
  }

  std::string dir_;
};

TEST_F(EndScreensRun, WinThenContinuePaysTheRewardAndTheNextLevelLoads) {
  const RunResult r = Play("level1-win-continue.txt", 1500);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.Payloads("OnLevelEnd"), (std::vector<nlohmann::json>{true}));
  // The beaten enemy flew to the x2.0 segment: 15 x 2.0.
  EXPECT_EQ(r.Payloads("OnSetMultiplier").back(), 2.0);
  // Exactly one store of the coins is expected, so paying the reward twice would fail here even if
  // the final total were right.
  EXPECT_EQ(r.Stored("Game.Coins"), (std::vector<int>{30}));
  EXPECT_EQ(r.Stored("Game.Level"), (std::vector<int>{2}));
  EXPECT_EQ(r.Of("kit", "NimboMax.ShowInterstitial").size(), 1u);
  EXPECT_EQ(r.Payloads("OnLevelLoaded"), (std::vector<nlohmann::json>{1, 2}));
  EXPECT_EQ(r.data["Game"]["Coins"]["value"], 30);
  EXPECT_EQ(r.data["Game"]["Level"]["value"], 2);
  // Compared with a float tolerance, as 0.2 has no exact binary form.
  EXPECT_FLOAT_EQ(r.prefs["ElementProgress"].get<float>(), 0.2f);
}

// The 90 coins are three times the 30 of the plain win. The rewarded advertisement is the only one
// shown: no interstitial comes before level 2.
TEST_F(EndScreensRun, WinThenX3WithAnAdvertisementPaysThreeTimesAndLoadsAtOnce) {
  const RunResult r = Play("level1-win-x3.txt", 1500, "fill");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.Of("kit", "NimboMax.ShowRewarded").size(), 1u);
  EXPECT_EQ(r.Stored("Game.Coins"), (std::vector<int>{90}));
  EXPECT_EQ(r.Stored("Game.Level"), (std::vector<int>{2}));
  EXPECT_EQ(r.Of("kit", "NimboMax.ShowInterstitial").size(), 0u);
  EXPECT_EQ(r.Of("event", "OnRewardSkiped").size(), 1u);
  EXPECT_EQ(r.Payloads("OnLevelLoaded"), (std::vector<nlohmann::json>{1, 2}));
  EXPECT_EQ(r.data["Game"]["Coins"]["value"], 90);
}

// Plays the same script as the test above; just the ads mode differs, so the same taps lead to
// another outcome.
TEST_F(EndScreensRun, WinThenX3WithAFailedAdvertisementStaysAndContinuePaysOnce) {
  const RunResult r = Play("level1-win-x3.txt", 1500, "rewarded-fail");
  ASSERT_EQ(r.status, 0);
  const auto completions = r.Of("kit", "NimboMax.Completion");
  ASSERT_FALSE(completions.empty());
  EXPECT_EQ(completions[0]["args"][0], "fail");
  // Nothing was paid when the advertisement failed; the screen stayed and
  // its CONTINUE, tapped later, paid the plain reward.
  const auto coins = r.Of("stored", "Game.Coins");
  // Asserted rather than expected, because the lines below index the first entry.
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]["value"], 30);
  // The frame numbers prove the order: the payment came after the failed advertisement, not with
  // it.
  EXPECT_GT(coins[0]["frame"].get<int>(), completions[0]["frame"].get<int>());
  EXPECT_EQ(r.Stored("Game.Level"), (std::vector<int>{2}));
  EXPECT_EQ(r.Of("kit", "NimboMax.ShowInterstitial").size(), 1u);
  EXPECT_EQ(r.Payloads("OnLevelLoaded"), (std::vector<nlohmann::json>{1, 2}));
  EXPECT_EQ(r.data["Game"]["Coins"]["value"], 30);
}

// A loss still shows one interstitial, but level 1 is loaded a second time and the coins are never
// stored; the 0 checked at the end comes from the saved game, not from a payment.
TEST_F(EndScreensRun, LoseThenRestartLoadsTheSameLevelAgain) {
  const RunResult r = Play("level1-lose-restart.txt", 1200);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.Payloads("OnLevelEnd"), (std::vector<nlohmann::json>{false}));
  EXPECT_EQ(r.Of("kit", "NimboMax.ShowInterstitial").size(), 1u);
  EXPECT_EQ(r.Payloads("OnLevelStartLoading"), (std::vector<nlohmann::json>{1, 1}));
  EXPECT_EQ(r.Payloads("OnLevelLoaded"), (std::vector<nlohmann::json>{1, 1}));
  EXPECT_TRUE(r.Stored("Game.Coins").empty());
  EXPECT_EQ(r.data["Game"]["Level"]["value"], 1);
  EXPECT_EQ(r.data["Game"]["Coins"]["value"], 0);
}

}  // namespace
