#pragma once
// The sun: one directional light shining along its transform's forward axis,
// with a shadow map over the part of the world near the camera.

#include "engine/Component.h"
#include "engine/Registry.h"

namespace eng {

class Light : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.55f;  ///< 0: no darkening, 1: shadowed parts get only ambient light
  float shadowDistance = 60.0f;  ///< how far from the camera shadows reach, world units

  /// The first active and enabled light; null when there is none.
  static Light* main();
};

}  // namespace eng
