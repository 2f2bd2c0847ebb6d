#pragma once
// An animated "Loading" caption: its trailing dots count 0 to 3 and start over
// while its object is shown.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class LoadingScreen : public eng::Component {
 public:
  eng::Ref<eng::Text> loadingTMP;
  std::string loadingText = "Loading";
  float dotsSpeed = 1.0f;  ///< dots per second

  /// The caption at game time `time`: loadingText and floor((time × dotsSpeed) mod 4) dots.
  static std::string Caption(const std::string& text, double time, float dotsSpeed);

  void Update() override;
};
