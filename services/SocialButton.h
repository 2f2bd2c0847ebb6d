#pragma once
// A button that opens the publisher's profile in the photo-sharing app or in
// the microblogging app, and reports the press to analytics. Which of the two
// is the scene's choice (`network`); the button on the same object is bound
// when the component first runs.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

class SocialButton : public eng::Component {
 public:
  std::string network = "instagram";  ///< "instagram" or "twitter"

  void Start() override;
  void OnDestroy() override;

  void LinkInsta();
  void LinkTwitter();

 private:
  void OnClick();
  eng::Ref<eng::Button> button_;
};
