#pragma once
// One segment of the multiplier platform: the enemy flying over it reports
// the segment's multiplier (every pass) and lights it up. Once the enemy has
// crashed into a wall its landing no longer counts: the reward was decided
// at the wall.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/MeshRenderer.h"

class FinishSegment : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> meshRenderer;  ///< found on this object at creation
  glm::vec4 active{1.0f};                    ///< the lit colour
  float multiplier = 1.0f;                   ///< the segment's reward multiplier

  void SetMultiplier(float mult) { multiplier = mult; }
  /// Shows `normalColor` (the renderer's second material) and remembers the lit colour.
  void SetColors(const glm::vec4& normalColor, const glm::vec4& activeColor);

  void Awake() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void SetSegmentColor(const glm::vec4& c);
};
