// The menus played through the runner executable with recorded finger scripts
// on the real buttons: the settings switch that survives a relaunch and
// silences every haptic pulse, the skin shop's purchase and choice, and the
// testers' console. Checked on the trace and on the store.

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

constexpr const char* kScripts = RUNNER_SOURCE_DIR "/tests/app/scripts/";

class MenusRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = test::MakeTempDir("menus-run"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// Runs the runner (stopped after 90 s), returns its standard output.
  std::string Run(const std::string& args, int* status = nullptr) {
    const std::string out = dir_ + "/out.txt";
    const std::string cmd = "timeout -k 5 90 " + std::string(RUNNER_EXE) + " " + args + " >" + out +
                            " 2>" + dir_ + "/err.txt </dev/null";
    const int raw = std::system(cmd.c_str());
    const int code = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status) *status = code;
    EXPECT_EQ(code, 0) << args;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  /// A headless run of `frames` with a finger script (or none), its trace.
  std::vector<nlohmann::json> Play(const std::string& save, int frames,
                                   const std::string& script = "", const std::string& extra = "") {
    std::string args = "--headless --frames " + std::to_string(frames) + " --trace - --save-dir " +
                       save + " " + extra;
    if (!script.empty()) args += " --input " + std::string(kScripts) + script;
    std::vector<nlohmann::json> trace;
    std::istringstream lines(Run(args));
    for (std::string line; std::getline(lines, line);) trace.push_back(nlohmann::json::parse(line));
    return trace;
  }
  /// The stored data set, read back with `runner prefs`.
  nlohmann::json Stored(const std::string& save) {
    return nlohmann::json::parse(Run("prefs get Data --save-dir " + save));
  }
  static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& trace,
                                        const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (auto& j : trace)
      if (j["kind"] == kind) out.push_back(j);
    return out;
  }
  static std::vector<std::string> Clicks(const std::vector<nlohmann::json>& trace) {
    std::vector<std::string> out;
    for (auto& j : Of(trace, "ui"))
      if (j["event"] == "click") out.push_back(j["object"]);
    return out;
  }
  static int Count(const std::vector<nlohmann::json>& trace, const std::string& event) {
    int n = 0;
    for (auto& j : Of(trace, "event")) n += j["name"] == event;
    return n;
  }

  std::string dir_;
};

TEST_F(MenusRun, VibrationSwitchedOffStaysOffAfterARelaunchAndNoPulsePlays) {
  const std::string save = dir_ + "/save";
  auto first = Play(save, 150, "settings-vibration-off.txt");
  EXPECT_EQ(Clicks(first), (std::vector<std::string>{"Gear", "Vibration", "Gear"}));
  bool storedOff = false;
  for (auto& j : Of(first, "stored"))
    storedOff |= j["name"] == "Settings.VibrationEnabled" && j["value"] == false;
  EXPECT_TRUE(storedOff);
  EXPECT_EQ(Stored(save)["Settings"]["VibrationEnabled"]["value"], false);
  EXPECT_EQ(Stored(save)["Settings"]["SoundEnabled"]["value"], true);

  // The relaunch plays the recorded rage run, which picks up three Water orbs.
  auto second = Play(save, 400, "level1-rage.txt", "--level 1");
  const auto pulses = Of(second, "haptic");
  ASSERT_GE(pulses.size(), 3u) << "the run picks power-ups up";
  for (auto& p : pulses) EXPECT_EQ(p["enabled"], false) << p;
  EXPECT_EQ(Stored(save)["Settings"]["VibrationEnabled"]["value"], false);

  // The same run on a fresh install does pulse.
  auto fresh = Play(dir_ + "/fresh", 400, "level1-rage.txt", "--level 1");
  const auto freshPulses = Of(fresh, "haptic");
  ASSERT_EQ(freshPulses.size(), pulses.size());
  for (auto& p : freshPulses) EXPECT_EQ(p["enabled"], true) << p;
}

TEST_F(MenusRun, ASkinBoughtAndWornInTheShopIsStillWornAfterARelaunch) {
  const std::string save = dir_ + "/save";
  Run(R"(prefs set Data '{"Game":{"Coins":{"value":300}}}' --save-dir )" + save);
  auto first = Play(save, 220, "shop-buy-wear.txt");
  EXPECT_EQ(Clicks(first), (std::vector<std::string>{"Shop Button", "Buy", "Select", "Close"}));
  std::vector<std::string> stored;
  for (auto& j : Of(first, "stored"))
    stored.push_back(j["name"].get<std::string>() + "=" + j["value"].dump());
  EXPECT_EQ(stored, (std::vector<std::string>{"Game.Coins=50", "Game.CurrentSkinIndex=1"}));
  EXPECT_EQ(Count(first, "OnSkinChanged"), 1);
  // The game stood still while the shop was open, and runs again after it.
  double openedAt = -1, closedAt = -1;
  for (auto& j : Of(first, "ui")) {
    if (j["object"] == "Shop Button" && j["event"] == "click") openedAt = j["time"];
    if (j["object"] == "Close" && j["event"] == "click") closedAt = j["time"];
  }
  EXPECT_EQ(openedAt, closedAt) << "time scale 0 while the shop is open";
  EXPECT_GT(first.back()["time"].get<double>(), closedAt + 0.5) << "time scale 1 after it";
  nlohmann::json data = Stored(save);
  EXPECT_EQ(data["Game"]["Coins"]["value"], 50);
  EXPECT_EQ(data["Game"]["UnlockedSkins"], nlohmann::json::parse("[0,1]"));
  EXPECT_EQ(data["Game"]["CurrentSkinIndex"]["value"], 1);

  // Relaunched, the runner puts skin 1 on as the level loads.
  auto second = Play(save, 60);
  EXPECT_EQ(Count(second, "OnSkinChanged"), 1);
  EXPECT_TRUE(Of(second, "stored").empty()) << "nothing to repair";
  EXPECT_EQ(Stored(save)["Game"]["CurrentSkinIndex"]["value"], 1);
}

TEST_F(MenusRun, TheQAConsoleJumpsToTheTypedLevel) {
  const std::string save = dir_ + "/save";
  auto trace = Play(save, 150, "qa-level-7.txt");
  EXPECT_EQ(Clicks(trace), (std::vector<std::string>{"QA Button", "Digit 7", "Load"}));
  std::vector<int> loads;
  for (auto& j : Of(trace, "event"))
    if (j["name"] == "OnLevelLoaded") loads.push_back(j["payload"]);
  EXPECT_EQ(loads, (std::vector<int>{1, 7}));
  EXPECT_EQ(Stored(save)["Game"]["Level"]["value"], 7);
}

}  // namespace
