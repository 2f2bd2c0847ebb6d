#pragma once
// Decoration of a level scene: colours the track's platforms along the track
// (start to end of the platform gradient), and lets scene events wake the
// level's decorative character.

#include <vector>

#include "engine/Gradient.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"

class GameManager : public eng::Component {
 public:
  eng::Ref<eng::Animator> boros;                          ///< the level's decorative character
  std::vector<eng::Ref<eng::MeshRenderer>> meshRenderer;  ///< the platforms to colour
  eng::Gradient platformGradient;
  eng::Gradient colorGradient;
  float startPosZ = 0;  ///< world z where the track starts
  float endPosZ = 1;    ///< world z where the track ends

  void Start() override;

  /// Sets the trigger "Attack" on the decorative character.
  void BossFight();
  /// Colours one renderer's second material by its place along the track.
  void PlatformColorSwap(eng::MeshRenderer* renderer);

 private:
  void Colour(eng::MeshRenderer& renderer, const eng::Gradient& gradient) const;
};
