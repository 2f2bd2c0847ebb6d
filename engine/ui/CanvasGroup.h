#pragma once
// Opacity (and pointer blocking) for a user-interface object and everything below it.

#include "engine/Component.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  bool Ticks() const override { return false; }

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace eng
