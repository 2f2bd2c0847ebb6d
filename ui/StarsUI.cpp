/*
 * Shows a count by choosing each star's sprite from its index: with three stars, SetCount(2) gives
 * filled, filled, empty.
 */
#include "ui/StarsUI.h"

#include "engine/Registry.h"

ENG_COMPONENT(StarsUI, f("stars", &StarsUI::stars); f("starIcon", &StarsUI::starIcon);
              f("starBackgroundIcon", &StarsUI::starBackgroundIcon););

void StarsUI::SetCount(int count) {
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->sprite = static_cast<int>(i) < count ? starIcon : starBackgroundIcon;
}
