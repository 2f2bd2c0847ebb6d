// The campaign as a player meets it: from a fresh save the bot plays levels 1
// to 12 in one run through the real loop (11 and 12 come round again after
// level 10), and the trace tells each level's story: won once and never lost,
// its reward paid as the win screen promises, then the next level loaded.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"

namespace {

constexpr int kLastLevel = 12;
constexpr int kCoinsPerLevel = 15;

struct Level {
  std::vector<bool> ends;   // OnLevelEnd payloads while it was loaded
  double multiplier = 1.0;  // the platform segment the beaten enemy was last over
  bool wallHit = false;
  int coinsBefore = -1, coinsAfter = -1;  // stored coins when it loaded, after its win
  int next = 0;                           // the level loaded after it
};

TEST(AutoPlayCampaign, TheBotWinsLevelsOneToTwelveInARowFromAFreshSave) {
  const std::string dir = test::MakeTempDir("autoplay-campaign");
  const std::string trace = dir + "/trace.jsonl";
  const std::string cmd = "timeout -k 5 840 " + std::string(RUNNER_EXE) +
                          " --headless --autoplay --until " + std::to_string(kLastLevel) +
                          " --trace " + trace + " --save-dir " + dir + "/save >/dev/null 2>" + dir +
                          "/err </dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  std::ifstream errIn(dir + "/err");
  const std::string err((std::istreambuf_iterator<char>(errIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;

  std::vector<Level> levels(kLastLevel + 2);
  std::vector<int> loaded;
  int current = 0, coins = 0;
  std::ifstream in(trace);
  for (std::string text; std::getline(in, text);) {
    const auto line = nlohmann::json::parse(text);
    const std::string kind = line.value("kind", ""), name = line.value("name", "");
    const bool inLevel = current >= 1 && current <= kLastLevel;
    if (kind == "stored" && name == "Game.Coins") {
      coins = line["value"].get<int>();
      if (inLevel && !levels[current].ends.empty() && levels[current].coinsAfter < 0)
        levels[current].coinsAfter = coins;
    } else if (kind == "moment" && inLevel && levels[current].ends.empty()) {
      if (name == "Multiplier" && !levels[current].wallHit)
        levels[current].multiplier = line["multiplier"].get<double>();
      if (name == "EnemyHitWall") levels[current].wallHit = true;
    } else if (kind == "event" && name == "OnLevelLoaded") {
      const int level = line["payload"].get<int>();
      loaded.push_back(level);
      if (inLevel && levels[current].next == 0) levels[current].next = level;
      current = level;
      if (current >= 1 && current <= kLastLevel && levels[current].coinsBefore < 0)
        levels[current].coinsBefore = coins;
    } else if (kind == "event" && name == "OnLevelEnd" && inLevel) {
      levels[current].ends.push_back(line["payload"].get<bool>());
    }
  }

  // Each level comes once, in order, from 1 to the one after the last.
  std::vector<int> expected;
  for (int level = 1; level <= kLastLevel + 1; ++level) expected.push_back(level);
  EXPECT_EQ(loaded, expected);
  for (int level = 1; level <= kLastLevel; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Level& l = levels[level];
    if (l.coinsBefore < 0) {
      ADD_FAILURE() << "never loaded";
      continue;
    }
    EXPECT_EQ(l.ends, std::vector<bool>{true});
    // CONTINUE pays 15 coins per level number times the multiplier, rounded up.
    const long hundredths = std::lround(l.multiplier * 100.0);
    const int reward = static_cast<int>((kCoinsPerLevel * level * hundredths + 99) / 100);
    EXPECT_EQ(l.coinsAfter - l.coinsBefore, reward) << "multiplier " << l.multiplier;
    EXPECT_EQ(l.next, level + 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
