#pragma once
// A button that opens a web address set in the scene with the system's
// handler, after reporting the press to analytics. An address the system
// services refuse (see engine/platform/System.h) is logged and not opened.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

class UrlButton : public eng::Component {
 public:
  std::string url;

  void Start() override;
  void OnDestroy() override;

  void OpenURL();

 private:
  eng::Ref<eng::Button> button_;
};
