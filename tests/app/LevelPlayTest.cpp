// Recorded finger scripts play level 1 through the real input path.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "tests/support/GameRun.h"

namespace {

/// One of the recorded finger scripts next to this test.
std::vector<eng::ScriptedPointer> Script(const std::string& name) {
  return eng::ReadInputScript(std::string(RUNNER_SOURCE_DIR) + "/tests/app/scripts/" + name);
}

/// The game's events as "Name(payload)", in order, without the colour changes.
std::vector<std::string> Timeline(const test::GameRun& run) {
  std::vector<std::string> out = run.Events();
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](const std::string& e) { return e.rfind("OnStyleChoose", 0) == 0; }),
            out.end());
  return out;
}

int FrameOf(const std::vector<nlohmann::json>& lines, const std::string& name) {
  for (auto& l : lines)
    if (l["name"] == name) return l["frame"];
  return -1;
}

TEST(LevelPlay, ChainingWaterIntoItsPortalRagesThroughAHazardToTheFinishGate) {
  test::GameRun run;
  // Three Water orbs down the middle fill the rage meter to 0.6; a drag to the
  // right takes the Water portal (+0.5), which starts the rage. Back to the
  // middle for the hazards, which the raging runner smashes.
  run.engine().input.SetScript(Script("level1-rage.txt"));
  run.Frames(760);

  const std::vector<std::string> timeline = Timeline(run);
  const auto run0 = std::find(timeline.begin(), timeline.end(), "StartRun");
  ASSERT_GE(std::distance(run0, timeline.end()), 5);
  const std::vector<std::string> start(run0, run0 + 5);
  EXPECT_EQ(start, (std::vector<std::string>{
                       "StartRun", "OnPowerupPickup(\"Water\")", "OnPowerupPickup(\"Water\")",
                       "OnPowerupPickup(\"Water\")", "OnPortalPickup(\"Water\")"}));
  EXPECT_EQ(std::count(timeline.begin(), timeline.end(), "OnStartFight"), 1);
  EXPECT_EQ(std::count_if(timeline.begin(), timeline.end(),
                          [](const std::string& e) { return e.rfind("OnLevelEnd", 0) == 0; }),
            0);

  const auto moments = run.Trace("moment");
  const int rage = FrameOf(moments, "RageStart"), smashed = FrameOf(moments, "HazardSmashed");
  const int fight = FrameOf(run.Trace("event"), "OnStartFight");
  EXPECT_EQ(rage, FrameOf(run.Trace("event"), "OnPortalPickup"));  // the portal starts it
  EXPECT_GT(smashed, rage);
  EXPECT_GT(fight, smashed);
  EXPECT_EQ(FrameOf(moments, "RageEnd"), rage + 300);  // five seconds
  EXPECT_EQ(FrameOf(moments, "Death"), -1);
}

TEST(LevelPlay, RunningStraightCollectsTheRunAndDiesAtTheBlade) {
  test::GameRun run;
  run.engine().input.SetScript(Script("level1-straight.txt"));
  run.Frames(1100);

  std::vector<std::string> events;
  for (auto& e : run.Events())
    if (e.rfind("OnLevel", 0) != 0 && e != "OnInitComplite" && e.rfind("OnStyleChoose", 0) != 0)
      events.push_back(e);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "StartRun", "OnPowerupPickup(\"Water\")", "OnPowerupPickup(\"Water\")",
                        "OnPowerupPickup(\"Water\")", "OnPortalPickup(\"Fire\")", "AttackOnRun"}));
  auto moments = run.Trace("moment");
  ASSERT_EQ(moments.size(), 1u);
  EXPECT_EQ(moments[0]["name"], "Death");
  // The level is lost two seconds after the death, once.
  int ends = 0;
  for (auto& e : run.Trace("event"))
    if (e["name"] == "OnLevelEnd") {
      ++ends;
      EXPECT_EQ(e["payload"], false);
      EXPECT_EQ(e["frame"].get<int>(), moments[0]["frame"].get<int>() + 120);
    }
  EXPECT_EQ(ends, 1);
}

}  // namespace
