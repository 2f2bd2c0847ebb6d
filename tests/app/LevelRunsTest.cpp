// Levels 2 and 3 played by a scripted finger through the real input path: what
// a runner that never steers meets first, and a steered route that rages
// through the gauntlet and reaches the finish gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/SceneFile.h"
#include "persistence/SLS.h"
#include "player/Player.h"
#include "tests/support/GameRun.h"
#include "track/FinishTrigger.h"

namespace {

struct Waypoint {
  int frame;  // from this frame on...
  float x;    // ...drag until the runner stands here (world units)
};

// A tap on the start button, then the finger held down and dragged so that the
// runner moves to each waypoint in turn. Steering moves 0.1 world units per
// pixel of drag; 4 pixels a frame is a brisk but ordinary swipe.
std::string Route(const std::vector<Waypoint>& route) {
  std::string s = "20 down 360 700\n22 up 360 700\n30 down 360 700\n";
  int px = 360;
  int frame = 31;
  for (const Waypoint& w : route) {
    frame = std::max(frame, w.frame);
    const int target = 360 + static_cast<int>(std::lround(w.x * 10.0f));
    while (px != target) {
      px += std::clamp(target - px, -4, 4);
      s += std::to_string(frame++) + " move " + std::to_string(px) + " 700\n";
    }
  }
  return s;
}

// The run's pick-ups, portals and finish as "Powerup Rock", "Portal Snake",
// "Finish", with the moments (rage, smash, death) in between, in order.
std::vector<std::string> Story(test::GameRun& run) {
  // Events and moments share one trace, in the order they happened.
  std::vector<std::string> out;
  for (auto& line : run.engine().trace.lines()) {
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == "moment") {
      std::string m = j["name"];
      if (j.contains("power")) m += " " + j["power"].get<std::string>();
      out.push_back(m);
    } else if (j["kind"] == "event") {
      const std::string name = j["name"];
      if (name == "OnPowerupPickup") out.push_back("Powerup " + j["payload"].get<std::string>());
      if (name == "OnPortalPickup") out.push_back("Portal " + j["payload"].get<std::string>());
      if (name == "OnStartFight") out.push_back("Finish");
    }
  }
  return out;
}

// Boots the game at `level` with the finger `script`, until the scene is in.
void StartAt(test::GameRun& run, int level, const std::string& script) {
  SLS::Data().Game.Level.SetValue(level);
  run.engine().input.SetScript(eng::ParseInputScript(script, "route"));
  ASSERT_TRUE(run.RunUntilLevelLoaded(1));
}

TEST(LevelRuns, LevelsTwoAndThreeLoadWithARunnerAimedAtTheirFinish) {
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    const std::string file = "scenes/Level0" + std::to_string(level) + ".json";
    test::GameRun run;
    EXPECT_EQ(eng::CheckAssetFile(run.engine().config().assetsDir, file), "");
    StartAt(run, level, "");
    std::string loaded;
    for (auto& s : run.Trace("scene"))
      if (s["op"] == "loaded" && s["buildIndex"] == level) loaded = s["name"];
    EXPECT_EQ(loaded, "Level0" + std::to_string(level));

    std::vector<Player*> players = run.engine().FindObjectsOfType<Player>();
    ASSERT_EQ(players.size(), 1u);
    ASSERT_TRUE(players[0]->finishTrigger);
    // A real run lies between the runner and its finish, longer than level 1's.
    const float track =
        players[0]->finishTrigger->transform().position().z - players[0]->transform().position().z;
    EXPECT_GT(track, 160.0f);
  }
}

struct RunCase {
  int level;
  std::vector<Waypoint> route;  // empty: tap and never steer
  std::vector<std::string> story;
};

TEST(LevelRuns, ScriptedRunsMeetTheLevelAsDesigned) {
  const std::vector<RunCase> cases = {
      // Straight on: the rock warm-up, the middle (snake) portal drains it, and
      // the blade standing in the middle of the slalom ends the run.
      {2, {}, {"Powerup Rock", "Powerup Rock", "Powerup Rock", "Portal Snake", "Death"}},
      // Straight on: the clouds, then the blade standing in the middle.
      {3, {}, {"Powerup Cloud", "Powerup Cloud", "Powerup Cloud", "Death"}},
      // Keep the rock: right into the rock portal fills the rage meter, the
      // runner smashes the saw and the slalom, and after the rage it dodges the
      // pendulum and the last blade on the right edge.
      {2,
       {{240, 2.7f}},
       {"Powerup Rock", "Powerup Rock", "Powerup Rock", "Portal Rock", "RageStart Rock",
        "Powerup Rock", "Powerup Rock", "HazardSmashed", "HazardSmashed", "Powerup Snake",
        "Powerup Snake", "Powerup Snake", "Portal Wind", "RageEnd", "Finish", "FinaleStart",
        // Nobody taps: the enemy past the gate strikes at the end of each exchange.
        "DuelStart", "DuelEnemyStrikes", "RunnerTakesBlow", "DuelEnemyStrikes", "RunnerTakesBlow"}},
      // Round the blade in the middle, slip between the note and heart lines and through the
      // saw, take the heart portal (the cloud bar survives it), follow the cloud line on the
      // left into the cloud portal on the right: the rage smashes what stands in its way and
      // collects the last cloud line.
      {3,
       {{215, -1.8f}, {300, 0.0f}, {560, 1.6f}, {700, -2.2f}, {900, 2.7f}, {1000, 0.0f}},
       {"Powerup Cloud", "Powerup Cloud", "Powerup Cloud", "Portal Heart", "Powerup Cloud",
        "Powerup Cloud", "Powerup Cloud", "Powerup Cloud", "Portal Cloud", "RageStart Cloud",
        "HazardSmashed", "HazardSmashed", "Powerup Cloud", "Powerup Cloud", "Powerup Cloud",
        "RageEnd", "Finish", "FinaleStart", "DuelStart"}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.route.empty() ? " straight" : " steered"));
    test::GameRun run;
    StartAt(run, c.level, c.route.empty() ? "20 down 360 700\n22 up 360 700\n" : Route(c.route));
    run.Frames(1600);
    EXPECT_EQ(Story(run), c.story);
    // A run that reaches the gate has not died on the way, and raised the fight once.
    int fights = 0;
    for (auto& e : run.Events()) fights += e == "OnStartFight";
    const bool finished = std::find(c.story.begin(), c.story.end(), "Finish") != c.story.end();
    EXPECT_EQ(fights, finished ? 1 : 0);
  }
}

}  // namespace
