#pragma once
// Removes its object sec seconds after it is enabled (every time it is).

#include "engine/Component.h"

class AutoDestroy : public eng::Component {
 public:
  float sec = 1.0f;

  void OnEnable() override;
};
