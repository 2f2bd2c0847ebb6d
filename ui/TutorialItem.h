#pragma once
// Base of the tutorial hints: a small overlay on its own object that animates
// itself while it shows. Only its kinds are put into scenes.

#include "engine/Component.h"

class TutorialItem : public eng::Component {
 public:
  /// Switches the hint's object on and ends any animation of an earlier play;
  /// kinds then start their animation.
  virtual void Play();
  /// Switches the hint's object off, which also ends its animations.
  virtual void Stop();

 protected:
  TutorialItem() = default;
};
