/*
 * Builds one relative turn at creation and leaves it to the tween engine, so nothing runs per
 * frame here.
 */
#include "track/ObjectRotateControl.h"

#include "engine/Registry.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(ObjectRotateControl, f("_isLoop", &ObjectRotateControl::_isLoop);
              f("_rotateEaseType", &ObjectRotateControl::_rotateEaseType);
              f("_rotateValue", &ObjectRotateControl::_rotateValue);
              f("_rotateSpeed", &ObjectRotateControl::_rotateSpeed););

void ObjectRotateControl::Awake() {
  SimpleRotateObject();
}

void ObjectRotateControl::SimpleRotateObject() {
  _rotateSequence = eng::Sequence::Create().Append(
      eng::Tween::RotateBy(&transform(), _rotateValue, _rotateSpeed).SetEase(_rotateEaseType));
  // With the default 360 degrees each turn ends in its starting pose, so Restart shows no jump.
  if (_isLoop) _rotateSequence.SetLoops(-1, eng::LoopType::Restart);
}
