#pragma once
// A push button: a click on it (down and up on it) raises onClick, if it is
// interactable at the moment of the click.

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;  ///< set up in code, not in scene files

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace eng
