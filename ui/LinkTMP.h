#pragma once
// Makes the links of a rich text clickable: a click on a link opens its page
// in the system browser. A link's id is the page's host and path
// ("example.com/privacy"), opened over https; an id that already has an http
// or https scheme keeps it. Any other scheme, and an id with whitespace, is
// refused with a log line: a text can never make the game open something
// other than a web page.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

class LinkTMP : public eng::Component, public eng::IPointerClickHandler {
 public:
  eng::Ref<eng::Text> textMessage;

  /// The web address a link id stands for, or "" when it is refused.
  static std::string AddressOf(const std::string& id);

  void OnPointerClick(eng::PointerEventData& e) override;
  /// Opens the page of a link id; false when there is none or it is refused.
  bool OpenLink(const std::string& id);
};
