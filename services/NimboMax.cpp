/*
 * Plays the part of an advertising SDK: each call is recorded, and the mode held by PublisherKit
 * decides the outcome. The show calls return at once; the outcome travels through Report and
 * PublisherKit::After to the caller's completion on a later frame, with the string and int
 * arguments handed back unchanged.
 */
#include "services/NimboMax.h"

#include <nlohmann/json.hpp>

#include "services/PublisherKit.h"

namespace {

// Reports an outcome the way the configured kit does (twice when it is faulty).
void Report(double after, NimboMax::Completion completion, std::string status, std::string arg,
            int argInt) {
  // Captures copies, because the caller's arguments are gone when this runs. The mode is read when
  // the outcome is due, not when the advertisement was asked for.
  PublisherKit::After(after, [completion, status, arg, argInt] {
    const int times = PublisherKit::mode() == AdsMode::DoubleCallback ? 2 : 1;
    for (int i = 0; i < times; ++i) {
      PublisherKit::Record("NimboMax.Completion", {status, arg, argInt});
      if (completion) completion(status, arg, argInt);
    }
  });
}

}  // namespace

void NimboMax::ShowBannerAd() {
  PublisherKit::Record("NimboMax.ShowBannerAd");
}

void NimboMax::HideBannerAd() {
  PublisherKit::Record("NimboMax.HideBannerAd");
}

void NimboMax::ShowInterstitial(Completion completion, const std::string& arg, int argInt) {
  PublisherKit::Record("NimboMax.ShowInterstitial", {arg, argInt});
  // The two rewarded modes don't matter here: an interstitial still succeeds under them.
  if (PublisherKit::mode() == AdsMode::NoFill)
    Report(0, completion, "fail", arg, argInt);
  else
    Report(PublisherKit::kShowSeconds, completion, "success", arg, argInt);
}

bool NimboMax::IsRewardedAdReady() {
  AdsMode m = PublisherKit::mode();
  bool ready = m != AdsMode::NoFill && m != AdsMode::RewardedNotReady;
  PublisherKit::Record("NimboMax.IsRewardedAdReady", {ready});
  return ready;
}

void NimboMax::ShowRewarded(Completion completion, const std::string& rewardName, int argInt) {
  PublisherKit::Record("NimboMax.ShowRewarded", {rewardName, argInt});
  // With nothing ready the delay is 0, yet the completion still arrives through the loop, not
  // inside this call.
  switch (PublisherKit::mode()) {
    case AdsMode::NoFill:
    case AdsMode::RewardedNotReady:
      Report(0, completion, "not_ready", rewardName, argInt);
      break;
    case AdsMode::RewardedFail:
      Report(PublisherKit::kShowSeconds, completion, "fail", rewardName, argInt);
      break;
    case AdsMode::Fill:
    case AdsMode::DoubleCallback:
      Report(PublisherKit::kShowSeconds, completion, "success", rewardName, argInt);
      break;
  }
}
