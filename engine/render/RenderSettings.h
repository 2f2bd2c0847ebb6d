#pragma once
// Scene-wide drawing settings: ambient light, linear fog and the sky.
//
// The settings in force are those of the active and enabled RenderSettings of
// the active scene, or else of the first one found in any loaded scene; game
// code changes them at run time through Active() (the sky material and fog
// colour of each level, for instance). Without any, there is a soft default
// ambient light, no fog and no sky (cameras clear to their background colour).

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"

namespace eng {

class RenderSettings : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  Color ambientColor{0.58f, 0.62f, 0.72f, 1.0f};        ///< light from above (the sky)
  Color ambientGroundColor{0.36f, 0.34f, 0.32f, 1.0f};  ///< light from below
  bool fog = false;
  Color fogColor{0.76f, 0.86f, 0.96f, 1.0f};
  float fogStartDistance = 40.0f;  ///< distance from the camera where fog begins
  float fogEndDistance = 160.0f;   ///< distance where only fog is seen
  MaterialPtr skybox;              ///< a Sky material, or null

  static RenderSettings* Active();
};

}  // namespace eng
