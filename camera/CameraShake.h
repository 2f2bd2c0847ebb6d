#pragma once
// Turns every shake request of the camera controller into a short shake of
// the main camera's local position. The shake is a tween, so the component
// has no per-frame step of its own.
//
// A request while a shake is still running ends the running one at once (the
// camera back exactly where it began) and starts the new one from there: shakes
// never stack up, so the camera always comes back to its resting place.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

class CameraController;

class CameraShake : public eng::Component {
 public:
  float shakeDuration = 0.25f;               ///< seconds; a shake of 0 or less is not started
  float shakeAmount = 0.7f;                  ///< strength on each axis, world units
  eng::Ease shakeEase = eng::Ease::OutQuad;  ///< easing of the shake tween

  /// Starts one shake of the main camera (or of this object without one).
  void Shake();
  /// Ends a running shake, the camera back where that shake began.
  void StopShake();
  bool IsShaking() const { return shake_.IsActive(); }

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Tween shake_;
  eng::Ref<CameraController> controller_;
};
