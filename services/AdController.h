#pragma once
// The game's one door to advertisements.
//
// Contracts the game relies on, kept here whatever the kit does: an
// interstitial's callback runs exactly once for every request, whatever the
// outcome; a rewarded advertisement's success callback runs only when the
// reward was earned ("success"), its fail callback only on "fail", each at
// most once; any other status is ignored.

#include <functional>
#include <string>

#include "core/MonoSingleton.h"

class AdController : public MonoSingleton<AdController> {
 public:
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(std::function<void()> callback);
  bool IsRewardedReady();
  void ShowRewarded(const std::string& rewardName, std::function<void()> successCallback,
                    std::function<void()> failCallback);
};
