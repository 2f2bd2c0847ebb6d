/*
 * Forwards advertisement requests to NimboMax and turns its status reports into plain callbacks.
 * Each full-screen request carries its own answered flag inside the function given to the kit.
 * Repeated reports are therefore dropped per request, and one request cannot silence another.
 */
#include "services/AdController.h"

#include <memory>

#include "engine/Registry.h"
#include "services/NimboMax.h"

ENG_COMPONENT(AdController, );

void AdController::ShowBanner() {
  NimboMax::ShowBannerAd();
}

void AdController::HideBanner() {
  NimboMax::HideBannerAd();
}

void AdController::ShowInterstitial(std::function<void()> callback) {
  // Shared rather than captured by value, because copies of a std::function must all see the same
  // flag, and it has to outlive this call.
  auto answered = std::make_shared<bool>(false);
  NimboMax::ShowInterstitial(
      [answered, callback](const std::string&, const std::string&, int) {
        if (*answered) return;  // the kit reported twice
        *answered = true;
        if (callback) callback();
      },
      "", 0);
}

bool AdController::IsRewardedReady() {
  return NimboMax::IsRewardedAdReady();
}

void AdController::ShowRewarded(const std::string& rewardName,
                                std::function<void()> successCallback,
                                std::function<void()> failCallback) {
  auto answered = std::make_shared<bool>(false);
  NimboMax::ShowRewarded(
      [answered, successCallback, failCallback](const std::string& status, const std::string&,
                                                int) {
        if (*answered) return;
        // Other statuses leave the flag unset, so a "success" or "fail" that follows them still
        // counts.
        if (status == "success") {
          *answered = true;
          if (successCallback) successCallback();
        } else if (status == "fail") {
          *answered = true;
          if (failCallback) failCallback();
        }
      },
      rewardName, 0);
}
