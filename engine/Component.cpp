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

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  gameObject_->transform().Touch();
  if (destroyed_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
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
