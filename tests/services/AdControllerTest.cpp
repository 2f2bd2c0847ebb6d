// The advertising contracts the game relies on, whatever the kit does.

#include "services/AdController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "services/PublisherKit.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs an AdController against the publisher kit in one chosen mode after another, requests ads
// and counts the answers once enough frames have passed. The mode is set through static calls and
// isn't owned by the test's world, so a test configures it before Boot and puts Fill back as its
// last step; otherwise the next test could inherit it. A rewarded request may end in a success, a
// failure or no answer at all, while an interstitial must call back once whatever the mode.
struct Outcome {
  AdsMode mode;
  bool ready;
  int successes, fails;
};
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << PublisherKit::ModeName(o.mode);
}

class Rewarded : public ::testing::TestWithParam<Outcome> {};

TEST_P(Rewarded, GrantsOnlyAnEarnedRewardAndAnswersAtMostOnce) {
  const Outcome& o = GetParam();
  test::TestWorld w;
  PublisherKit::Configure(o.mode, "");
  w.Boot();
  auto* ads = test::Spawn<AdController>();
  EXPECT_EQ(ads->IsRewardedReady(), o.ready);
  int successes = 0, fails = 0;
  ads->ShowRewarded(
      "GetX3", [&] { ++successes; }, [&] { ++fails; });
  // Asked again before a frame has run. With null callbacks it can't add to the counts, so the
  // numbers checked below belong to the first request.
  ads->ShowRewarded("GetX3", nullptr, nullptr);  // callbacks given as none are skipped
  w.Frames(120);
  EXPECT_EQ(successes, o.successes);
  EXPECT_EQ(fails, o.fails);
  PublisherKit::Configure(AdsMode::Fill, "");
}

// DoubleCallback expects the same 1 and 0 as Fill: a repeated answer must not grant a second
// reward. The two modes that aren't ready expect silence, not a failure.
INSTANTIATE_TEST_SUITE_P(Modes, Rewarded,
                         ::testing::Values(Outcome{AdsMode::Fill, true, 1, 0},
                                           Outcome{AdsMode::NoFill, false, 0, 0},
                                           Outcome{AdsMode::RewardedFail, true, 0, 1},
                                           Outcome{AdsMode::RewardedNotReady, false, 0, 0},
                                           Outcome{AdsMode::DoubleCallback, true, 1, 0}),
                         test::PrintedName());

class Interstitial : public ::testing::TestWithParam<AdsMode> {};

TEST_P(Interstitial, CallsBackExactlyOnceInEveryOutcome) {
  test::TestWorld w;
  PublisherKit::Configure(GetParam(), "");
  w.Boot();
  auto* ads = test::Spawn<AdController>();
  int calls = 0;
  ads->ShowInterstitial([&] { ++calls; });
  EXPECT_EQ(calls, 0);  // never inside the request itself
  w.Frames(180);
  EXPECT_EQ(calls, 1);
  PublisherKit::Configure(AdsMode::Fill, "");
}

INSTANTIATE_TEST_SUITE_P(Modes, Interstitial,
                         ::testing::Values(AdsMode::Fill, AdsMode::NoFill, AdsMode::RewardedFail,
                                           AdsMode::RewardedNotReady, AdsMode::DoubleCallback),
                         [](const auto& info) {
                           return test::CaseName(PublisherKit::ModeName(info.param));
                         });

TEST(PublisherKit, RecordsEveryCallInTheAnalyticsLog) {
  test::TestWorld w;
  // The world's own save directory is passed because the log is read back from there.
  PublisherKit::Configure(AdsMode::Fill, w.saveDir());
  w.Boot();
  auto* ads = test::Spawn<AdController>();
  ads->ShowBanner();
  ads->ShowInterstitial(nullptr);
  w.Frames(70);
  std::ifstream in(w.saveDir() + "/analytics.jsonl");
  std::vector<std::string> calls;
  // The log holds one JSON object per line; parse throws on a broken line, which fails the test.
  for (std::string line; std::getline(in, line);)
    calls.push_back(nlohmann::json::parse(line)["call"]);
  EXPECT_EQ(calls, (std::vector<std::string>{"NimboMax.ShowBannerAd", "NimboMax.ShowInterstitial",
                                             "NimboMax.Completion"}));
  PublisherKit::Configure(AdsMode::Fill, "");
}

}  // namespace
