/*
 * Binds the Button on its own object to one of two profile links, picked by the network string,
 * and follows the link with a design event. Start hooks the click and OnDestroy unhooks it;
 * without a Button both skip that step.
 */
#include "services/SocialButton.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "services/NimboAnalytics.h"
#include "services/NimboFB.h"

ENG_COMPONENT(SocialButton, f("network", &SocialButton::network););

void SocialButton::Start() {
  if (network != "instagram" && network != "twitter")
    eng::LogWarning("SocialButton on \"" + gameObject().name + "\": unknown network \"" + network +
                    "\" (instagram, twitter)");
  button_ = GetComponent<eng::Button>();
  if (button_) button_->onClick.Add<&SocialButton::OnClick>(this);
}

void SocialButton::OnDestroy() {
  if (button_) button_->onClick.Remove<&SocialButton::OnClick>(this);
}

void SocialButton::OnClick() {
  // Read at each press, so a later change of network counts; an unknown value does nothing.
  if (network == "instagram")
    LinkInsta();
  else if (network == "twitter")
    LinkTwitter();
}

void SocialButton::LinkInsta() {
  NimboFB::LinkToInstagram();
  NimboAnalytics::NewDesignEvent("InstagramButton", "");
}

void SocialButton::LinkTwitter() {
  NimboFB::LinkToTwitter();
  NimboAnalytics::NewDesignEvent("TwitterButton", "");
}
