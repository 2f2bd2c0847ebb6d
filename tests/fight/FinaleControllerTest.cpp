// The finale: taps build the hit power, game time drains it, and the fight's
// end freezes it into TotalPower.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/FinaleController.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"

namespace {

struct DrainCase {
  const char* what;
  float start;     // hit power when the taps begin
  int frames;      // frames played
  int tapEvery;    // a tap in every this many frames, from the first (0: none)
  int tapsAtMost;  // stop tapping after this many taps
  float expected;  // hit power after the last frame
};
void PrintTo(const DrainCase& c, std::ostream* os) {
  *os << c.what;
}

// One tap adds 0.15 and a frame of 1/60 s drains 0.005, after the tap.
const DrainCase kDrainCases[] = {
    {"no taps keep it at 0", 0.0f, 60, 0, 0, 0.0f},
    {"one tap is counted before the frame's drain", 0.0f, 1, 1, 1, 0.145f},
    {"six quick taps stay under the cap", 0.0f, 6, 1, 6, 0.87f},
    {"seven quick taps reach the cap of 1", 0.0f, 7, 1, 7, 0.995f},
    {"ten quick taps never pass 1", 0.0f, 10, 1, 10, 0.995f},
    {"two taps a second hold the power", 0.5f, 120, 30, 100, 0.5f},
    {"one tap a second loses it", 0.5f, 240, 60, 100, 0.0f},
    {"a second without taps drains 0.3", 0.5f, 60, 0, 0, 0.2f},
    {"the drain stops at 0", 0.1f, 60, 0, 0, 0.0f},
};

class FinaleFixture {
 public:
  FinaleFixture() {
    world.Boot();
    core = test::SpawnGameCore();
    finale = test::Spawn<FinaleController>("Finale");
    finale->OnStartFinale.Add([this] { events.push_back("start"); });
    finale->OnStopFinale.Add([this] { events.push_back("stop"); });
    finale->OnHitPowerUpdate.Add([this](float p) {
      ++updates;
      highest = std::max(highest, p);
    });
    world.Frames(1);
  }
  void Tap() {
    eng::Input& in = world.engine().input;
    in.Push({eng::PointerEvent::Type::Down, {100.0f, 100.0f}, false});
    in.Push({eng::PointerEvent::Type::Up, {100.0f, 100.0f}, false});
  }

  test::TestWorld world;
  test::GameCore core;
  FinaleController* finale = nullptr;
  std::vector<std::string> events;
  int updates = 0;
  float highest = 0.0f;
};

class FinaleDrain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(FinaleDrain, TapsAddBeforeTheDrainAndStayWithinZeroAndOne) {
  const DrainCase c = GetParam();
  FinaleFixture f;
  f.finale->StartFinale(1.0f);
  f.finale->SetHitPower(c.start);
  int taps = 0;
  for (int frame = 0; frame < c.frames; ++frame) {
    if (c.tapEvery > 0 && frame % c.tapEvery == 0 && taps < c.tapsAtMost) {
      f.Tap();
      ++taps;
    }
    f.world.Frames(1);
  }
  EXPECT_NEAR(f.finale->HitPower(), c.expected, 1e-4f);
  EXPECT_LE(f.highest, 1.0f);
  EXPECT_EQ(f.updates, c.frames);  // one update a frame of a running finale
}

INSTANTIATE_TEST_SUITE_P(Finale, FinaleDrain, ::testing::ValuesIn(kDrainCases),
                         test::PrintedName());

TEST(Finale, StartsOncePerLevelAndIgnoresTapsWhileNotRunning) {
  FinaleFixture f;
  f.Tap();
  f.world.Frames(1);
  EXPECT_EQ(f.finale->HitPower(), 0.0f);  // before the finale
  EXPECT_EQ(f.updates, 0);

  f.finale->StartFinale(0.5f);
  f.finale->StartFinale(0.9f);  // a second start in the level does nothing
  EXPECT_EQ(f.events, (std::vector<std::string>{"start"}));
  EXPECT_FLOAT_EQ(f.finale->levelPower, 0.5f);

  f.Tap();
  f.world.Frames(1);
  EXPECT_NEAR(f.finale->HitPower(), 0.145f, 1e-5f);
  EXPECT_NEAR(f.finale->TotalPower(), 0.0725f, 1e-5f);  // hit power times the level power
}

TEST(Finale, StopsOneFrameAfterTheFightAndFreezesThePower) {
  FinaleFixture f;
  f.finale->StartFinale(0.8f);
  for (int i = 0; i < 4; ++i) {
    f.Tap();
    f.world.Frames(1);
  }
  f.core.game->OnFinishFight.Raise();
  EXPECT_EQ(f.events, (std::vector<std::string>{"start"}));  // not inside the fight's end
  f.world.Frames(1);
  EXPECT_EQ(f.events, (std::vector<std::string>{"start", "stop"}));
  const float frozen = f.finale->HitPower();
  const int updates = f.updates;
  f.Tap();
  f.world.Frames(30);
  EXPECT_EQ(f.finale->HitPower(), frozen);
  EXPECT_EQ(f.updates, updates);
  EXPECT_FLOAT_EQ(f.finale->TotalPower(), frozen * 0.8f);
  f.finale->StartFinale(1.0f);  // still the same level
  EXPECT_EQ(f.events.size(), 2u);
}

TEST(Finale, ALevelLoadEndsAWaitingFinaleWithoutStoppingTheNextLevel) {
  FinaleFixture f;
  f.finale->StartFinale(1.0f);
  f.Tap();
  f.world.Frames(1);
  f.finale->OnLevelLoaded(2);
  EXPECT_EQ(f.finale->HitPower(), 0.0f);
  EXPECT_FALSE(f.finale->finaleStarted);
  EXPECT_TRUE(f.finale->canStartFinale);
  // The fight of the old level ending late must not stop the new level's finale.
  f.core.game->OnFinishFight.Raise();
  f.world.Frames(2);
  EXPECT_EQ(f.events, (std::vector<std::string>{"start"}));
  f.finale->OnLevelLoaded(2);
  f.finale->StartFinale(0.3f);
  f.world.Frames(5);
  EXPECT_EQ(f.events, (std::vector<std::string>{"start", "start"}));
  EXPECT_TRUE(f.finale->finaleStarted);
}

}  // namespace
