#pragma once
// The multiplier platform: numbers its segments along the track (1.0, 1.2,
// 1.4, ... with the defaults) and colours each by its place between startPosZ
// and endPosZ, resting and lit.

#include <vector>

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/Object.h"
#include "track/FinishSegment.h"

class FinishMain : public eng::Component {
 public:
  float segmentMultiplierStep = 0.2f;                   ///< multiplier added per segment
  float segmentStartMultiplier = 1.0f;                  ///< multiplier of the first segment
  std::vector<eng::Ref<FinishSegment>> finishSegments;  ///< in order along the platform
  eng::Gradient platformGradient;                       ///< resting colour by place
  eng::Gradient colorGradient;                          ///< lit colour by place
  float startPosZ = 0.0f;                               ///< world z where the gradients begin
  float endPosZ = 0.0f;                                 ///< world z where they end

  /// (the segment's world z − startPosZ) / maxDist.
  float GetGradientValue(const eng::Transform& segment, float maxDist) const;

  void Start() override;
};
