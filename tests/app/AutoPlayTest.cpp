// The bot (`runner --autoplay`) proves the levels playable: from a fresh save it
// wins them one after the other, each paid and followed by the next; and each
// level can be lost, as a runner that never steers dies on it.
//
// The table lists levels 1 to 12 (11 and 12 are levels 3 and 4 again: the loop
// after level 10 starts past the boot scene's level offset of 2). A level still
// a placeholder scene, with no runner or track, is marked `real = false` and
// reported as not played yet (not silently passed). Marking a level real puts it
// in both tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

namespace {

struct Level {
  int number;
  bool real;  // false: a placeholder scene today, nothing to play
};

const std::vector<Level> kLevels = {
    {1, true}, {2, true}, {3, true}, {4, true},  {5, true},  {6, true},
    {7, true}, {8, true}, {9, true}, {10, true}, {11, true}, {12, true},
};

// Runs the game headless with `args`; `seconds` bounds the run (the sanitizer
// builds play some 30000 frames of the twelve levels in a few minutes).
std::vector<nlohmann::json> PlayRunner(const std::string& args, int& status, int seconds = 240) {
  const std::string dir = test::MakeTempDir("autoplay");
  const std::string out = dir + "/trace.jsonl";
  const std::string cmd = "timeout -k 5 " + std::to_string(seconds) + " " +
                          std::string(RUNNER_EXE) + " --headless " + args + " --trace " + out +
                          " --save-dir " + dir + "/save >/dev/null 2>" + dir + "/err </dev/null";
  const int raw = std::system(cmd.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::vector<nlohmann::json> lines;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(dir);
  return lines;
}

// What the trace says of one level: its ends, the coins stored after its win,
// and the level loaded after it.
struct LevelStory {
  std::vector<bool> ends;
  int coinsBefore = -1, coinsAfterWin = -1;
  int nextLoaded = 0;
};

LevelStory Story(const std::vector<nlohmann::json>& trace, int level) {
  LevelStory s;
  int current = 0, coins = 0;
  bool won = false;
  for (const auto& l : trace) {
    const std::string kind = l.value("kind", "");
    const std::string name = l.value("name", "");
    if (kind == "stored" && name == "Game.Coins") {
      coins = l["value"].get<int>();
      if (current == level && won && s.coinsAfterWin < 0) s.coinsAfterWin = coins;
    }
    if (kind != "event") continue;
    if (name == "OnLevelLoaded") {
      const int loaded = l["payload"].get<int>();
      if (current == level && won && s.nextLoaded == 0) s.nextLoaded = loaded;
      if (loaded == level && s.coinsBefore < 0) s.coinsBefore = coins;
      current = loaded;
    }
    if (name == "OnLevelEnd" && current == level) {
      s.ends.push_back(l["payload"].get<bool>());
      if (s.ends.back()) won = true;
    }
  }
  return s;
}

TEST(AutoPlay, TheBotWinsEveryRealLevelFromAFreshSave) {
  // Runs of consecutive real levels, each from a fresh save.
  std::size_t i = 0;
  while (i < kLevels.size()) {
    if (!kLevels[i].real) {
      std::cout << "level " << kLevels[i].number << ": a placeholder scene, not played yet\n";
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < kLevels.size() && kLevels[last + 1].real) ++last;
    const int from = kLevels[i].number, to = kLevels[last].number;
    SCOPED_TRACE("levels " + std::to_string(from) + " to " + std::to_string(to));
    int status = 0;
    const auto trace =
        PlayRunner((from > 1 ? "--level " + std::to_string(from) + " " : std::string()) +
                       "--autoplay --until " + std::to_string(to),
                   status, 840);
    EXPECT_EQ(status, 0);
    for (std::size_t k = i; k <= last; ++k) {
      const int level = kLevels[k].number;
      SCOPED_TRACE("level " + std::to_string(level));
      const LevelStory s = Story(trace, level);
      // Won once, and (the bot playing well) never lost on the way.
      EXPECT_EQ(s.ends, (std::vector<bool>{true}));
      // The reward is in the store before the next level comes.
      EXPECT_GT(s.coinsAfterWin, s.coinsBefore);
      EXPECT_EQ(s.nextLoaded, level + 1);
    }
    i = last + 1;
  }
}

TEST(AutoPlay, EveryRealLevelIsLostByARunnerThatNeverSteers) {
  for (const Level& l : kLevels) {
    if (!l.real) {
      std::cout << "level " << l.number << ": a placeholder scene, not played yet\n";
      continue;
    }
    SCOPED_TRACE("level " + std::to_string(l.number));
    int status = 0;
    const auto trace =
        // The last level to end, the boss of level 5, does so near frame 1400.
        PlayRunner("--frames 1800 --level " + std::to_string(l.number) +
                       " --input " RUNNER_SOURCE_DIR "/tests/app/scripts/level1-straight.txt",
                   status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Story(trace, l.number).ends, (std::vector<bool>{false}));
  }
}

TEST(AutoPlay, TheSameSavePlaysTheSameGame) {
  int first = 0, second = 0;
  const auto a = PlayRunner("--autoplay --until 1", first);
  const auto b = PlayRunner("--autoplay --until 1", second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(Story(a, 1).ends, (std::vector<bool>{true}));
}

TEST(AutoPlay, FramesStopTheBotWhereTheyEnd) {
  int status = 0;
  const auto trace = PlayRunner("--autoplay --until 3 --frames 600", status);
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(trace.empty());
  EXPECT_LE(trace.back()["frame"].get<int>(), 600);  // the quit comes after the last frame
  EXPECT_TRUE(Story(trace, 1).ends.empty());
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
  EXPECT_TRUE(Story(trace, 4).ends.empty());
}

}  // namespace
