#pragma once
// Pressable user-interface controls: the shared base of Button and Toggle.
//
// A selectable tints its target graphic by its state (the renderer reads it
// through Graphic::drawColor): normal, pressed while the pointer holds it down,
// disabled while it is not interactable. It is interactable when its own flag
// is set, it is active and enabled, and no canvas group above says otherwise.
// pressedScale, when not 1, scales the object while it is held (a press punch).

#include <utility>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  Ref<Graphic> targetGraphic;  ///< tinted by the state; null: the graphic on this object
  Transition transition = Transition::ColorTint;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 1.0f;  ///< scale while held down; 1 = no punch

  /// Sets the graphic to tint (setting the field works too when the graphic is
  /// on this object or below it; this works anywhere).
  void SetTargetGraphic(Graphic* g);

  /// Raised when any button or toggle has acted on a click, after its own
  /// handlers (a press sound for every control, wherever it sits).
  static Event<Selectable&> onAnyClick;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  State currentState() const;
  glm::vec4 currentTint() const;

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  void Release();
  bool pressed_ = false;
  bool punched_ = false;
  glm::vec3 restScale_{1.0f};
};

// Names for files; in the header so that every component with such a field
// reads the same names.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Selectable::Transition> {
  static constexpr std::pair<const char*, Selectable::Transition> table[] = {
      {"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}};
};

}  // namespace eng
