#pragma once
// The camera the world is seen through.
//
// A camera looks along its transform's forward axis (+z), with x to the right
// and y up, so a point to the camera's right lands on the right of the screen.
// Screen points are pixels with the origin at the bottom left (like pointer
// input), plus a z that is the distance in front of the camera in world units.
// The screen is the engine's screen size (Input::screenSize).

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace eng {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor };

  void OnEnable() override;
  void OnDisable() override;

  float fieldOfView = 60.0f;  ///< vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half the view's height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;  ///< Skybox: the sky of the render settings, if any
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  /// Width over height: the screen's, unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to camera space (x right, y up, z forward).
  glm::mat4 worldToCameraMatrix() const;
  /// Camera space to OpenGL clip space, for a given aspect.
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 projectionMatrix() const { return ProjectionMatrix(aspect()); }

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// Viewport points: (0, 0) bottom left to (1, 1) top right, z as above.
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  /// The ray from the near plane through a screen point.
  Ray ScreenPointToRay(const glm::vec3& screen) const;

  /// The camera tagged "MainCamera" that is active and enabled, or else the
  /// first active and enabled camera; null when there is none.
  static Camera* main();

 private:
  float aspect_ = 0;
};

template <>
struct EnumNames<Camera::ClearFlags> {
  static constexpr std::pair<const char*, Camera::ClearFlags> table[] = {
      {"Skybox", Camera::ClearFlags::Skybox}, {"SolidColor", Camera::ClearFlags::SolidColor}};
};

}  // namespace eng
