#pragma once
// A frame counter: shows how many frames were drawn in the last second of
// game time. The text keeps what it had until the first second has passed.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

class FPSCounter : public eng::Component {
 public:
  eng::Ref<eng::Text> counterText;

  void Start() override;

 private:
  eng::Routine Count();
};
