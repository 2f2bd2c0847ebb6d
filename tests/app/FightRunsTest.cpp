// Every level ends: the duel and the boss fight played through the real input
// path by recorded fingers (tests/app/scripts/), checked on the run's trace.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Starts the game executable as a child process, headless, and judges the fight by the trace it
// leaves behind, one JSON object per line. The scripted tests go through Play, which runs a
// recorded input file for a fixed number of frames and returns the parsed trace. The parameterised
// boss test builds its own command, because it uses autoplay and stops by level instead of by
// frame count. Assertions then count named entries or compare their frame numbers, so they depend
// on the names and kinds the game writes.
struct Trace {
  std::vector<nlohmann::json> lines;

  /// Frames of the moments or game events called `name`.
  std::vector<int> Frames(const std::string& name) const {
    // Frames come back in file order, and an entry that occurs twice in one frame is listed twice.
    // A line without a name counts as "", while a line whose name matches must have a kind, since
    // a const lookup cannot add a missing key.
    std::vector<int> out;
    for (auto& l : lines)
      if (l.value("name", "") == name && (l["kind"] == "moment" || l["kind"] == "event"))
        out.push_back(l["frame"].get<int>());
    return out;
  }
  int Count(const std::string& name) const { return static_cast<int>(Frames(name).size()); }
  // Keeps each payload, not just a count, so comparing with {true} checks both that the level was
  // won and that it ended exactly once.
  std::vector<bool> LevelEnds() const {
    std::vector<bool> out;
    for (auto& l : lines)
      if (l["kind"] == "event" && l.value("name", "") == "OnLevelEnd")
        out.push_back(l["payload"].get<bool>());
    return out;
  }
};

Trace Play(const std::string& script, int level, int frames) {
  const std::string dir = test::MakeTempDir("fight-run");
  const std::string out = dir + "/trace.jsonl";
  // RUNNER_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile time.
  // A hung game gets a termination signal after 90 seconds and is killed 5 seconds later.
  const std::string cmd = "timeout -k 5 90 " + std::string(RUNNER_EXE) + " --headless --frames " +
                          std::to_string(frames) + " --level " + std::to_string(level) +
                          " --input " RUNNER_SOURCE_DIR "/tests/app/scripts/" + script +
                          " --trace " + out + " --save-dir " + dir +
                          "/save >/dev/null 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  // A timeout also gives a non-zero status and fails here. The check does not stop the function,
  // so the trace is still read and the folder removed.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << script << ": status " << raw;
  Trace t;
  std::ifstream lines(out);
  for (std::string line; std::getline(lines, line);) t.lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(dir);
  return t;
}

TEST(FightRuns, AnOrdinaryLevelWonByTapping) {
  const Trace t = Play("level1-duel-win.txt", 1, 1400);
  EXPECT_EQ(t.Count("OnStartFight"), 1);
  EXPECT_EQ(t.Count("FinaleStart"), 1);
  EXPECT_EQ(t.Count("FinaleStop"), 1);
  EXPECT_EQ(t.Count("DuelPunch"), 4);
  EXPECT_EQ(t.Count("EnemyTakesBlow"), 4);
  EXPECT_EQ(t.Count("RunnerTakesBlow"), 0);
  EXPECT_EQ(t.Count("DuelWon"), 1);
  EXPECT_EQ(t.Count("EnemyKnockedOut"), 1);  // by the punch; the dragon comes too late to matter
  EXPECT_GE(t.Count("Multiplier"), 1);
  EXPECT_EQ(t.Count("WallBroken"), 1);
  // Stops the test unless there is exactly one hit, because its frame is indexed below.
  ASSERT_EQ(t.Frames("WallHit").size(), 1u);
  EXPECT_EQ(t.LevelEnds(), (std::vector<bool>{true}));
  // The fight's end stops the finale one frame later; the level is won 1.5 s after the wall.
  EXPECT_EQ(t.Frames("FinaleStop")[0], t.Frames("OnFinishFight")[0] + 1);
  // At 60 frames a second 1.5 s is 90 frames: a wall hit in frame 1000 means a level end in frame
  // 1090.
  EXPECT_EQ(t.Frames("OnLevelEnd")[0], t.Frames("WallHit")[0] + 90);
}

TEST(FightRuns, AnOrdinaryLevelLostByNotTapping) {
  const Trace t = Play("level1-rage.txt", 1, 2000);
  EXPECT_EQ(t.Count("FinaleStart"), 1);
  EXPECT_EQ(t.Count("DuelPunch"), 0);
  EXPECT_EQ(t.Count("DuelEnemyStrikes"), 4);
  EXPECT_EQ(t.Count("RunnerTakesBlow"), 4);
  EXPECT_EQ(t.Count("DuelLost"), 1);
  EXPECT_EQ(t.Count("FinaleStop"), 1);
  EXPECT_EQ(t.Count("WallHit"), 0);
  EXPECT_EQ(t.Count("Death"), 1);
  EXPECT_EQ(t.LevelEnds(), (std::vector<bool>{false}));
  // Two seconds at 60 frames a second, counted from the death.
  EXPECT_EQ(t.Frames("OnLevelEnd")[0], t.Frames("Death")[0] + 120);
}

TEST(FightRuns, ABossLevelWonBySwipingAndTapping) {
  const Trace t = Play("level5-boss-win.txt", 5, 1400);
  EXPECT_EQ(t.Count("FinaleStart"), 0);  // no finale on a boss level
  EXPECT_EQ(t.Count("Leap"), 3);
  EXPECT_EQ(t.Count("Evaded"), 3);
  EXPECT_EQ(t.Count("EvadeMissed"), 0);
  EXPECT_EQ(t.Count("RunnerTakesBlow"), 0);
  EXPECT_GE(t.Count("BossConfused"), 1);
  EXPECT_GE(t.Count("EnemyTakesBlow"), 8);
  EXPECT_EQ(t.Count("BossFightWon"), 1);
  EXPECT_EQ(t.Count("OnFinishFight"), 1);
  EXPECT_EQ(t.Count("Death"), 0);
  EXPECT_EQ(t.LevelEnds(), (std::vector<bool>{true}));  // from the boss's stun, once
  EXPECT_GT(t.Frames("OnLevelEnd")[0], t.Frames("BossFightWon")[0]);
}

// Each boss level's own fight: the bot plays it, and the trace shows how many
// leaps its boss takes before it is dazed.
struct BossLevelCase {
  const char* what;
  int level;
  // Evaded leaps up to and including the frame of the first daze.
  int leapsBeforeDazed;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's text.
void PrintTo(const BossLevelCase& c, std::ostream* os) {
  *os << c.what;
}

const BossLevelCase kBossLevels[] = {
    {"the warlord of level 5", 5, 3},
    {"the storm titan of level 10, harder", 10, 5},
};

class BossLevelFight : public ::testing::TestWithParam<BossLevelCase> {};

TEST_P(BossLevelFight, TakesItsOwnNumberOfLeapsBeforeTheBossIsDazed) {
  const BossLevelCase c = GetParam();
  const std::string dir = test::MakeTempDir("boss-level");
  const std::string out = dir + "/trace.jsonl";
  const std::string cmd = "timeout -k 5 120 " + std::string(RUNNER_EXE) +
                          " --headless --autoplay --level " + std::to_string(c.level) +
                          " --until " + std::to_string(c.level) + " --trace " + out +
                          " --save-dir " + dir + "/save >/dev/null 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "status " << raw;
  Trace t;
  std::ifstream lines(out);
  for (std::string line; std::getline(lines, line);) t.lines.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(dir);

  const std::vector<int> dazed = t.Frames("BossConfused");
  // An empty list must stop the test before dazed[0] is read.
  ASSERT_FALSE(dazed.empty());
  int leaps = 0;
  // Leaps after the first daze don't count, but one in the same frame does: evasions at 100, 200,
  // 300 and 400 with a daze at 300 give 3.
  for (int f : t.Frames("Evaded")) leaps += f <= dazed[0] ? 1 : 0;
  EXPECT_EQ(leaps, c.leapsBeforeDazed);
  EXPECT_EQ(t.Count("RunnerTakesBlow"), 0);
  EXPECT_EQ(t.Count("BossFightWon"), 1);
  EXPECT_EQ(t.LevelEnds(), (std::vector<bool>{true}));
}

INSTANTIATE_TEST_SUITE_P(FightRuns, BossLevelFight, ::testing::ValuesIn(kBossLevels),
                         test::PrintedName());

TEST(FightRuns, ABossLevelLostByNotSwiping) {
  const Trace t = Play("level5-boss-lose.txt", 5, 1500);
  EXPECT_EQ(t.Count("Leap"), 0);
  EXPECT_EQ(t.Count("Evaded"), 0);
  // Misses have only a lower bound, while the blows that land are counted exactly.
  EXPECT_GE(t.Count("EvadeMissed"), 8);
  EXPECT_EQ(t.Count("RunnerTakesBlow"), 8);  // eight blows of 0.12 leave one blow's worth
  EXPECT_EQ(t.Count("BossFightLost"), 1);
  EXPECT_EQ(t.Count("Death"), 1);
  EXPECT_EQ(t.LevelEnds(), (std::vector<bool>{false}));
}

}  // namespace
