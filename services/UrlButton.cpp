/*
 * Opens the scene's address when the Button on the same object is pressed, reporting the press
 * first. Start hooks the click and OnDestroy unhooks it.
 */
#include "services/UrlButton.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/platform/System.h"
#include "services/NimboAnalytics.h"

ENG_COMPONENT(UrlButton, f("url", &UrlButton::url););

void UrlButton::Start() {
  button_ = GetComponent<eng::Button>();
  if (button_) button_->onClick.Add<&UrlButton::OpenURL>(this);
}

void UrlButton::OnDestroy() {
  if (button_) button_->onClick.Remove<&UrlButton::OpenURL>(this);
}

void UrlButton::OpenURL() {
  NimboAnalytics::NewDesignEvent("", "");
  const std::string refusal = eng::UrlRefusal(url);
  // Warns only with a reason to give: a failed open with an empty refusal logs nothing here.
  if (!eng::OpenURL(url) && !refusal.empty())
    eng::LogWarning("UrlButton on \"" + gameObject().name + "\": not opening \"" + url +
                    "\": " + refusal);
}
