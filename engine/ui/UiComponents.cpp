#include "engine/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::pair<const char*, Image::FillMethod> table[] = {
      {"Horizontal", Image::FillMethod::Horizontal},
      {"Vertical", Image::FillMethod::Vertical},
      {"Radial360", Image::FillMethod::Radial360}};
};

ENG_COMPONENT(RectTransform, f("anchorMin", &RectTransform::anchorMin); f("anchorMax", &RectTransform::anchorMax);
              f("pivot", &RectTransform::pivot); f("anchoredPosition", &RectTransform::anchoredPosition);
              f("sizeDelta", &RectTransform::sizeDelta););
ENG_COMPONENT(Image, f("sprite", &Image::sprite); f("color", &Image::color); f("filled", &Image::filled);
              f("fillMethod", &Image::fillMethod); f("fillAmount", &Image::fillAmount);
              f("raycastTarget", &Image::raycastTarget););
ENG_COMPONENT(CanvasGroup, f("alpha", &CanvasGroup::alpha); f("interactable", &CanvasGroup::interactable);
              f("blocksRaycasts", &CanvasGroup::blocksRaycasts););

}  // namespace eng
