// The sounds of recorded runs of the real game, read from the run's trace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

namespace {

struct SoundTrace {
  std::vector<nlohmann::json> lines;

  std::vector<nlohmann::json> Sounds() const {
    std::vector<nlohmann::json> out;
    for (auto& l : lines)
      if (l["kind"] == "sound") out.push_back(l);
    return out;
  }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> out;
    for (auto& s : Sounds()) ++out[s["name"].get<std::string>()];
    return out;
  }
  /// The frame of the first line of that kind and name (-1: none).
  int FrameOf(const std::string& kind, const std::string& name) const {
    for (auto& l : lines)
      if (l["kind"] == kind && l.value("name", "") == name) return l["frame"];
    return -1;
  }
};

int Runner(const std::string& args) {
  const std::string cmd =
      "timeout -k 5 120 " + std::string(RUNNER_EXE) + " " + args + " >/dev/null 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

SoundTrace Play(const std::string& script, int frames, const std::string& save) {
  const std::string out = save + "/trace.jsonl";
  EXPECT_EQ(Runner("--headless --frames " + std::to_string(frames) +
                   " --input " RUNNER_SOURCE_DIR "/tests/app/scripts/" + script + " --trace " +
                   out + " --save-dir " + save + "/save"),
            0)
      << script;
  SoundTrace r;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(nlohmann::json::parse(line));
  return r;
}

struct SaveDir {
  std::string path = test::MakeTempDir("sound-run");
  ~SaveDir() { std::filesystem::remove_all(path); }
};

TEST(SoundRuns, TheRageRunPlaysItsChainItsRageAndItsMusic) {
  SaveDir dir;
  const SoundTrace r = Play("level1-rage.txt", 1000, dir.path);
  const auto counts = r.Counts();
  EXPECT_EQ(counts.count("Music"), 1u);
  EXPECT_GE(counts.count("RageStart"), 1u);
  EXPECT_GE(counts.count("HazardSmash"), 1u);
  // The music comes in with the first step of the run, not before.
  EXPECT_EQ(r.FrameOf("sound", "Music"), r.FrameOf("event", "StartRun"));
  // Three Water orbs climb the scale, and the Water portal goes on above them.
  std::vector<double> water;
  for (auto& s : r.Sounds())
    if (s["name"] == "Pickup" || s["name"] == "Portal") water.push_back(s["pitch"]);
  ASSERT_GE(water.size(), 4u);
  EXPECT_EQ(std::vector<double>(water.begin(), water.begin() + 4),
            (std::vector<double>{1.0, 1.122, 1.26, 1.335}));
  // Every sound started is one the game has.
  for (auto& s : r.Sounds()) {
    const std::string file =
        std::string(RUNNER_SOURCE_DIR "/assets/sounds/") + s["name"].get<std::string>() + ".wav";
    EXPECT_TRUE(std::filesystem::exists(file)) << s.dump();
  }
  for (auto& l : r.lines)
    EXPECT_FALSE(l["kind"] == "log" && l.dump().find("sound:") != std::string::npos) << l.dump();
}

TEST(SoundRuns, TheDuelPlaysItsPunchesTheWallAndTheCoinsPaid) {
  SaveDir dir;
  const SoundTrace r = Play("level1-win-continue.txt", 1500, dir.path);
  const auto counts = r.Counts();
  EXPECT_EQ(counts.count("Punch") ? counts.at("Punch") : 0, 4);
  EXPECT_EQ(counts.count("WallBreak") ? counts.at("WallBreak") : 0, 1);
  EXPECT_EQ(r.FrameOf("sound", "WallBreak"), r.FrameOf("event", "WallHit"));
  EXPECT_EQ(counts.count("Coins") ? counts.at("Coins") : 0, 1);
  EXPECT_GT(r.FrameOf("sound", "Coins"), r.FrameOf("event", "OnLevelEnd"));
  EXPECT_GE(counts.count("Button") ? counts.at("Button") : 0, 2);  // the start, CONTINUE
}

std::string StoredData(int coins, bool sound) {
  return R"({"Game":{"Level":{"value":1},"Coins":{"value":)" + std::to_string(coins) +
         R"(},"CurrentSkinIndex":{"value":0},"UnlockedSkins":[0],"OpenToUnlockSkins":[1]},)"
         R"("Settings":{"SoundEnabled":{"value":)" +
         (sound ? "true" : "false") + R"(},"VibrationEnabled":{"value":true}}})";
}

TEST(SoundRuns, TheShopsWheelTurnsWithASoundAndSpendingIsNoCoinRing) {
  SaveDir dir;
  ASSERT_EQ(
      Runner("prefs set Data '" + StoredData(900, true) + "' --save-dir " + dir.path + "/save"), 0);
  const SoundTrace r = Play("shop-buy-wear.txt", 200, dir.path);
  const auto counts = r.Counts();
  EXPECT_EQ(counts.count("Wheel") ? counts.at("Wheel") : 0, 1);
  EXPECT_EQ(counts.count("Coins"), 0u);
  EXPECT_EQ(counts.count("Button") ? counts.at("Button") : 0, 4);  // open, buy, wear, close
}

TEST(SoundRuns, StoredOffNoSoundStartsFromLaunchOn) {
  SaveDir dir;
  ASSERT_EQ(
      Runner("prefs set Data '" + StoredData(0, false) + "' --save-dir " + dir.path + "/save"), 0);
  // A whole level: the start, pick-ups, rage, the duel, the wall, the coins paid, presses.
  const SoundTrace r = Play("level1-win-continue.txt", 1500, dir.path);
  EXPECT_GE(r.FrameOf("event", "WallHit"), 0);  // the run did reach the moments that sound
  EXPECT_GE(r.FrameOf("stored", "Game.Coins"), 0);
  EXPECT_TRUE(r.Sounds().empty()) << r.Sounds().front().dump();
}

}  // namespace
