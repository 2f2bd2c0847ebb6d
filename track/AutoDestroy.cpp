/*
 * Schedules the object's removal in OnEnable, with sec as delay.
 */
#include "track/AutoDestroy.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(AutoDestroy, f("sec", &AutoDestroy::sec););

void AutoDestroy::OnEnable() {
  eng::Destroy(&gameObject(), sec);
}
