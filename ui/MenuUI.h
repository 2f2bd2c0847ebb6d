#pragma once
// The hub of the screens between levels, and the callback through which the
// finish segments report the multiplier the beaten enemy reached.

#include "core/MonoSingleton.h"
#include "engine/Event.h"

class MenuUI : public MonoSingleton<MenuUI> {
 public:
  /// Raised by a finish segment as the enemy passes it, with its multiplier.
  eng::Event<float> OnSetMultiplier;
};
