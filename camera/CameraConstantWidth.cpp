/*
 * Sets the camera's orthographic size or vertical field of view on each update from the screen's
 * current aspect. Awake finds the camera and Start records its values as the design view. Update
 * works from those records, not from its own last result, so the view cannot drift.
 */
#include "camera/CameraConstantWidth.h"

#include <cmath>

#include "engine/Registry.h"

ENG_COMPONENT(CameraConstantWidth, f("widthOrHeight", &CameraConstantWidth::widthOrHeight););

namespace {
constexpr float kPi = 3.14159265358979f;

// A blend from a to b, with t held within 0..1.
float Lerp(float a, float b, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return a + (b - a) * t;
}
}  // namespace

// Half the width at distance one is tan(h/2); dividing by the aspect gives half the height, and
// the arctangent turns that back into an angle.
float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  const float hFovInRads = hFovInDeg * kPi / 180.0f;
  const float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio);
  return vFovInRads * 180.0f / kPi;
}

void CameraConstantWidth::Awake() {
  cam = GetComponent<eng::Camera>();
}

void CameraConstantWidth::Start() {
  initialSize = cam->orthographicSize;
  targetAspect = defaultResolution.x / defaultResolution.y;
  initialFov = cam->fieldOfView;
  // The inverted aspect runs the conversion backwards, vertical to horizontal: 60 degrees at 720
  // by 1280 gives about 36.
  horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
}

void CameraConstantWidth::Update() {
  if (cam->orthographic) {
    // A design size of 5 at aspect 0.5625 becomes 6.25 on a screen of aspect 0.45.
    const float constantWidthSize = initialSize * (targetAspect / cam->aspect());
    cam->orthographicSize = Lerp(constantWidthSize, initialSize, widthOrHeight);
  } else {
    const float constantWidthFov = CalcVerticalFov(horizontalFov, cam->aspect());
    cam->fieldOfView = Lerp(constantWidthFov, initialFov, widthOrHeight);
  }
}
