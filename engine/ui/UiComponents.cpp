// Scene-file registrations of the user-interface components. Events (onClick,
// onValueChanged) are set up in code and are not file fields.
#include "engine/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {

// Each f call pairs a name used in scene files with a member. The string is separate from the C++
// name: a member can be renamed freely, but a changed string no longer matches files that use the
// old one.
ENG_COMPONENT(Canvas, f("sortingOrder", &Canvas::sortingOrder);
              f("worldSpace", &Canvas::worldSpace); f("size", &Canvas::size);
              f("referenceDistance", &Canvas::referenceDistance);
              f("maxDistance", &Canvas::maxDistance););
ENG_COMPONENT(RectTransform, f("anchorMin", &RectTransform::anchorMin);
              f("anchorMax", &RectTransform::anchorMax); f("pivot", &RectTransform::pivot);
              f("anchoredPosition", &RectTransform::anchoredPosition);
              f("sizeDelta", &RectTransform::sizeDelta););
ENG_COMPONENT(Image, f("sprite", &Image::sprite); f("color", &Image::color);
              f("filled", &Image::filled); f("fillMethod", &Image::fillMethod);
              f("fillAmount", &Image::fillAmount); f("fillOrigin", &Image::fillOrigin);
              f("fillClockwise", &Image::fillClockwise);
              f("preserveAspect", &Image::preserveAspect);
              f("raycastTarget", &Image::raycastTarget););
// The cached layout members are left out because layout() derives them from these fields. It
// compares the values on each call, so they can be set directly, without a setter.
ENG_COMPONENT(Text, f("text", &Text::text); f("color", &Text::color);
              f("fontSize", &Text::fontSize); f("alignment", &Text::alignment);
              f("wrap", &Text::wrap); f("richText", &Text::richText); f("bold", &Text::bold);
              f("lineSpacing", &Text::lineSpacing); f("outlineColor", &Text::outlineColor);
              f("outlineWidth", &Text::outlineWidth); f("raycastTarget", &Text::raycastTarget););
ENG_COMPONENT(CanvasGroup, f("alpha", &CanvasGroup::alpha);
              f("interactable", &CanvasGroup::interactable);
              f("blocksRaycasts", &CanvasGroup::blocksRaycasts););

// Expands to statements that call f, so it works only where an f is in scope, as inside
// ENG_COMPONENT. It ends with its own semicolon, so more f calls can follow it directly.
#define ENG_SELECTABLE_FIELDS(T)         \
  f("interactable", &T::interactable);   \
  f("targetGraphic", &T::targetGraphic); \
  f("transition", &T::transition);       \
  f("normalColor", &T::normalColor);     \
  f("pressedColor", &T::pressedColor);   \
  f("disabledColor", &T::disabledColor); \
  f("pressedScale", &T::pressedScale);

// When targetGraphic is left null, Selectable::Awake fills in the graphic on the control's own
// object.
ENG_COMPONENT(Button, ENG_SELECTABLE_FIELDS(Button));
// isOn is registered as a plain member, which bypasses SetIsOn and its event. Toggle::Awake then
// makes the graphic match the value.
ENG_COMPONENT(Toggle, ENG_SELECTABLE_FIELDS(Toggle) f("isOn", &Toggle::isOn);
              f("graphic", &Toggle::graphic););
ENG_COMPONENT(EventSystem, f("dragThreshold", &EventSystem::dragThreshold););

}  // namespace eng
