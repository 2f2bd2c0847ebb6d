// Level progression reports and the analytics level counter.

#include "services/AnalyticsHelper.h"

#include <gtest/gtest.h>

#include "services/PublisherKit.h"
#include "tests/support/TestWorld.h"

namespace {

// Calls AnalyticsHelper in a booted world and reads back from the trace what it did: kit calls
// under "kit", debug console lines under "console". Reports keeps the arguments of the progression
// events in call order, so a whole sequence can be compared at once and an extra or missing report
// shows up. Both tests configure the kit before Boot, and both look at the trace after the last
// call they make.
std::vector<nlohmann::json> Reports(const test::TestWorld& w) {
  std::vector<nlohmann::json> out;
  for (auto& k : w.TraceOf("kit"))
    if (k["call"] == "NimboAnalytics.NewProgressionEvent") out.push_back(k["args"]);
  return out;
}

TEST(AnalyticsHelper, EndReportsNeedAnOpenStartAndOnlyWinsAdvanceTheCounter) {
  test::TestWorld w;
  PublisherKit::Configure(AdsMode::Fill, "");
  w.Boot();
  AnalyticsHelper::Init();
  EXPECT_FALSE(AnalyticsHelper::levelWasStarted());
  AnalyticsHelper::CompleteLevel();  // nothing was started: nothing reported
  AnalyticsHelper::FailLevel();
  AnalyticsHelper::StartLevel();
  AnalyticsHelper::FailLevel();
  AnalyticsHelper::FailLevel();  // a second end for the same start is dropped
  AnalyticsHelper::StartLevel();
  // This is the one step that moves the counter. The two starts, the fail and this completion
  // report "1", and the next start reports "2".
  AnalyticsHelper::CompleteLevel();
  AnalyticsHelper::StartLevel();
  EXPECT_TRUE(AnalyticsHelper::levelWasStarted());
  EXPECT_EQ(Reports(w), (std::vector<nlohmann::json>{{"Start", "1", "", -1},
                                                     {"Fail", "1", "", -1},
                                                     {"Start", "1", "", -1},
                                                     {"Complete", "1", "", -1},
                                                     {"Start", "2", "", -1}}));
  // The counter was written to disk at once.
  eng::Prefs onDisk(eng::RealDisk(), w.saveDir());
  // A second Prefs object opened on the same directory sees what is on disk, not what the running
  // engine holds in memory.
  onDisk.Open();
  EXPECT_EQ(onDisk.GetInt(AnalyticsHelper::LevelKey), 2);
  // Each operation leaves a green line in the debug console.
  std::vector<std::string> keys;
  for (auto& c : w.TraceOf("console")) {
    EXPECT_EQ(c["category"], "Analytics");
    EXPECT_EQ(c["color"], "green");
    keys.push_back(c["key"].get<std::string>() + " " + c["value"].get<std::string>());
  }
  // Nine calls leave six lines: the two ends before a start and the second fail are dropped here
  // as well.
  EXPECT_EQ(keys, (std::vector<std::string>{"Init ", "StartLevel Level_1", "FailLevel Level_1",
                                            "StartLevel Level_1", "CompleteLevel Level_1",
                                            "StartLevel Level_2"}));
}

TEST(AnalyticsHelper, InitActivatesTheSocialSdkOnceItIsUp) {
  test::TestWorld w;
  PublisherKit::Configure(AdsMode::Fill, "");
  w.Boot();
  AnalyticsHelper::Init();
  // The first Init has to start the social SDK, and activation follows once that is done. The
  // second Init finds it initialised, so its part of the list has no SocialSdk.Init.
  w.Frames(2);
  AnalyticsHelper::Init();  // already initialised now: activates at once
  std::vector<std::string> calls;
  for (auto& k : w.TraceOf("kit")) calls.push_back(k["call"]);
  EXPECT_EQ(calls, (std::vector<std::string>{"AnalyticsSdk.Initialize", "SocialSdk.IsInitialized",
                                             "SocialSdk.Init", "SocialSdk.ActivateApp",
                                             "AnalyticsSdk.Initialize", "SocialSdk.IsInitialized",
                                             "SocialSdk.ActivateApp"}));
}

}  // namespace
