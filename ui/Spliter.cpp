#include "ui/Spliter.h"

#include "engine/Registry.h"

// The alignment is not a file field: the names of text anchors belong to the
// text component's own registration, and reading the enumeration here as well
// would give it two different readers.
ENG_COMPONENT(Spliter, f("textColor", &Spliter::textColor);
              f("backgroundColor", &Spliter::backgroundColor); f("extend", &Spliter::extend););

void Spliter::Update() {
  eng::Transform& t = transform();
  while (t.childCount() > 0) t.GetChild(t.childCount() - 1)->SetParent(nullptr, true);
}
