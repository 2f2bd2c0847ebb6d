#pragma once
// Keeps the horizontal field of view of the design resolution on any screen
// shape: a screen narrower than the design sees as wide (and more in height),
// a wider one as wide (and less in height). `widthOrHeight` blends toward
// keeping the design's vertical view instead (0 keeps the width, 1 the height).

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"

class CameraConstantWidth : public eng::Component {
 public:
  glm::vec2 defaultResolution{720.0f, 1280.0f};  ///< the design screen, pixels
  float widthOrHeight = 0.0f;                    ///< 0 keeps the width, 1 the height

  /// The vertical field of view (degrees) that shows `hFovInDeg` across a
  /// screen of `aspectRatio` (width over height).
  static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Camera> cam;     // the camera on this object
  float initialSize = 0.0f;      // orthographic size at first run
  float targetAspect = 0.0f;     // design width over height
  float initialFov = 0.0f;       // vertical field of view at first run, degrees
  float horizontalFov = 120.0f;  // the design's horizontal field of view, degrees
};
