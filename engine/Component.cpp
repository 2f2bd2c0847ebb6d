/*
 * Implements the guarded life-cycle steps and the routine calls of a component. SetEnabled records
 * the wish and then runs Enable or Disable, whose flags keep OnEnable and OnDisable strictly
 * paired. Routines are handed to the engine with this component as their owner, so Retire can stop
 * them together.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name;
}
const std::string& Component::tag() const {
  return gameObject_->tag;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  gameObject_->transform().Touch();
  if (destroyed_) return;
  if (on)
    Enable();
  else
    Disable();
}

bool Component::Awaken() {
  if (awoken_ || destroyed_) return false;
  // Set before the hook, so a nested call made from Awake cannot run it twice.
  awoken_ = true;
  Awake();
  return true;
}

bool Component::Enable() {
  if (enabledCalled_ || !enabled_ || !awoken_ || destroyed_ || !gameObject_->activeInHierarchy())
    return false;
  enabledCalled_ = true;
  if (!started_) Engine::Current().startsDue_ = true;
  OnEnable();
  return true;
}

bool Component::Disable() {
  if (!enabledCalled_) return false;
  enabledCalled_ = false;
  OnDisable();
  return true;
}

bool Component::Retire() {
  if (destroyed_) return false;
  // Marked first, so hooks run below cannot start routines or enable it again. Disable does not
  // test this flag, so OnDisable still comes before OnDestroy.
  destroyed_ = true;
  gameObject_->transform().Touch();
  StopAllCoroutines();
  Disable();
  // The object's own transform gets no OnDestroy.
  if (awoken_ && this != &transform()) OnDestroy();
  return true;
}

RoutineHandle Component::StartCoroutine(Routine r) {
  if (!gameObject_->activeInHierarchy() || destroyed_) {
    LogWarning("Routine not started: \"" + gameObject_->name + "\" is inactive.");
    return {};
  }
  return Engine::Current().routines.Start(this, std::move(r));
}

void Component::StopCoroutine(RoutineHandle h) {
  Engine::Current().routines.Stop(h);
}

void Component::StopAllCoroutines() {
  Engine::Current().routines.StopAll(this);
}

}  // namespace eng
