// A scripted finger plays level 1 through the real input path.

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "tests/support/GameRun.h"

namespace {

TEST(LevelPlay, RunningStraightCollectsTheRunAndDiesAtTheBlade) {
  test::GameRun run;
  // A tap on the start button, then no steering at all.
  run.engine().input.SetScript(eng::ParseInputScript("20 down 360 700\n22 up 360 700\n", "tap"));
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
