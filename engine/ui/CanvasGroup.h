#pragma once
// Opacity (and pointer blocking) for a user-interface object and everything below it.
//
// Groups nest: the alphas of every enabled group on an object and its parents
// multiply; any of them that is not interactable makes the buttons and toggles
// below it not interactable; any that does not block raycasts lets the pointer
// pass through the graphics below it (they cannot be hit).

#include "engine/Component.h"

namespace eng {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

/// The combined effect of the groups on `go` and its parents.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupsAbove(const GameObject& go);

}  // namespace eng
