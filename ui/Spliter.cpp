#include "ui/Spliter.h"

#include "engine/Registry.h"

ENG_COMPONENT(Spliter, f("textColor", &Spliter::textColor);
              f("backgroundColor", &Spliter::backgroundColor);
              f("textAlignment", &Spliter::textAlignment); f("extend", &Spliter::extend););

void Spliter::Update() {
  eng::Transform& t = transform();
  while (t.childCount() > 0) t.GetChild(t.childCount() - 1)->SetParent(nullptr, true);
}
