// The bot (`runner --autoplay`) plays as a finger would: the same save plays the
// same game, --frames stops it, and a level it cannot win ends the run with a
// failure. Each level can be lost, as a runner that never steers dies on it.
// (Its win of the twelve levels in a row is AutoPlayCampaignTest.)
//
// Levels 11 and 12 are levels 3 and 4 again: the loop after level 10 starts past
// the boot scene's level offset of 2.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

namespace {

const std::vector<int> kLevels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Runs the game headless with `args`, for at most four minutes.
std::vector<nlohmann::json> PlayRunner(const std::string& args, int& status) {
  const std::string dir = test::MakeTempDir("autoplay");
  const std::string out = dir + "/trace.jsonl";
  const std::string cmd = "timeout -k 5 240 " + std::string(RUNNER_EXE) + " --headless " + args +
                          " --trace " + out + " --save-dir " + dir + "/save >/dev/null 2>" + dir +
                          "/err </dev/null";
  const int raw = std::system(cmd.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::vector<nlohmann::json> lines;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(dir);
  return lines;
}

// The ends of one level (OnLevelEnd payloads while it was loaded).
std::vector<bool> Ends(const std::vector<nlohmann::json>& trace, int level) {
  std::vector<bool> ends;
  int current = 0;
  for (const auto& l : trace) {
    if (l.value("kind", "") != "event") continue;
    const std::string name = l.value("name", "");
    if (name == "OnLevelLoaded") current = l["payload"].get<int>();
    if (name == "OnLevelEnd" && current == level) ends.push_back(l["payload"].get<bool>());
  }
  return ends;
}

TEST(AutoPlay, EveryLevelIsLostByARunnerThatNeverSteers) {
  for (const int level : kLevels) {
    SCOPED_TRACE("level " + std::to_string(level));
    int status = 0;
    const auto trace =
        // The last level to end, the boss of level 5, does so near frame 1400.
        PlayRunner("--frames 1800 --level " + std::to_string(level) +
                       " --input " RUNNER_SOURCE_DIR "/tests/app/scripts/level1-straight.txt",
                   status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Ends(trace, level), (std::vector<bool>{false}));
  }
}

TEST(AutoPlay, TheSameSavePlaysTheSameGame) {
  int first = 0, second = 0;
  const auto a = PlayRunner("--autoplay --until 1", first);
  const auto b = PlayRunner("--autoplay --until 1", second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Ends(a, 1), (std::vector<bool>{true}));
}

TEST(AutoPlay, FramesStopTheBotWhereTheyEnd) {
  int status = 0;
  const auto trace = PlayRunner("--autoplay --until 3 --frames 600", status);
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(trace.empty());
  EXPECT_LE(trace.back()["frame"].get<int>(), 600);  // the quit comes after the last frame
  EXPECT_TRUE(Ends(trace, 1).empty());
}

}  // namespace

namespace {

// The game's assets with level 4 replaced by a scene of one empty object: every
// other file is a link to the real one.
std::string AssetsWithAnEmptyLevelFour() {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(RUNNER_SOURCE_DIR) / "assets";
  const fs::path dir = test::MakeTempDir("autoplay-assets");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
  fs::create_directory(dir / "scenes");
  for (const auto& entry : fs::directory_iterator(real / "scenes"))
    if (entry.path().filename() != "Level04.json")
      fs::create_symlink(entry.path(), dir / "scenes" / entry.path().filename());
  std::ofstream(dir / "scenes" / "Level04.json") << R"({"objects": [{"name": "Level 4"}]})";
  return dir.string();
}

TEST(AutoPlay, ALevelTheBotCannotWinEndsTheRunWithAFailure) {
  // A level without a runner: the bot gives up at its safety limit.
  const std::string assets = AssetsWithAnEmptyLevelFour();
  int status = 0;
  const auto trace = PlayRunner("--assets " + assets + " --level 4 --autoplay --until 4", status);
  std::filesystem::remove_all(assets);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Ends(trace, 4).empty());
}

}  // namespace
