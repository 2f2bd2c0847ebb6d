#pragma once
// The kit's advertising calls (local stand-in; see PublisherKit).

#include <functional>
#include <string>

class NimboMax {
 public:
  /// Completion of an advertisement: (status, argument string, argument int).
  /// Status is "success" when shown (rewarded: when earned), "fail" otherwise,
  /// "not_ready" for a rewarded advertisement shown while none was ready.
  using Completion = std::function<void(const std::string&, const std::string&, int)>;

  static void ShowBannerAd();
  static void HideBannerAd();
  static void ShowInterstitial(Completion completion, const std::string& arg, int argInt);
  static bool IsRewardedAdReady();
  static void ShowRewarded(Completion completion, const std::string& rewardName, int argInt);
};
