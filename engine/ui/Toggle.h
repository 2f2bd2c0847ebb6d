#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new
// value. `graphic` (a check mark) is enabled while the toggle is on.

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;      ///< read freely; change it through SetIsOn
  Ref<Graphic> graphic;  ///< shown while on (may be null)
  Event<bool> onValueChanged;

  /// Sets the value; raises onValueChanged when it changed.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowGraphic();
};

}  // namespace eng
